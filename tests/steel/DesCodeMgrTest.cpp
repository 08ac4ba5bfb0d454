/*
 * Checks how CDesCodeMgr finds design plug-ins in a folder, lists their options and unloads them.
 * Most tests copy built libraries into a scratch folder under chosen names, call Load with a path
 * in that folder, and compare the entries or look for the library in the memory map of the
 * process. The later ones run a beam through a plug-in that the shared manager has found, and
 * through a code that has no check of its own.
 */
#include <fstream>
#include <iterator>

#include "kvutil/steel/DesCodeMgr.h"
#include "kvutil/steel/SteelMember.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data::Design {
namespace {

namespace fs = std::filesystem;
using Testing::ScratchFolder;
using Testing::ScratchPath;

// The name decides whether the manager takes the file, its place in the list, and which fault the
// faulty plug-in shows. An existing file of that name makes the copy throw.
void Install(const char* library, const std::string& name) {
    fs::copy_file(library, ScratchFolder() / name);
}

bool IsLoaded(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    const std::string mapped(std::istreambuf_iterator<char>(maps), {});
    // Linux ends the line of a mapped file with its path, so the slash and the newline pin down
    // the whole file name.
    return mapped.find('/' + name + '\n') != std::string::npos;
}

std::vector<CString> Entries(const CDesCodeMgr& manager) {
    std::vector<CString> entries;
    for (int i = 0; i < manager.NumDesCodes(); ++i) {
        entries.push_back(manager.NameAndCountry(i));
    }
    return entries;
}

TEST(DesCodeMgr, ListsEveryOptionInTheOrderOfTheFileNames) {
    Install(FAULTY_PLUG_IN, "XOB_DES_C.so");
    Install(BENDING_PLUG_IN, "XOB_DES_b.dll");
    Install(FAULTY_PLUG_IN, "xob_des_a.SO");
    Install(FAULTY_PLUG_IN, "XOB_DES_D.so.old");
    Install(FAULTY_PLUG_IN, "Other.so");

    CDesCodeMgr manager;
    manager.Load(ScratchPath(L"host"));
    // Files sort without regard to case, and .dll and .SO are accepted too. XOB_DES_D.so.old and
    // Other.so do not fit the pattern of names and are passed over.
    EXPECT_THAT(
        Entries(manager),
        testing::ElementsAre(L"Plain 0  (xob_des_a.SO)", L"Plain 1  (xob_des_a.SO)",
                             L"Code A  (Country 0)", L"Code B  (Country 1)", L"Code C  (Country 2)",
                             L"Plain 0  (XOB_DES_C.so)", L"Plain 1  (XOB_DES_C.so)"));

    EXPECT_EQ(manager.DesignCat(0), CDesign::GENERAL);
    EXPECT_EQ(manager.DesignCat(L"Code B"), CDesign::STEEL_MEMBER);
    // Names must match in case. An unknown name gives GENERAL here and null from NewDesignPtr,
    // whereas an index outside the list throws.
    EXPECT_EQ(manager.DesignCat(L"code b"), CDesign::GENERAL);
    EXPECT_TRUE(manager.IsAny(CDesign::STEEL_MEMBER));

    EXPECT_EQ(std::unique_ptr<CDesign>(manager.NewDesignPtr(4))->DesOpt(), 2);
    // Two plug-ins offer Plain 1, and the first in the list wins.
    EXPECT_EQ(std::unique_ptr<CDesign>(manager.NewDesignPtr(L"Plain 1"))->DesOptCountry(0),
              L"xob_des_a.SO");
    EXPECT_EQ(manager.NewDesignPtr(L"code b"), nullptr);
    EXPECT_THROW(manager.DesignName(7), std::out_of_range);
    EXPECT_THROW(manager.NewDesignPtr(-1), std::out_of_range);
}

TEST(DesCodeMgr, LeavesOutAndUnloadsFaultyPlugIns) {
    std::vector<std::string> faulty;
    // ThrowsLate fails on its second option, when the first has already been named, so the plug-in
    // must be dropped as a whole.
    for (const std::string fault :
         {"NoObject", "NoOption", "NoClone", "ThrowsAtOnce", "ThrowsLate"}) {
        Install(FAULTY_PLUG_IN, faulty.emplace_back("XOB_DES_" + fault + ".so"));
    }
    Install(SAMPLE_MODULE_FILE, faulty.emplace_back("XOB_DES_NoNewCode.so"));
    Testing::WriteFile(ScratchFolder() / "XOB_DES_Text.dll", "not a library");
    fs::create_directory(ScratchFolder() / "XOB_DES_Folder.so");
    // Sorts last, which shows that loading goes on past the faulty files.
    Install(FAULTY_PLUG_IN, "XOB_DES_Z.so");

    CDesCodeMgr manager;
    manager.Load(ScratchPath(L"host"));
    EXPECT_THAT(Entries(manager),
                testing::ElementsAre(L"Plain 0  (XOB_DES_Z.so)", L"Plain 1  (XOB_DES_Z.so)"));
    EXPECT_FALSE(manager.IsAny(CDesign::STEEL_MEMBER));
    for (const std::string& name : faulty) {
        EXPECT_FALSE(IsLoaded(name)) << name;
    }
}

TEST(DesCodeMgr, ReloadsAndUnloads) {
    Install(BENDING_PLUG_IN, "XOB_DES_A.so");
    {
        CDesCodeMgr manager;
        manager.Load(ScratchPath(L"host"));
        // Without a path Load searches the last folder again and replaces the list, so 3 entries
        // do not become 6. The path also survives Free.
        manager.Load();
        EXPECT_EQ(manager.NumDesCodes(), 3);

        manager.Free();
        EXPECT_EQ(manager.NumDesCodes(), 0);
        EXPECT_FALSE(IsLoaded("XOB_DES_A.so"));

        manager.Load();
        EXPECT_TRUE(IsLoaded("XOB_DES_A.so"));
    }
    EXPECT_FALSE(IsLoaded("XOB_DES_A.so"));
}

TEST(DesCodeMgr, SearchesOnlyAFolderThatThePathNames) {
    Install(BENDING_PLUG_IN, "XOB_DES_A.so");
    const fs::path previous = fs::current_path();
    // The current folder is shared by the whole process, so it is put back at the end.
    fs::current_path(ScratchFolder());

    const CString folder = Platform::FromNativePath(ScratchFolder());
    // The text up to the last slash or backslash names the folder. So folder without a final slash
    // means its parent, and a bare host finds nothing, although the current folder holds the
    // plug-in.
    const std::pair<CString, int> cases[] = {
        {folder + L"/", 3}, {folder + L"\\host", 3}, {L"./host", 3}, {folder, 0},
        {L"host", 0},       {L"missing/host", 0},    {L"", 0},
    };
    CDesCodeMgr manager;
    for (const auto& [path, entries] : cases) {
        manager.Load(path);
        EXPECT_EQ(manager.NumDesCodes(), entries) << Platform::ToUtf8(path);
    }
    fs::current_path(previous);
}

TEST(DesCodeMgr, APlugInBesideTheExecutableChecksABeam) {
    Steel::MemberData beam{.name = L"B1",
                           .section = {.flangeThickness = 0.02, .plasticModulusMajor = 1e-3}};
    beam.subSpans.resize(2);
    beam.subSpans[1].Set1Index(2);
    beam.subSpans[1].SetMomentsRight({0, -250e3, 0});
    CUnit units;
    units.SetUnitkNm();

    const auto check = [&](const CString& name) {
        const std::unique_ptr<CDesign> code(DesCodeMgr().NewDesignPtr(name));
        return dynamic_cast<Steel::CSteelMember&>(*code).Check(beam, Util::CDesFormat(units));
    };
    // Stops the test if the plug-in is absent, as check dereferences the pointer it gets from the
    // manager.
    ASSERT_EQ(DesCodeMgr().NumDesCodes(), 3);
    const Steel::CMemberResult result = check(L"Code A");
    EXPECT_EQ(result.GetBrief(), L"B1: Mc = 265.0kNm\n");
    EXPECT_DOUBLE_EQ(result.UtilLocalMomMajor(1), 250.0 / 265);
    EXPECT_FALSE(result.HasFailed());
    // Code B has a capacity of 265 / 1.1 = 240.9 kNm, and 250 / 240.9 = 1.04 is above 1.
    EXPECT_TRUE(check(L"Code B").HasFailed());
}

TEST(SteelMember, ACodeWithoutACheckSaysSo) {
    // Leaves Check to the base class, which must report that nothing was checked instead of
    // returning a result that looks like a pass.
    struct Bare : Steel::CSteelMember {
        CDesign* Clone() override { return new Bare(*this); }
        CString DesOptName(int) override { return L"Bare"; }
        CString DesOptCountry(int) override { return {}; }
    };
    const Steel::CMemberResult result = Bare().Check({}, {});
    EXPECT_EQ(result.GetFlags(), Steel::CMemberResult::NOT_CHECKED);
    EXPECT_FALSE(result.GetBrief().IsEmpty());
}

}  // namespace
}  // namespace Korva::Data::Design
