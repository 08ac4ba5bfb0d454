/*
 * Checks when the library starts and ends, and which diagnostics it turns on by itself.
 * Controllers share one library state: the first sets the application name and module, and the
 * release of the last clears them. Cases either keep a controller alive while they look at that
 * state, or let it go and check what remains. Starts that must not affect each other run in child
 * processes.
 */
#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using KvUtil::CStartupController;
using testing::HasSubstr;

const CString kSwitches = L"Software\\Example Ltd.\\Frame Analysis";

TEST(Startup, LastsFromTheFirstControllerToTheLast) {
    const Platform::SharedLibrary module(L"" RELEASE_MODULE);
    std::optional<CStartupController> first(std::in_place, L"Host", module.Handle());
    // A later controller must not change the name or module that the first one set.
    std::optional<CStartupController> second(std::in_place, L"Other", nullptr);
    std::optional<CStartupController> copy = second;
    *copy = *first;
    first.reset();
    second.reset();
    EXPECT_EQ(GetApplicationName(), L"Host");
    EXPECT_EQ(GetCurrentModule(), module.Handle());
    // A weak pointer does not keep the identity alive, so it can show that the library has let go
    // of it.
    const std::weak_ptr identity = GetInstallationIdentification();

    copy.reset();
    EXPECT_EQ(GetApplicationName(), L"");
    EXPECT_EQ(GetCurrentModule(), nullptr);
    EXPECT_TRUE(identity.expired());
    EXPECT_FALSE(fs::exists(Native(DiagnosticsFolder()))) << "a release leaves nothing behind";
}

TEST(Startup, AControllerMayBeOneOfTheHostsStatics) {
    const auto host = [] {
        // Being static, the controller is destroyed inside std::exit. The library must still be
        // able to finish its log at that point, without a word on the error output.
        static std::optional<CStartupController> library;
        library.emplace(L"Host", Platform::ExecutableModule());
        StartDiagnostics();
        SetKeepLog(true);
        WriteDiagnosticLine(L"last words\n");
        std::exit(0);
    };
    EXPECT_EXIT(host(), testing::ExitedWithCode(0), "^$");
    EXPECT_THAT(ReadSupportLog(GetLocation(LOCATION_FILE_FINALLOG)), HasSubstr("last words"));
}

TEST(Startup, APrereleaseStartsTheDiagnostics) {
    for (const wchar_t* file : {L"" BETA_MODULE, L"" BARE_MODULE}) {
        EXPECT_TRUE(Succeeds(StartProcess([&] {
            // Declared before the controller, so the module is unloaded only after the library has
            // ended. A module that carries no version counts as a prerelease too.
            const Platform::SharedLibrary module(file);
            const CStartupController library(L"Host", module.Handle());
            return LoggingEnabled() && ConsoleEnabled() && AssertionsEnabled();
        })));
    }
}

TEST(Startup, AReleaseReadsTheUsersSwitchesAtEachStart) {
    const Platform::SharedLibrary module(L"" RELEASE_MODULE);
    // The controller lives for one call, so each call is a complete start and end. The result is
    // taken while the library still runs.
    const auto logsAfterStart = [&] {
        const CStartupController library(L"Host", module.Handle());
        WriteDiagnosticLine(L"started\n");
        return LoggingEnabled();
    };
    // Only the number 1 turns the log on: neither 2 nor the text "1" does.
    Store(HKEY_CURRENT_USER, kSwitches, L"DebugStartup", 2);
    EXPECT_FALSE(logsAfterStart());
    EXPECT_FALSE(AssertionsEnabled());

    Store(HKEY_CURRENT_USER, kSwitches, L"DebugStartup", L"1");
    Store(HKEY_CURRENT_USER, kSwitches, L"AssertStartup", 1);
    EXPECT_FALSE(logsAfterStart());
    // The library has already ended here, so the assertion switch outlasts it, while logging and
    // console are off again below.
    EXPECT_TRUE(AssertionsEnabled());

    Store(HKEY_CURRENT_USER, kSwitches, L"DebugStartup", 1);
    EXPECT_TRUE(logsAfterStart());
    EXPECT_FALSE(LoggingEnabled() || ConsoleEnabled());
    EXPECT_TRUE(FileExists(GetLocation(LOCATION_FILE_WORKINGLOG)));
    // The log was not asked to be kept, so it stays under its working name.
    EXPECT_FALSE(FileExists(GetLocation(LOCATION_FILE_FINALLOG)));
}

TEST(Startup, MisuseIsReportedOnceAndSurvived) {
    EnableAssertions();
    // The report itself asks for the module, which is the very check that failed.
    const std::string report = OutputOf([] { GetLocation(LOCATION_FILE_MODULE); }).errors;
    EXPECT_THAT(report, HasSubstr("Assertion : <G_bLibraryInitialised>"));
    // Searching from the end and finding the heading at position 0 means that it occurs once, so
    // the failure within the report made no second one.
    EXPECT_EQ(report.rfind("Assertion Failure: test_environment"), 0);
    EXPECT_THAT(OutputOf(TerminateLibrary).errors, HasSubstr("<G_hCurrentModule != NULL>"));
}

}  // namespace
}  // namespace Korva::Testing
