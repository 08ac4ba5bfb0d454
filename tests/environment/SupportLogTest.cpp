/*
 * Checks the diagnostic log from its header to its last line, together with the console echo and
 * the assertion reports. StartDiagnostics turns the output on, the first line written creates the
 * file with its header, and StopDiagnostics ends it. The cases compare the file, the console and
 * the error output for the same calls. Full disks, tracers and redirected output are set up in
 * child processes, so that they do not affect the process that checks the result.
 */
#include <csignal>
#include <cwchar>
#include <thread>

#include <sys/resource.h>

#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;

/// Runs with the diagnostics off and the module "host".
class SupportLog : public testing::Test {
protected:
    static std::string Log() { return ReadSupportLog(GetLocation(LOCATION_FILE_LOG)); }

    // The members depend on their order. The module must be loaded before the controller takes its
    // handle and unloaded after it, and the folder is asked for once the library has started.
    const Platform::SharedLibrary m_module = InstallModule(RELEASE_MODULE, "host");
    const KvUtil::CStartupController m_library{L"Host", m_module.Handle()};
    const fs::path m_folder = Native(DiagnosticsFolder()).parent_path();
};

TEST_F(SupportLog, HasAHeaderThenALineForEachText) {
    const Output output = OutputOf([] {
        // Written before the start, and "after" written past the stop: neither may appear on the
        // console or in the file.
        WriteDiagnosticTrace(L"before");
        StartDiagnostics();
        WriteDiagnosticTrace(L"%s %d\n\n", L"é\U0001F600", 7);
        // WriteDiagnosticTrace formats its text, but this call takes it as it is, so the "%s" must
        // come through unchanged.
        WriteDiagnosticLine(L"100%s\nsure");
        StopDiagnostics();
        WriteDiagnosticLine(L"after");
    });
    const std::string time = "\\[[0-9]{2}:[0-9]{2}:[0-9]{2}] ";
    // The console gets the texts with their own line breaks. In the file each break becomes
    // "\r\n", the blank line after the first text is dropped, and "sure" gets the ending that it
    // lacked.
    EXPECT_THAT(output.console, MatchesRegex(time + "é\U0001F600 7\n\n" + time + "100%s\nsure"));
    EXPECT_THAT(Tree(m_folder),
                testing::ElementsAre(MatchesRegex("host\\.[0-9]{14}_[0-9]{14}_" +
                                                  std::to_string(getpid()) + "\\.log")));
    EXPECT_THAT(Log(),
                MatchesRegex("Diagnostics started \\(LOCAL time\\): .*\r\nUTC time: .*\r\n"
                             "Timezone name: UTC no DST\r\nStandard bias: 0.0 \\(0\\)\r\n"
                             "::HostName=.+\r\nOS::ProductName=.+\r\nOS::CurrentVersion=[0-9].*"
                             "\r\nHardware::id= [0-9]+ MHz, .+, .+\r\n"
                             "PathLocation::LOCATION_FILE_MODULE=.*/host\r\n.*"
                             "\r\n:-{25}\r\n:\r\n" +
                             time + "é\U0001F600 7\r\n" + time + "100%s\r\nsure\r\n"));
}

TEST_F(SupportLog, TheHeaderShowsDaylightSavingAndStoredMachineValues) {
    // Daylight saving starts on day 0 at 00:00 and ends on day 365 at 25:00 summer time, which is
    // midnight in standard time. It thus covers the whole year, and the result does not depend on
    // the date of the run.
    const ScopedVariable alwaysSummer("TZ", "CET-1CEST,0/0,J365/25");
    SetValue(Platform::CreateKey(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System").get(),
             L"SystemBiosVersion", Platform::RegistryValue::FromList({L"a", L"b"}));
    // The header has other lines that vary with the machine, so only these are required. Items of
    // a list are numbered from 0, which makes b number 1.
    EXPECT_THAT(
        WriteSystemInfoHeader(),
        testing::IsSupersetOf({L"DST active. Timezone: CEST", L"Standard Timezone name: CET",
                               L"Standard bias: -1.0", L"Daylight bias: -1.0",
                               L"Hardware::SystemBiosVersion (1)=b"}));
}

TEST_F(SupportLog, ThreadsThatStartTheFileTogetherLoseNothing) {
    StartDiagnostics();
    OutputOf([] {
        // The threads are joined when the vector is destroyed at the end of the lambda, so all
        // lines are written before the log is read.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([] { WriteDiagnosticLine(L"entry"); });
        }
    });
    EXPECT_THAT(Lines(Log()), testing::Contains(EndsWith("] entry\r")).Times(8));
    // This line closes the header. Finding it once shows that only one of the eight threads wrote
    // a header.
    EXPECT_THAT(Lines(Log()), testing::Contains(":\r").Times(1));
}

TEST_F(SupportLog, KeptLogsAreThoseOfThisMachineStartAndTheFinalOne) {
    // The first time in a log's name is the start of the machine, in GMT. Logs that carry the
    // current one are kept.
    const std::string boot = Platform::ToUtf8(GetSystemStartTime().FormatGmt(L"%Y%m%d%H%M%S"));
    // Only names of exactly this module's working-log form go: others are another program's.
    const std::vector<std::string> kept = {
        "host." + boot + "_20240101090000_12.log",
        "host.log",
        "host.20240101080000.txt",
        "host2.log",
        "host2.20240101080000_20240101090000_12.log",
        "host.Viewer.log",
        "host.Viewer." + boot + "_20240101090000_77.log",
        "host.Viewer.20240101080000_20240101090000_77.log",
        "HOST.20240101080000_20240101090000_12.log",
        "host.20240101080000_20240101090000_12.LOG",
        "host.20240101080000_20240101090000_.log",
        "host.2024010108000_20240101090000_12.log",
        "host.20240101080000_20240101090000_12.log.log",
    };
    for (const std::string& name : kept) {
        WriteFile(m_folder / name, "old");
    }
    // The one name that has the full form with an older machine start, so the one file to be
    // deleted.
    WriteFile(m_folder / "host.20240101080000_20240101090000_12.log", "old");

    SetKeepLog(true);
    StartDiagnostics();
    // Old logs go at the start, while a new file appears only with the first line, so just the
    // kept names are there.
    EXPECT_THAT(Tree(m_folder), testing::UnorderedElementsAreArray(kept));
    WriteDiagnosticLine(L"new\n");
    StopDiagnostics();
    // The names are the same again because the working log has become "host.log", in place of the
    // old file of that name.
    EXPECT_THAT(Tree(m_folder), testing::UnorderedElementsAreArray(kept));
    EXPECT_THAT(ReadSupportLog(GetLocation(LOCATION_FILE_FINALLOG)), EndsWith("] new\r\n"));
}

TEST_F(SupportLog, NothingIsWrittenOrDeletedThroughALink) {
    const fs::path victim = ScratchFolder() / "victim/host.1.log";
    WriteFile(victim, "precious");
    // The log folder itself is now a link, so creating or deleting a log in it would reach the
    // victim's folder.
    fs::create_directory_symlink(victim.parent_path(), m_folder);
    SetKeepLog(true);
    StartDiagnostics();
    WriteDiagnosticLine(L"dropped\n");
    StopDiagnostics();
    EXPECT_THAT(Tree(victim.parent_path()), testing::ElementsAre("host.1.log"));

    fs::create_symlink(victim, ScratchFolder() / "soft");
    fs::create_hard_link(victim, ScratchFolder() / "hard");
    // A hard link looks like an ordinary file and can be told only by its link count, so it needs
    // a check apart from the one for symbolic links.
    for (const wchar_t* link : {L"soft", L"hard"}) {
        try {
            OverwriteLines(ScratchPath(link), {L"text"});
            ADD_FAILURE() << "wrote through a link";
        } catch (CFileException* error) {
            EXPECT_NE(error->m_lOsError, 0);
            error->Delete();
        }
    }
    EXPECT_EQ(ReadFile(victim), "precious");
}

TEST_F(SupportLog, AFolderThatCannotBeMadeIsReportedOnce) {
    WriteFile(m_folder, "a file is in the way");
    StartDiagnostics();
    // An assertion report goes to the log as well, which meets the same obstacle again. It must
    // not lead to a second report.
    EXPECT_THAT(
        Lines(OutputOf([] { WriteDiagnosticLine(L"dropped"); }).errors),
        testing::Contains("Assertion : <VeskFile::RecursiveCreateDirectory(sDirectory)>").Times(1));
}

TEST_F(SupportLog, ASharedTemporaryFolderStaysSharedButTheLogIsPrivate) {
    constexpr fs::perms kShared = fs::perms::all | fs::perms::sticky_bit;
    // The log folder does not exist yet. When it is made it must take its parent's mode, sticky
    // bit included, while the file inside is for its owner alone.
    fs::permissions(m_folder.parent_path(), kShared);
    StartDiagnostics();
    WriteDiagnosticLine(L"\n");
    EXPECT_EQ(fs::status(m_folder).permissions(), kShared);
    EXPECT_EQ(fs::status(Native(GetLocation(LOCATION_FILE_LOG))).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

/// Runs `work` in a process whose files cannot grow past `size` bytes, as on a full disk.
bool SucceedsWithFilesUpTo(std::uintmax_t size, const std::function<bool()>& work) {
    return Succeeds(StartProcess([&] {
        const rlimit fullDisk{size, RLIM_INFINITY};
        // Without this, writing past the limit would kill the process. Ignoring the signal makes
        // the write fail with an error, much as it does on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &fullDisk) == 0 && work();
    }));
}

// How often a line is tried is counted in LogRetryTest.cpp.

TEST_F(SupportLog, ALineCutOffByAFullDiskIsDroppedAndTheNextStandsAlone) {
    StartDiagnostics();
    WriteDiagnosticLine(L"first");
    const fs::path log = Native(GetLocation(LOCATION_FILE_LOG));
    const std::uintmax_t full = fs::file_size(log) + 7;  // in the middle of a character
    ASSERT_TRUE(SucceedsWithFilesUpTo(full, [] {
        WriteDiagnosticLine(L"lost é");
        return true;
    }));
    // The few bytes that still fitted must be taken back, or the next line would be joined to the
    // remains of the lost one.
    EXPECT_LT(fs::file_size(log), full);
    WriteDiagnosticLine(L"next");
    EXPECT_THAT(Log(), MatchesRegex("(.*\r\n)*:\r\n\\[[0-9:]{8}] first\r\n\\[[0-9:]{8}] next\r\n"));
}

TEST_F(SupportLog, AFullDiskDropsTheHeaderWithTheLineAndGivesItToTheNextLine) {
    StartDiagnostics();
    // 100 bytes are too few for the header, so the first write fails as a whole and must leave an
    // empty file.
    ASSERT_TRUE(SucceedsWithFilesUpTo(100, [] {
        WriteDiagnosticLine(L"lost");
        return true;
    }));
    EXPECT_EQ(fs::file_size(Native(GetLocation(LOCATION_FILE_LOG))), 0);
    // The lost write took place in the child. This process meets a file that exists but is empty,
    // and must still begin it with the header.
    WriteDiagnosticLine(L"next");
    EXPECT_THAT(Log(), MatchesRegex("Diagnostics started .*\r\n:\r\n\\[[0-9:]{8}] next\r\n"));
}

TEST_F(SupportLog, AFileThatIsNotThisUsersIsLeftAlone) {
    StartDiagnostics();
    const fs::path log = Native(GetLocation(LOCATION_FILE_LOG));
    WriteFile(log, "theirs");
    // Root can write to a read-only file, so it gives the file to another user. An ordinary user
    // may not do that and removes the write permission instead.
    if (lchown(log.c_str(), kOtherUser, kOtherUser) != 0) {
        fs::permissions(log, fs::perms::owner_read);
    }
    WriteDiagnosticLine(L"dropped");
    EXPECT_EQ(ReadFile(log), "theirs");
}

TEST_F(SupportLog, AFailedAssertionIsShownAndLoggedWithItsStack) {
    StartDiagnostics();
    // This value is refused as a location, so the call fails an assertion. The box is the report
    // on the error output.
    const auto [console, box] = OutputOf([] { GetLocation(LOCATION_DIRS); });
    EXPECT_THAT(console, EndsWith("\n"));
    EXPECT_THAT(box, ContainsRegex("^Assertion Failure: host\nModule : <host>\n"
                                   "Assertion : <\\(iWhere != LOCATION_DIRS\\) && .*>\n"
                                   "File : <.*/Locator.cpp>\nLine : [0-9]+\n\n0x"));
    EXPECT_THAT(Log(),
                ContainsRegex("Locator.cpp\\([0-9]+\\): Assertion in \"host\" \\(false\\).\r\n"));
    // The stack must name both an exported function of the library, with module and offset, and a
    // function of this test that is not exported.
    for (const std::string& report : {box, Log()}) {
        EXPECT_THAT(report,
                    ContainsRegex("libKvUtil_Quelz_API.so\\+0x[0-9a-f]+: GetLocation\\(int\\)"));
        EXPECT_THAT(report, HasSubstr("WithItsStack_Test::TestBody()")) << "a hidden function";
    }
}

TEST_F(SupportLog, AFailedAssertionStopsInATracerAndThenGoesOn) {
    // Tries tracing in a child of its own first, so that this process does not become traced.
    if (!Succeeds(StartProcess(BeTraced))) GTEST_SKIP() << "processes cannot be traced here";
    const pid_t host = StartProcess([] {
        BeTraced();
        EnableAssertions();
        // With the error output closed the report has nowhere to go, and the call must still
        // return an empty location.
        close(STDERR_FILENO);
        return GetLocation(29).IsEmpty();
    });

    int status = 0;
    waitpid(host, &status, 0);
    // The assertion raises SIGTRAP, which a tracer sees as a stop. Left to its default action, the
    // signal passed on below would end the host, so the host's success shows that it survives the
    // trap.
    ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP);
    ptrace(PTRACE_DETACH, host, nullptr, SIGTRAP);  // passes the signal on
    EXPECT_TRUE(Succeeds(host));
}

TEST_F(SupportLog, TheEchoAndAHostsWideOutputDoNotSilenceEachOther) {
    const fs::path console = ScratchFolder() / "console";
    // Empties the buffer before the child starts, or the child would write the same pending output
    // a second time.
    std::fflush(stdout);
    ASSERT_TRUE(Succeeds(StartProcess([&] {
        // Reopening gives a stream that is set to neither bytes nor wide characters. The first
        // output fixes that choice, and the other kind then fails, so the echo must not settle it
        // for the host.
        if (std::freopen(console.c_str(), "w", stdout) == nullptr) return false;
        StartDiagnostics();
        WriteDiagnosticLine(L"first\n");
        std::wprintf(L"host\n");
        WriteDiagnosticLine(L"last\n");
        return true;
    })));
    EXPECT_THAT(Lines(ReadFile(console)),
                testing::ElementsAre(EndsWith("first"), "host", EndsWith("last")));
}

TEST(GenericException, DescribesItselfWithinTheBuffer) {
    wchar_t text[40] = {};
    unsigned help = 9;
    EXPECT_TRUE(Vesk::CGenericException(L"Disk full", L"saving").GetErrorMessage(text, 40, &help));
    EXPECT_STREQ(text, L"Disk full (saving).");
    EXPECT_EQ(help, 0);
    // Without a second text the brackets are left out too.
    Vesk::CGenericException(L"Disk full").GetErrorMessage(text, 40);
    EXPECT_STREQ(text, L"Disk full.");
    // Five characters leave room for four and the terminator, so the message is cut and still ends
    // properly.
    Vesk::CGenericException(L"Disk full").GetErrorMessage(text, 5);
    EXPECT_STREQ(text, L"Disk");
}

TEST(JoinStrings, DropsEveryTrailingSeparator) {
    // Joined, the texts give ",a,,b,,". Both commas at the end go, including the one that belonged
    // to "b,", while those at the start and in the middle stay.
    EXPECT_EQ(JoinStrings({L"", L"a", L"", L"b,", L""}, L','), L",a,,b");
}

}  // namespace
}  // namespace Korva::Testing
