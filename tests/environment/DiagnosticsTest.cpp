#include <csignal>
#include <map>
#include <thread>

#include <sys/resource.h>

#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using namespace Debugging;
using testing::ElementsAre;
using testing::HasSubstr;

const CString kPreferences = L"Software\\Korva\\Host\\Preferences";

class Facade : public testing::Test {
protected:
    ~Facade() override { cDiagnostics::terminate(); }

    void Start(bool threadSafe = false) {
        const auto remember = [this](const wchar_t* name) { m_files.emplace_back(name); };
        EXPECT_TRUE(cDiagnostics::initialize(L"Host", remember, threadSafe));
    }

    /// The lines of a file, without their times.
    static std::vector<std::string> Entries(const CString& file) {
        std::vector<std::string> lines = Lines(ReadFile(Native(file)));
        for (std::string& line : lines) {
            line.erase(0, line.find('\t') + 1);
        }
        return lines;
    }

    std::vector<CString> m_files;
};

TEST_F(Facade, WritesWhatIsAtOrBelowTheLevel) {
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "before");
    Store(HKEY_CURRENT_USER, kPreferences, L"DbgRepLogging", -5);
    Start();
    Start();
    EXPECT_EQ(cDiagnostics::getLogLevel(), 0);
    cDiagnostics::trace("f", "unseen");
    cDiagnostics::setLogLevel(LOGLEVEL_TRACE);
    EXPECT_TRUE(cDiagnostics::isTraceLoggingEnabled() &&
                !cDiagnostics::isDiagnosticsDebugEnabled());
    cDiagnostics::trace("f", "%s %d\n", "narrow", 1);
    cDiagnostics::trace("f", L"%s %d", L"wide é", 2);
    cDiagnostics::log("f", LOGLEVEL_DEBUG, L"unseen");
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, L"");

    ASSERT_EQ(m_files.size(), 1);
    EXPECT_THAT(Native(m_files[0]).string(),
                testing::MatchesRegex(
                    ".*/tmp/Korva Diagnostics/[0-9]{8}_[0-9]{6}_[0-9]{8}_[0-9]{6}_[0-9]{3}_pid" +
                    std::to_string(getpid())));
    EXPECT_THAT(ReadFile(Native(m_files[0])),
                testing::ContainsRegex("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\\.[0-9]{3}\tvoid"));
    EXPECT_THAT(
        Entries(m_files[0]),
        ElementsAre("void __cdecl Debugging::cLogging::setLogLevel(enum Debugging::E_LOGLEVEL)"
                    ": Loglevel set to 1",
                    "f: narrow 1", "f: wide é 2", "f"));
}

TEST_F(Facade, CutsLongMessages) {
    Start();
    cDiagnostics::log("f", LOGLEVEL_ALWAYS, "%s", std::string(2000, 'a').c_str());
    cDiagnostics::log("f", LOGLEVEL_ALWAYS, "%s\n", std::string(2000, 'b').c_str());
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, (std::wstring(1999, L'c') + L'\n').c_str());
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, (std::wstring(1022, L'd') + L'é').c_str());
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, std::string(2000, 'e').c_str());
    std::string wide;
    for (int i = 0; i < 1000; ++i) {
        wide += "\u0142";  // two bytes in UTF-8
    }
    cDiagnostics::log("f", LOGLEVEL_ALWAYS, "x%s\n", wide.c_str());
    cDiagnostics::log("f", LOGLEVEL_ALWAYS, "%s", wide.c_str());
    const auto entry = [](std::size_t count, char c) { return "f: " + std::string(count, c); };
    EXPECT_THAT(
        Entries(m_files[0]),
        ElementsAre(entry(1023, 'a'), entry(1022, 'b'), entry(1022, 'c'), entry(1022, 'd'),
                    entry(2000, 'e'), "f: x" + wide.substr(0, 1020), "f: " + wide.substr(0, 1022)));
}

TEST_F(Facade, AnEntryCutOffByAFullDiskLeavesNoPartBehind) {
    Start();
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "first");
    const fs::path file = Native(m_files[0]);
    ASSERT_TRUE(Succeeds(StartProcess([&] {
        const rlimit fullDisk{fs::file_size(file) + 20, RLIM_INFINITY};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &fullDisk) != 0) return false;
        cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "an entry that does not fit");
        return fs::file_size(file) < fullDisk.rlim_cur;
    })));
    cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "next");
    EXPECT_THAT(Entries(m_files[0]), ElementsAre("f: first", "f: next"));
}

TEST_F(Facade, ThreadsLoseAndMixNoLinesAcrossRotations) {
    constexpr int kThreads = 4;
    constexpr int kLines = 800;
    Start(true);
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread] {
            for (int i = 0; i < kLines; ++i) {
                cDiagnostics::log(std::to_string(thread).c_str(), LOGLEVEL_ALWAYS, "%d", i);
            }
        });
    }
    threads.clear();

    std::vector<std::size_t> sizes;
    std::map<std::string, int> next;
    for (const CString& file : m_files) {
        sizes.push_back(Entries(file).size());
        for (const std::string& entry : Entries(file)) {
            const std::string thread = entry.substr(0, 1);
            ASSERT_EQ(entry, thread + ": " + std::to_string(next[thread]++));
        }
    }
    EXPECT_THAT(sizes, ElementsAre(1025, 1026, 1026, 123));
}

TEST_F(Facade, TheCallbackMayLog) {
    Start(true);
    cDiagnostics::setFilenameChangedCallback([this](const wchar_t* name) {
        m_files.emplace_back(name);
        cDiagnostics::log0("callback", LOGLEVEL_ALWAYS, "");
    });
    for (int i = 0; i < 1025; ++i) {
        cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "");
    }
    ASSERT_EQ(m_files.size(), 3);
    EXPECT_EQ(m_files[1], m_files[0]);
    EXPECT_THAT(Entries(m_files[2]), ElementsAre("callback", "f"));
}

TEST_F(Facade, WithoutItsFolderItLogsInTheWorkingFolderOrNowhere) {
    fs::current_path(ScratchFolder());
    fs::create_directory_symlink(ScratchFolder(), "Korva Diagnostics");
    for (const char* folder : {".", static_cast<const char*>(nullptr)}) {
        const ScopedVariable tmp("TMP", folder);
        Start();
        cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "");
        cDiagnostics::terminate();
    }
    ASSERT_THAT(m_files, ElementsAre(L"", testing::_));
    EXPECT_THAT(Tree("."), ElementsAre(Native(m_files[1]), "Korva Diagnostics"));
}

TEST_F(Facade, ACallbackGivenLaterLearnsThatNoFileIsOpen) {
    fs::current_path(ScratchFolder());
    fs::create_directory_symlink(ScratchFolder(), "Korva Diagnostics");
    const ScopedVariable tmp("TMP", ".");
    Start();
    cDiagnostics::setFilenameChangedCallback(
        [this](const wchar_t* name) { m_files.emplace_back(name); });
    EXPECT_THAT(m_files, ElementsAre(L"", L""));
}

TEST_F(Facade, TheConsoleFollowsAtIdleAndShowsEveryLevel) {
    Store(HKEY_CURRENT_USER, kPreferences, L"DbgRepConsole", 2);
    Start();
    const Output output = OutputOf([] {
        cDiagnostics::printToConsole("too early");
        cDiagnostics::onIdle();
        cDiagnostics::log0("f", LOGLEVEL_DEBUG, "shown");
        cDiagnostics::turnConsoleOff();
        cDiagnostics::printToConsole("still");
        cDiagnostics::onIdle();
        cDiagnostics::printToConsole("too late");
    });
    EXPECT_EQ(output.console, "f: shown\nstill");
}

TEST_F(Facade, AnAssertionIsLoggedAsTextAndShownOnlyWhenAsked) {
    const auto fail = [] { cDiagnostics::verbose_assert("f", L"a.cpp", 7, L"x %s%n"); };
    Store(HKEY_CURRENT_USER, kPreferences, L"DbgRepLogging", 1);
    Start();
    EXPECT_EQ(OutputOf(fail).errors, "");
    const std::vector<std::string> entries = Entries(m_files[0]);
    ASSERT_THAT(entries, testing::Contains(HasSubstr("WhenAsked_Test::TestBody()")));
    EXPECT_EQ(entries[0], "f: a.cpp(7): Assertion in \"test_environment\" (x %s%n).");
    EXPECT_LE(entries.size(), 11);

    cDiagnostics::turnAssertsOn();
    EXPECT_THAT(OutputOf(fail).errors,
                HasSubstr("Assertion : <x %s%n>\nFile : <a.cpp>\nLine : 7\n\n0x"));
}

TEST_F(Facade, OnlyTracesReachADebugger) {
    if (!Succeeds(StartProcess(BeTraced))) GTEST_SKIP() << "processes cannot be traced here";

    const auto host = [&] {
        BeTraced();
        Start();
        cDiagnostics::log0("f", LOGLEVEL_ALWAYS, "unseen");
        cDiagnostics::trace("f", "%s\n", std::string(300, 'a').c_str());
        _exit(cDiagnostics::isTraceLoggingEnabled() ? 0 : 1);
    };
    EXPECT_EXIT(host(), testing::ExitedWithCode(0), "^f: a{250}\n$");
}

TEST_F(Facade, TerminationClearsThePointersOfClients) {
    Start();
    cLogging* kept = cLogging::getInstance(&kept);
    cLogging* released = cLogging::getInstance(&released);
    EXPECT_TRUE(cLogging::releaseClient(&released));
    EXPECT_FALSE(cLogging::releaseClient(&released));
    cDiagnostics::terminate();
    EXPECT_EQ(cLogging::m_pThis, nullptr);
    EXPECT_EQ(kept, nullptr);
    EXPECT_NE(released, nullptr);
}

}  // namespace
}  // namespace Korva::Testing
