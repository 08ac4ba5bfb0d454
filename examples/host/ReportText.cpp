/*
 * Builds the report as one string in the library's mark-up, from which both the HTML and the CSV
 * are made. ReportText calls one function after another, and each appends to the same string, so
 * the order of calls is the order of the text. Quantities stay in SI units until they are written,
 * when DisplayUnits and Decimals settle the unit and the decimal places. The trials and mesh
 * totals come from the stored results, the rest from the design and the section library.
 */
#include <variant>

#include <kvutil/markup.h>

#include "Report.h"

namespace Example {
namespace {

using namespace Korva;
using enum Dimension;

struct Column {
    CString title;
    Util::CFormat format{};
};

/// A text, or a quantity in SI units that is written in the format of its column.
using Cell = std::variant<CString, double>;
using Row = std::vector<Cell>;

// Cells are matched to columns by position alone. A row may be shorter than the list of columns
// but not longer, as the format of a number is looked up without a check on the index.
void AddTable(std::wstring& out, const CString& name, const std::vector<Column>& columns,
              const std::vector<Row>& rows) {
    CKvtFormat::AddBlankLine(out);  // ends the text before it
    CKvtFormat::StartTable(out, 0, nullptr, name);
    for (const Column& column : columns) {
        // The unit stands once, in the header, and the cells below hold bare numbers. Trim takes
        // off the space that is left over if the label is empty.
        const CString unit = DisplayUnits().Label(column.format.Dim(), /*bracket=*/true);
        CKvtFormat::AddTableHeader(out, (column.title + L' ' + unit).Trim());
    }
    CKvtFormat::EndTableRow(out);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const double* value = std::get_if<double>(&row[i]);
            const CString text =
                value ? StringFrom(*value, columns[i].format) : std::get<CString>(row[i]);
            CKvtFormat::AddTableData(out, text);
        }
        CKvtFormat::EndTableRow(out);
    }
    CKvtFormat::EndTable(out);
}

void AddHeading(std::wstring& out, int level, const CString& title, const CString& text = {}) {
    CKvtFormat::AddHeader(out, title, 0, level);
    CKvtFormat::AddString(out, text);
}

void AddPicture(std::wstring& out, const CString& title, const CString& text,
                const Picture& picture) {
    AddHeading(out, 3, title, text);
    CKvtFormat::StartSvgGraphics(out, picture.width, picture.height);
    CKvtFormat::AddSvgData(out, picture.content);
    CKvtFormat::EndSvgGraphics(out);
}

/// Such as "7.50 m".
CString Quantity(double value, int places, Dimension dimension) {
    // Decimals gives the number without its unit, so the label is added here. Both come from
    // DisplayUnits and therefore agree.
    return StringFrom(value, Decimals(places, dimension)) + L' ' + DisplayUnits().Label(dimension);
}

void AddSections(std::wstring& out, const std::vector<Section>& sections) {
    AddHeading(
        out, 2, L"1 Sections",
        L"Welded I-sections from the sample library. Their properties are those of the three "
        L"plates, without the welds.");
    std::vector<Row> rows;
    for (const Section& s : sections) {
        // These ten values must keep the order of the ten columns below. Two swapped numbers would
        // still compile, but would appear under the wrong symbol and perhaps in the wrong unit.
        rows.push_back({s.name, s.depth, s.width, s.webThickness, s.flangeThickness, s.area,
                        s.secondMomentMajor, s.secondMomentMinor, s.elasticModulusMajor,
                        s.plasticModulusMajor});
    }
    AddTable(out, L"Sections",
             {{L"Section"},
              {L"h", Decimals(0, DISP)},
              {L"b", Decimals(0, DISP)},
              {L"t<sub>w</sub>", Decimals(0, DISP)},
              {L"t<sub>f</sub>", Decimals(0, DISP)},
              {L"A", Decimals(1, CS_AREA)},
              {L"I<sub>y</sub>", Decimals(0, SECOND_MOMENT_AREA)},
              {L"I<sub>z</sub>", Decimals(0, SECOND_MOMENT_AREA)},
              {L"W<sub>el</sub>", Decimals(0, FIRST_MOMENT_AREA)},
              {L"W<sub>pl</sub>", Decimals(0, FIRST_MOMENT_AREA)}},
             rows);
}

void AddActions(std::wstring& out, const FloorBeam& beam, const BeamDesign& design) {
    AddHeading(out, 3, L"2.1 Actions");
    const auto addStep = [&](const CString& name, const CString& formula, const CString& value) {
        CKvtFormat::AddTableData(out, name);
        CKvtFormat::AddTableData(out, formula);
        CKvtFormat::AddTableData(out, value);
        CKvtFormat::EndTableRow(out);
    };
    const Util::CDesFormat format(DisplayUnits());
    const Util::CFormat pressure(4, DisplayUnits(), PRESSURE, /*includeUnit=*/true);

    CKvtFormat::StartTable(out, 0, nullptr, L"Actions");
    addStep(L"Span", L"L", format.Length(beam.span));
    addStep(L"Width of floor carried", L"s", format.Length(beam.spacing));
    addStep(L"Dead load, with the steel", L"g", StringFrom(beam.deadLoad, pressure));
    addStep(L"Imposed load", L"q", StringFrom(beam.imposedLoad, pressure));
    addStep(L"Design load",
            FormatString(L"w = (%g g + %g q) s", beam.deadFactor, beam.imposedFactor),
            format.ForcePerLength(beam.DesignLoad()));
    // The formula is only text, and the value comes from the design, so a change to one must be
    // matched in the other. For the default beam, w = (1.35 × 6000 + 1.5 × 3000) × 6 = 75,600 N/m,
    // which gives M = 75,600 × 7.5² / 8 = 531,562.5 N m and V = 75,600 × 7.5 / 2 = 283,500 N.
    addStep(L"Moment at mid-span", L"M = w L² / 8", format.Moment(design.moment));
    addStep(L"Shear at the supports", L"V = w L / 2", format.Force(design.shear));
    CKvtFormat::EndTable(out);
}

void AddTrials(std::wstring& out, const FloorBeam& beam, const std::vector<Trial>& trials) {
    // The rule is put into words here but not applied, as each trial brings its own verdict. With
    // the default span the limit is 7.5 / 360, or about 0.0208 m.
    AddHeading(out, 3, L"2.2 Trial sections",
               FormatString(L"A section passes if both utilisations are below 1 and its deflection "
                            L"under imposed load, with E = %s, is no more than L / %g = %s.",
                            Quantity(beam.grade.YoungsModulus(), 0, STRESS),
                            beam.spanOverDeflection, Quantity(beam.DeflectionLimit(), 1, DISP)));
    std::vector<Row> rows;
    for (const Trial& trial : trials) {
        rows.push_back({trial.section, trial.bending, trial.shear, trial.deflection,
                        trial.passes ? L"<green>Pass</green>" : L"<red>Fail</red>"});
    }
    AddTable(out, L"Trial sections",
             {{L"Section"},
              {L"M / M<sub>c</sub>", Decimals(3)},
              {L"V / V<sub>c</sub>", Decimals(3)},
              {L"Deflection", Decimals(1, DISP)},
              {L"Result"}},
             rows);
}

void AddBeam(std::wstring& out, const Report& report) {
    // The place is fixed text that fits the defaults of FloorBeam: line B is at x = 6, and 2 to 3
    // runs from y = 7.5 to 15, which is one bay depth.
    AddHeading(out, 2, L"2 Floor beam",
               L"A typical inner beam, on grid line B from 2 to 3. It is simply supported, and the "
               L"slab holds its top flange.");
    AddActions(out, report.beam, report.design);
    AddTrials(out, report.beam, report.results.trials);
    AddHeading(out, 3, L"2.3 Resistance of " + report.design.section.name,
               L"This is the lightest section that passes, and is adopted.\n");
    CKvtFormat::AddString(out, report.design.calculation);
}

void AddMesh(std::wstring& out, const std::vector<GroupSummary>& groups) {
    AddHeading(
        out, 2, L"3 Finite-element mesh",
        FormatString(L"%i storeys of %s on a grid of %s by %s, braced by a core. The target "
                     L"size of the elements is %s. The mesh has not been analysed.",
                     kStoreys, Quantity(kStoreyHeight, 1, LENGTH), Quantity(kBayWidth, 1, LENGTH),
                     Quantity(kBayDepth, 1, LENGTH), Quantity(kMeshSize, 1, LENGTH)));
    // A total of zero means that the measure does not apply to the group, such as a length for
    // slabs.
    const auto orDash = [](double value) { return value > 0 ? Cell(value) : Cell(L"–"); };
    std::vector<Row> rows;
    for (const GroupSummary& group : groups) {
        // Counts become text here because their columns have no number format. The dash for
        // triangles depends on the area, so shells without a triangle show 0 and a group without
        // area shows a dash.
        rows.push_back({group.name, StringFrom(group.members), StringFrom(group.elements),
                        group.area > 0 ? StringFrom(group.triangles) : L"–", orDash(group.area),
                        orDash(group.length)});
    }
    AddTable(out, L"Mesh",
             {{L"Group"},
              {L"Members"},
              {L"Elements"},
              {L"of which triangles"},
              {L"Area", Decimals(1, AREA)},
              {L"Length", Decimals(1, LENGTH)}},
             rows);
}

}  // namespace

Data::CUnit DisplayUnits() {
    Data::CUnit units;
    units.SetUnitkNm();
    // Mass is set after the preset, so that the preset cannot replace the kilogram. Main hands
    // these same units to DesignBeam.
    units.SetCurSel(MASS, L"kg");
    return units;
}

Util::CFormat Decimals(int places, Dimension dimension) {
    const Util::CNumFormat number(Util::NumFormat::Decimal, places, /*zero=*/0, /*force=*/true);
    return {number, DisplayUnits(), dimension};
}

std::wstring ReportText(const Report& report, bool withPictures) {
    std::wstring out;
    CKvtFormat::AddString(out, L"Not for design. ", CKvtFormat::kBold);
    CKvtFormat::AddString(
        out,
        L"The example design code is a simplified illustration, not a published "
        L"standard. It checks plastic bending and shear, each on its own and with "
        L"no material factor, and nothing else.");
    // The section numbers are typed into the headings, so a change to this order means renumbering
    // them. The pictures are numbered as parts of section 3 and must follow it.
    AddSections(out, report.sections);
    AddBeam(out, report);
    AddMesh(out, report.results.groups);
    if (withPictures) {
        // The colours named in these two texts are set by kStyle in MeshPicture.cpp, and must be
        // changed together with it.
        AddPicture(out, L"3.1 The whole model",
                   L"Slabs and beams are blue, core walls ochre and columns black. The core "
                   L"has a door at every level.",
                   report.building);
        AddPicture(
            out, L"3.2 First floor",
            L"The slab's mesh follows the beams, the walls and the openings. Rigid links, in "
            L"red, tie it to the footprint of each column.",
            report.floor);
    }
    return out;
}

}  // namespace Example
