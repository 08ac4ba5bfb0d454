#pragma once

#include <string>
#include <vector>

#include <kvutil/units.h>

#include "BeamDesign.h"
#include "MeshPicture.h"
#include "Results.h"
#include "Sections.h"

namespace Example {

struct Report {
    std::vector<Section> sections;
    FloorBeam beam;
    BeamDesign design;
    Results results;
    Picture building;
    Picture floor;
};

/// The units in which everything is shown. Nothing else depends on them.
Korva::Data::CUnit DisplayUnits();

/// A quantity in those units, to so many decimal places.
Korva::Util::CFormat Decimals(int places, Korva::Dimension dimension = Korva::Dimension::NONE);

/// The report in the library's mark-up, from which both files are made.
std::wstring ReportText(const Report& report, bool withPictures);

void WriteHtml(const CString& path, const Report& report);
void WriteCsv(const CString& path, const Report& report);
void WriteSvg(const CString& path, const Picture& picture);

}  // namespace Example
