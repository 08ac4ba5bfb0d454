#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using testing::ElementsAre;
using Vesk::CVersionBlockDynamic;
using Vesk::Installation::BuildChannel;
using Vesk::Installation::CIdentification;
using Vesk::Installation::ReleaseType;

TEST(VersionBlock, IsReadFromRealModules) {
    ModuleVersion details;
    GetModuleDetails(Platform::ModuleFileName(nullptr).str(), details);
    EXPECT_EQ(details.ProductName, L"Tests");
    EXPECT_EQ(details.FileVersion, L"3.14.15.9");
    EXPECT_EQ(details.LegalCopyright, L"© Example; \"all\" rights = ours");

    GetModuleDetails(L"" BARE_MODULE, details);
    EXPECT_EQ(details.ProductName + details.FileVersion + details.LegalCopyright, L"");

    const CVersionBlockDynamic module(L"" RELEASE_MODULE);
    EXPECT_THAT(module.GetFileVersion(), ElementsAre(52, 2, 56, 3));
    EXPECT_EQ(module.GetStringValue(L"companyname"), L"Example Ltd.");
    EXPECT_EQ(module.GetStringValue(L"Comments"), L"");
    EXPECT_EQ(CVersionBlockDynamic(L"libKvUtil_Quelz_API.so").GetStringValue(L"CompanyName"),
              L"Korva Ltd.");
}

TEST(VersionBlock, ReadsTheNumbersThatAVersionStartsWith) {
    const std::pair<const char*, Platform::VersionNumbers> cases[] = {
        {"7, 1, 0, 12", {7, 1, 0, 12}},
        {"7.1 beta 2", {7, 1, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"65535.", {65535, 0, 0, 0}},
        {"1.65536", {}},
        {"beta", {}},
    };
    for (const auto& [text, numbers] : cases) {
        const auto block = Platform::VersionInfo::Parse(std::string("FileVersion=") + text);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->Fixed().fileVersion, numbers) << text;
    }
}

TEST(VersionBlock, OtherFilesHaveNone) {
    const std::string module = ReadFile(RELEASE_MODULE);
    for (const std::string& bytes : {std::string(), std::string("colour=red\n"),
                                     std::string("ProductName=A\nand some prose\n"),
                                     module.substr(0, 20), module.substr(0, module.size() - 1)}) {
        WriteFile(ScratchFolder() / "file", bytes);
        const CVersionBlockDynamic block(ScratchPath(L"file"));
        EXPECT_FALSE(block.IsValid());
        EXPECT_THAT(block.GetFileVersion(), ElementsAre());
    }
    EXPECT_FALSE(CVersionBlockDynamic(ScratchPath(L"missing")).IsValid());
    EXPECT_FALSE(CVersionBlockDynamic(ScratchPath(L"")).IsValid());
}

TEST(Identification, TakesTheFileBesideTheModuleBeforeTheOneAbove) {
    const CString module = ScratchPath(L"app/bin/host");
    EXPECT_FALSE(CIdentification(module).isValid());

    WriteFile(ScratchFolder() / "app/application.avf",
              "\xEF\xBB\xBF# suite\r\nProductName = Veltrane\r\n\r\nProductVersion=7.1.0.12\r\n"
              "SpecialBuild=Release Candidate\r\nPrivateBuild=morlex");
    const CIdentification above(module);
    EXPECT_TRUE(above.isSpecialProduct());
    EXPECT_EQ(above.GetVersionLabel(), L"7.1");
    EXPECT_EQ(above.GetReleaseType(), ReleaseType{4});
    EXPECT_EQ(above.GetBuildChannel(), BuildChannel{3});

    WriteFile(ScratchFolder() / "app/bin/application.avf",
              "ProductName=Beside\nSpecialBuild=release");
    const CIdentification beside(module);
    EXPECT_EQ(beside.GetProductName(), L"Beside");
    EXPECT_EQ(beside.GetVersionLabel(), L"");
    EXPECT_EQ(beside.GetReleaseType(), ReleaseType::Unknown);
}

TEST(SystemVersion, IsOfTheFamilyWithUsers) {
    EXPECT_TRUE(IsOSVersion(0));
    for (const int index : {-1, 1, 8, 9, 10, 11, 12}) {
        EXPECT_FALSE(IsOSVersion(index)) << index;
    }
}

}  // namespace
}  // namespace Korva::Testing
