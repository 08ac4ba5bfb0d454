/*
 * Builds a sample library of welded I-sections from plate sizes, and reads section properties back
 * through name searches. CreateSectionLibrary replaces the file, writes the catalogue, type, link
 * and section rows, and then points the user's settings at it. ReadSections and LookUp take the
 * library those settings name, so creation has to come first if they are to find the samples.
 * ReadSections gathers the names of one type and calls LookUp for each property.
 */
#include "Sections.h"

#include <cmath>
#include <filesystem>

#include "Require.h"

namespace Example {
namespace {

using namespace Korva;

// Written as the type's abbreviation and searched for in ReadSections, so both uses must keep the
// same value.
constexpr const wchar_t* kTypeAbbreviation = L"WI";
constexpr int kCatalogueNumber = 1;
constexpr int kTypeNumber = 1;
constexpr double kSteelDensity = 7850;

/// Three plates, in millimetres.
struct Plates {
    int depth, width, web, flange;
};

constexpr Plates kRange[] = {
    {350, 170, 8, 12}, {400, 180, 8, 14}, {450, 190, 9, 15}, {500, 200, 10, 16}, {550, 210, 11, 18},
};

/// The library's axes are those of steel tables: XX is the major one.
void SetProperties(SectName& row, const Plates& plates) {
    // Dividing by 1000.0 rather than 1000 keeps the fraction: 450 mm gives 0.45 m, where integer
    // division would give 0.
    const double h = row.SECT_DEPTH_DIAM = plates.depth / 1000.0;
    const double b = row.SECT_WIDTH = plates.width / 1000.0;
    const double tw = row.SECT_WEB_THICK = plates.web / 1000.0;
    const double tf = row.SECT_FLG_THICK = plates.flange / 1000.0;
    // The clear height of the web between the flanges: 450 - 2 x 15 = 420 mm for the third row of
    // kRange.
    const double hw = h - 2 * tf;

    // Two flanges and the web: 2 x 190 x 15 + 420 x 9 = 9480 mm², which makes about 74.4 kg per
    // metre.
    row.SECT_AREA = 2 * b * tf + hw * tw;
    row.SECT_MASS_PER_L = kSteelDensity * row.SECT_AREA;
    // The full rectangle less the gaps on both sides of the web, for example (190 x 450³ - 181 x
    // 420³) / 12, or about 3.253e8 mm⁴.
    row.SECT_I_XX = (b * std::pow(h, 3) - (b - tw) * std::pow(hw, 3)) / 12;
    row.SECT_I_YY = (2 * tf * std::pow(b, 3) + hw * std::pow(tw, 3)) / 12;
    row.SECT_Z_XX = row.SECT_I_XX / (h / 2);
    // The flange areas act h - tf apart, and the halves of the web hw / 2 apart: 190 x 15 x 435 +
    // 9 x 420² / 4 = 1,636,650 mm³.
    row.SECT_ZP_XX = b * tf * (h - tf) + tw * hw * hw / 4;
}

/// Adds a record to a table of the library, whose members `fill` sets.
template <class Table, class Fill>
void Add(const CString& path, Fill fill) {
    Table table;
    // AddNew is not tried if Create fails; both failures give the same message.
    Require(table.Create(path) && table.AddNew(), L"Cannot open " + path);
    fill(table);
    Require(table.Update(), L"Cannot write to " + path);
}

}  // namespace

void CreateSectionLibrary(const CString& path) {
    // A file that does not exist is no error here. Without the removal, a second run would add the
    // same IDs to the rows of the first.
    std::filesystem::remove(Platform::ToNativePath(path));

    // Catalogues hold types, and types hold sections.
    Add<SectCat>(path, [](SectCat& row) {
        row.CAT_ID = row.CAT_NUM = kCatalogueNumber;
        row.CAT_NAME = L"Samples";
        row.CAT_ABR = L"EX";
    });
    Add<SectType>(path, [](SectType& row) {
        row.TYPE_ID = row.TYPE_NUM = kTypeNumber;
        row.TYPE_NAME = L"Welded I-sections";
        row.TYPE_ABR = row.TYPE_SECT_ABR = kTypeAbbreviation;
    });
    // This row ties the type to the catalogue by their numbers, so it must use the same constants
    // as the two rows above.
    Add<SectCatData>(path, [](SectCatData& row) {
        row.CATDATA_ID = 1;
        row.CATDATA_CAT_NUM = kCatalogueNumber;
        row.CATDATA_TYPE_NUM = kTypeNumber;
    });
    int number = 0;
    for (const Plates& plates : kRange) {
        Add<SectName>(path, [&](SectName& row) {
            // The counter is captured by reference and raised before use, so the five rows get 1
            // to 5.
            row.SECT_ID = row.SECT_NUM = ++number;
            row.SECT_TYPE_NUM = kTypeNumber;
            // Thickness is not part of the name, so two rows with equal depth and width could not
            // be told apart by LookUp.
            row.SECT_NAME.Format(L"%ix%i", plates.depth, plates.width);
            row.SECT_DATE_ADDED = L"2026-01-01 00:00:00.000";
            SetProperties(row, plates);
        });
    }

    // CSectDB::GetDatabase opens the file that these two settings name.
    Require(CRegPaths::SetUserPath(CRegPaths::SECTION_DATABASE_DB3, path) &&
                CRegPaths::SetUseDefault(CRegPaths::SECTION_DATABASE_DB3, false),
            L"Cannot write the user's settings");
}

double LookUp(const CString& name, double SectName::*property) {
    CString search = name;
    search.Replace(L' ', L'%');

    const auto library = CSectDB::GetDatabase();
    // No match and several matches both throw, so index 0 below is the one section found.
    Require(library->NumSection(search, CSectDB::FreeText, CSectDB::kCurrentOnly) == 1,
            name + L" does not name one section of the library");
    double value = 0;
    Require(library->Property(library->SectID(0), property, value), name + L" lacks a property");
    return value;
}

std::vector<Section> ReadSections() {
    const auto library = CSectDB::GetDatabase();
    std::vector<Section> sections(
        library->NumSection(kTypeAbbreviation, CSectDB::TypeAbbreviation, CSectDB::kCurrentOnly));

    // The next search replaces this list, so take all the names before looking any up.
    int index = 0;
    for (Section& section : sections) {
        const int id = library->SectID(index++);
        // Joins the parts into the form LookUp searches for, such as "WI 450x190".
        section.name = library->TypeAbr(id) + L' ' + library->SimpleName(id);
    }
    for (Section& section : sections) {
        section.shape = Section::Shape::I;
        // Each of these nine calls runs its own search, and a single missing property stops the
        // whole reading with an exception.
        section.depth = LookUp(section.name, &SectName::SECT_DEPTH_DIAM);
        section.width = LookUp(section.name, &SectName::SECT_WIDTH);
        section.webThickness = LookUp(section.name, &SectName::SECT_WEB_THICK);
        section.flangeThickness = LookUp(section.name, &SectName::SECT_FLG_THICK);
        section.area = LookUp(section.name, &SectName::SECT_AREA);
        section.secondMomentMajor = LookUp(section.name, &SectName::SECT_I_XX);
        section.secondMomentMinor = LookUp(section.name, &SectName::SECT_I_YY);
        section.elasticModulusMajor = LookUp(section.name, &SectName::SECT_Z_XX);
        section.plasticModulusMajor = LookUp(section.name, &SectName::SECT_ZP_XX);
    }
    return sections;
}

}  // namespace Example
