#pragma once

#include <vector>

#include <kvutil/steel.h>
#include <kvutil/storage.h>

namespace Example {

using Section = Korva::Steel::SectionProperties;

/// Writes a library of a few welded I-sections, in SI units, and makes it the user's library.
void CreateSectionLibrary(const CString& path);

/// The sections of the user's library, in its order.
std::vector<Section> ReadSections();

/// One property, such as `&SectName::SECT_AREA`, of the section with a name such as "WI 450x190".
double LookUp(const CString& name, double SectName::*property);

}  // namespace Example
