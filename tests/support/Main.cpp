/*
 * Runs the test cases inside a throwaway home. Before the first case an environment object makes a
 * unique folder, keeps its path in a shared variable and points the home, XDG and temporary-folder
 * variables into it; after the last case it deletes the folder. Scratch folders are built below
 * that same path from the running case's names, so one can be asked for only while a case runs.
 */
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct FolderVariable {
    const char* name;
    const char* folder;
};

constexpr FolderVariable kFolderVariables[] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_STATE_HOME", "home/.local/state"},
    {"XDG_CACHE_HOME", "home/.cache"},
    {"XDG_CONFIG_DIRS", "machine/config"},
    {"XDG_DATA_DIRS", "machine/share"},
    {"TMPDIR", "tmp"},
    {"TEMP", "tmp"},
    {"TMP", "tmp"},
};

fs::path g_root;

/// Keeps the tests away from the user's own settings and files.
class TemporaryHome : public testing::Environment {
    void SetUp() override {
        // Must come before the loop below, which redirects TMPDIR, a variable that
        // temp_directory_path reads. mkdtemp overwrites the X's in place, so the string then holds
        // the real folder name.
        std::string pattern = fs::canonical(fs::temp_directory_path()) / "kvutil-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
        g_root = pattern;

        for (const FolderVariable& variable : kFolderVariables) {
            fs::create_directories(g_root / variable.folder);
            setenv(variable.name, (g_root / variable.folder).c_str(), 1);
        }
        setenv("LC_ALL", "C", 1);
        setenv("TZ", "UTC", 1);
    }

    void TearDown() override { fs::remove_all(g_root); }
};

}  // namespace

fs::path Korva::Testing::ScratchFolder() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = g_root / "scratch" / test.test_suite_name() / test.name();
    fs::create_directories(folder);
    return folder;
}

/// The C library's `newlocale` loses its copy of LOCPATH.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:argz_add_sep\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it.
    testing::AddGlobalTestEnvironment(new TemporaryHome);
    return RUN_ALL_TESTS();
}
