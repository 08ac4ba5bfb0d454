// Runs the example host, and checks what it leaves behind against calculations made by hand.

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kvutil/storage/sqlite3pp.h"
#include "tests/support/TestSupport.h"

namespace Korva::Testing {
namespace {

namespace fs = std::filesystem;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class ExampleHost : public testing::Test {
protected:
    bool Succeeds() const {
        const ScopedVariable host("HOST", EXAMPLE_HOST);
        const ScopedVariable output("OUTPUT", m_folder.c_str());
        const ScopedVariable log("LOG", m_log.c_str());
        return std::system(R"("$HOST" "$OUTPUT" >"$LOG" 2>&1)") == 0;
    }

    std::string Said() const { return ReadFile(m_log); }
    fs::path File(const char* name) const { return m_folder / name; }

    /// The values of all the rows, one after another.
    std::vector<double> Select(const char* file, const std::string& sql) const {
        sqlite3pp::database database;
        database.connect(File(file).c_str());
        sqlite3pp::query query(database, "SELECT " + sql);
        std::vector<double> values;
        for (const sqlite3pp::query::row row : query) {
            for (int i = 0; i < query.column_count(); ++i) {
                values.push_back(row.get_double(i));
            }
        }
        return values;
    }

private:
    const fs::path m_folder = ScratchFolder() / "Büro 1";
    const fs::path m_log = ScratchFolder() / "log";
};

auto Near(double value, double fraction = 1e-6) {
    return DoubleNear(value, fraction * value);
}

TEST_F(ExampleHost, StoresTheNumbersOfAHandCalculation) {
    ASSERT_TRUE(Succeeds()) << Said();
    EXPECT_FALSE(fs::exists(File("results.db3.lok")));

    // Two flanges of 190 x 15 mm, 217.5 mm from the axis, and a web of 420 x 9 mm.
    const double major = 2 * (53'437.5 + 2850 * 217.5 * 217.5) * 1e-12 + 55'566'000e-12;
    const double minor = (2 * 8'573'750 + 25'515) * 1e-12;
    const double plastic = 2 * (2850 * 217.5 + 1890 * 105) * 1e-9;
    EXPECT_THAT(Select("sectlib.db3",
                       "SECT_AREA, SECT_MASS_PER_L, SECT_I_XX, SECT_I_YY, SECT_Z_XX, SECT_ZP_XX "
                       "FROM Sect WHERE SECT_NAME = '450x190'"),
                ElementsAre(Near(9480e-6), Near(74.418), Near(major), Near(minor),
                            Near(major / 0.225), Near(plastic)));

    // 75.6 kN/m for strength and 18 kN/m for deflection, over 7.5 m of S355.
    const double moment = 75.6e3 * 7.5 * 7.5 / 8;
    const double shear = 75.6e3 * 7.5 / 2;
    const double deflection = 5 * 18e3 * std::pow(7.5, 4) / (384 * 205e9 * major);
    EXPECT_THAT(Select("results.db3",
                       "Bending, Shear, Deflection FROM BeamTrials WHERE Section = 'WI 450x190'"),
                ElementsAre(Near(moment / (355e6 * plastic)),
                            Near(shear / (355e6 * 3780e-6 / std::numbers::sqrt3)),
                            Near(deflection, 0.0025)));
    // Flanges of 18 mm have a strength of only 345 N/mm².
    EXPECT_THAT(Select("results.db3", "Bending FROM BeamTrials WHERE Section = 'WI 550x210'"),
                ElementsAre(Near(moment / (345 * (3780 * 532 + 2827 * 257) * 1e-3))));
    EXPECT_THAT(Select("results.db3", "Passes FROM BeamTrials ORDER BY Ref"),
                ElementsAre(0, 0, 1, 1, 1));

    // The curved end is a segment of radius 20.5 m, with a chord of 16.8 m at 18.7 m from its
    // centre. Meshing the arcs as chords changes less than one column's footprint of 0.16 m².
    const double bow = 20.5 * 20.5 * std::asin(8.4 / 20.5) - 8.4 * 18.7;
    const double openings = 3.6 * 4.8 + 3.6 * 2.4 + std::numbers::pi * 2 * 2 + 12 * 0.16;
    const double slabs = 3 * (19.8 * 16.8 + bow - openings);
    const double walls = 2 * (3.6 + 4.8) * 16 - 4 * 1.2 * 2.4;
    EXPECT_THAT(Select("results.db3", "Area FROM MeshGroups ORDER BY Ref"),
                ElementsAre(DoubleNear(slabs, 0.12), Near(walls), 0, 0));
    EXPECT_THAT(Select("results.db3", "Length FROM MeshGroups ORDER BY Ref"),
                ElementsAre(0, 0, Near(12 * 12), Near(3 * (4 * 15 + 3 * 18))));
}

TEST_F(ExampleHost, ReportsWhatItStored) {
    ASSERT_TRUE(Succeeds()) << Said();
    EXPECT_THAT(Said(), testing::StartsWith("Made a library"));  // so no diagnostics are echoed

    const std::vector<double> walls =
        Select("results.db3", "Elements, Triangles FROM MeshGroups WHERE Name = 'Core walls'");
    ASSERT_EQ(walls.size(), 2U);
    const std::string csv = ReadFile(File("report.csv"));
    for (const std::string& lines : std::vector<std::string>{
             "START_TABLE,Sections\nSection,h [mm],b [mm],tw [mm],tf [mm],A [cm²],Iy [cm⁴],"
             "Iz [cm⁴],Wel [cm³],Wpl [cm³]",
             "WI 450x190,450,190,9,15,94.8,32532,1717,1446,1637",
             "\"Dead load, with the steel\",g,6.000kN/m²",
             "Moment at mid-span,M = w L² / 8,531.6kNm",
             "WI 400x180,1.198,0.465,16.3,Fail\nWI 450x190,0.915,0.366,11.1,Pass",
             "2.3 Resistance of WI 450x190",
             "Moment resistance,Mc = fy Wpl,581.0kNm",
             "Core walls,4," + std::to_string(std::lround(walls[0])) + ',' +
                 std::to_string(std::lround(walls[1])) + ",257.3,–",
         }) {
        EXPECT_THAT(csv, HasSubstr('\n' + lines + '\n'));
    }
    EXPECT_THAT(csv, Not(HasSubstr("<")));

    const std::string html = ReadFile(File("report.html"));
    for (const char* piece : {".table-padded td {", "simplified illustration", ">74.4 kg/m</td>",
                              ">32532 cm⁴</td>", ">531.6kNm</td>", ">D</text>"}) {
        EXPECT_TRUE(html.find(piece) != std::string::npos) << piece;
    }

    // The picture has come through the mark-up whole.
    const std::string svg = ReadFile(File("mesh.svg"));
    const std::size_t start = svg.find("<polygon");
    ASSERT_NE(start, std::string::npos);
    EXPECT_NE(html.find(svg.substr(start, svg.rfind("</svg>") - start)), std::string::npos);
}

TEST_F(ExampleHost, RunsAgainUnlessTheResultsAreInUse) {
    ASSERT_TRUE(Succeeds()) << Said();
    ASSERT_TRUE(Succeeds()) << Said();
    EXPECT_THAT(Select("results.db3", "count(*) FROM BeamTrials"), ElementsAre(5));

    WriteFile(File("results.db3"), "hers");
    WriteFile(File("results.db3.lok"), "Ada\n");
    EXPECT_FALSE(Succeeds());
    EXPECT_THAT(Said(), HasSubstr("is in use:\nAda"));
    EXPECT_EQ(ReadFile(File("results.db3")), "hers");
    EXPECT_EQ(ReadFile(File("results.db3.lok")), "Ada\n");
}

}  // namespace
}  // namespace Korva::Testing
