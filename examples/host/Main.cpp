// A small host program, to be read as a tutorial: each step below has a file of its own.
//
// It stores the place of its section library in the user's settings. "./dev demo" runs it with
// settings of its own, and leaves yours alone.

#include <filesystem>
#include <iostream>

#include <kvutil/environment.h>
#include <kvutil/platform.h>

#include "BeamDesign.h"
#include "Building.h"
#include "MeshPicture.h"
#include "Report.h"
#include "Results.h"
#include "Sections.h"

namespace Example {
namespace {

void Say(const CString& line) {
    std::cout << Korva::Platform::ToUtf8(line) << '\n';
}

void Run(const CString& folder) {
    const Korva::KvUtil::CStartupController library(L"Example Host",
                                                    Korva::Platform::ExecutableModule());

    // 1. Sections.cpp: make a section library, and look its sections up.
    CreateSectionLibrary(folder + L"sectlib.db3");
    const auto sections = ReadSections();
    Say(FormatString(L"Made a library of %zu steel sections.", sections.size()));

    // 2. BeamDesign.cpp: have a design-code plug-in check a floor beam in each of them.
    const FloorBeam beam;
    const BeamDesign design = DesignBeam(beam, sections, DisplayUnits());
    Say(L"Checked a floor beam with the example plug-in, and chose " + design.section.name + L".");

    // 3. Building.cpp: describe a building, and mesh it.
    const Meshes meshes = MeshBuilding();
    Say(FormatString(L"Meshed a building of %zu members.", meshes.size()));

    // 4. Results.cpp: keep the results in a data file.
    StoreResults(folder + L"results.db3", {design.trials, Summarise(meshes)});
    const Results results = LoadResults(folder + L"results.db3");
    Say(L"Stored the results under a lock file, and read them back.");

    // 5. MeshPicture.cpp, ReportText.cpp and ReportFiles.cpp: report what was read back.
    const Report report{sections, beam, design, results, DrawBuilding(meshes), DrawFloor(meshes)};
    WriteHtml(folder + L"report.html", report);
    WriteCsv(folder + L"report.csv", report);
    WriteSvg(folder + L"mesh.svg", report.building);

    Say(L"\nThe files are in " + folder +
        L"\n"
        L"  report.html   the report: open it in a browser\n"
        L"  report.csv    the same for a spreadsheet\n"
        L"  mesh.svg      the picture of the mesh\n"
        L"  results.db3   the results, in SQLite\n"
        L"  sectlib.db3   the section library");
}

}  // namespace
}  // namespace Example

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: example_host <output folder>\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        Example::Run(Korva::Platform::FromNativePath(std::filesystem::canonical(argv[1]) / ""));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
    } catch (CException* error) {  // files throw pointers, which the handler releases
        wchar_t message[1024] = L"";
        error->GetErrorMessage(message, std::size(message));
        error->Delete();
        std::cerr << Korva::Platform::ToUtf8(message) << '\n';
    }
    return 1;
}
