/*
 * Checks how modules are identified, loaded and searched for texts. An address leads to the module
 * that contains it, and a string table attached to the null module is asked before the library's
 * own.
 */
#include "kvutil/platform/Module.h"
#include "kvutil/platform/StringTable.h"
#include "tests/support/TestSupport.h"

namespace Korva::Platform {
namespace {

namespace fs = std::filesystem;

TEST(Module, TheLibraryKnowsItsOwnFile) {
    EXPECT_EQ(ToNativePath(ModuleFileName(LibraryModule())), fs::canonical(LIBRARY_FILE));
    EXPECT_EQ(ToNativePath(ModuleFileName(nullptr)).filename(), "test_platform");

    // Static, so that it lies in the executable's image; a local on the stack would belong to no
    // module.
    static const int inTheExecutable = 0;
    EXPECT_EQ(ModuleContaining(&inTheExecutable), ExecutableModule());
}

TEST(Module, ASharedLibraryLivesAsLongAsItsHolder) {
    const void* code = nullptr;
    {
        const SharedLibrary library(FromNativePath(SAMPLE_MODULE_FILE));
        auto* answer = library.Find<int()>("Answer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(library.Find<int()>("Question"), nullptr);
        // Kept beyond the block only as an address to look up; the function can't be called once
        // its library is unloaded.
        code = std::bit_cast<const void*>(answer);
        EXPECT_EQ(ModuleContaining(code), library.Handle());
    }
    EXPECT_EQ(ModuleContaining(code), nullptr);
    EXPECT_FALSE(SharedLibrary(L"libm.so.6").IsLoaded());
    EXPECT_FALSE(SharedLibrary(L"").IsLoaded());
}

TEST(StringTable, AHostsTextsHideTheLibrarys) {
    static constexpr StringResource kHostStrings[] = {{1, L"Kraft"}};
    // The attached table outlasts this test unless it is detached below. Text 112 isn't in it and
    // so comes from the library.
    AttachStringTable(nullptr, kHostStrings);
    EXPECT_EQ(LoadString(1), CString(L"Kraft"));
    EXPECT_EQ(LoadString(LibraryModule(), 1), CString(L"Force"));
    EXPECT_EQ(LoadString(112), CString(L"Moment"));
    EXPECT_EQ(LoadString(9999), std::nullopt);
    DetachStringTable(nullptr);
    EXPECT_EQ(LoadString(1), CString(L"Force"));
}

}  // namespace
}  // namespace Korva::Platform
