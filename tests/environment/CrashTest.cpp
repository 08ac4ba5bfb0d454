/*
 * Crashes child processes on purpose and checks what the library leaves behind, then tests how
 * programs and folders are launched. `StartHost` runs inside the death-test statement, so its
 * limits, signal handler and library start-up affect the child alone. The parent afterwards reads
 * the dump from disk and matches the child's exit and error output. Programs started by the
 * library are replaced by recording ones, whose record holds the start folder followed by the
 * arguments.
 */
#include <csignal>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

#include "tests/environment/EnvironmentSupport.h"
#include "tests/support/Programs.h"

namespace Korva::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::KilledBySignal;
using Vesk::Util::executeApplication;

// Volatile, so that the compiler cannot see the faults coming.
volatile std::uintptr_t g_badAddress = 64;
volatile bool g_goDeeper = true;

[[gnu::noinline]] void WriteToBadAddress() {
    *reinterpret_cast<volatile int*>(g_badAddress) = 1;
}

// The store after the call keeps the compiler from making it a tail call, which would drop this
// frame from the stack that the dump has to show.
[[gnu::noinline]] void CallBadAddress() {
    reinterpret_cast<void (*)()>(g_badAddress)();
    g_goDeeper = false;
}

// The volatile test and the store after the call keep this a true recursion instead of a loop that
// uses no stack.
[[gnu::noinline]] void OverflowTheStack() {
    if (g_goDeeper) OverflowTheStack();
    g_goDeeper = false;
}

[[gnu::noinline]] void ThrowUncaught() {
    throw std::runtime_error("uncaught");
}

// An exception that leaves a thread's function calls `std::terminate`, which by default aborts,
// hence SIGABRT in the table below.
void ThrowOnAThread() {
    std::thread(ThrowUncaught).join();
}

/// The crashes happen in child processes, whose start-up module is "my app/Host.exe".
class Crash : public testing::Test {
protected:
    // The limits suppress core files and cap the stack at 2 MiB, so that overflow comes soon. The
    // host's handler must be in place before the library starts, since the library is expected to
    // pass the crash on to it.
    void StartHost(void (*ownHandler)(int) = SIG_DFL) const {
        const rlimit noCore{0, 0};
        const rlimit smallStack{2 << 20, 2 << 20};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_STACK, &smallStack);
        std::signal(SIGSEGV, ownHandler);
        InitialiseLibrary(L"Host", m_module.Handle(), true, false);
    }

    const Platform::SharedLibrary m_module = InstallModule(RELEASE_MODULE, "my app/Host.exe");
    const fs::path m_dump = Native(DiagnosticsFolder()) / "52.2.56.3_Host.dmp";
};

// After a stack overflow a handler can run only on a stack of its own, which the third case
// exercises. All cases write to the same path, so each dump must also replace the one before.
TEST_F(Crash, LeavesADumpThatNamesTheFunction) {
    const struct {
        void (*crash)();
        int signal;
        const char* dump;
    } cases[] = {
        {WriteToBadAddress, SIGSEGV,
         "^Signal: SIGSEGV.*Address: 0x40\n.*Stack:\n[^\n]*WriteToBadAddress.*TestBody"},
        {CallBadAddress, SIGSEGV, "Stack:\n[^\n]*CallBadAddress.*TestBody"},
        {OverflowTheStack, SIGSEGV, "Stack:\n[^\n]*OverflowTheStack"},
        {ThrowOnAThread, SIGABRT, "^Signal: SIGABRT.*ThrowUncaught"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            (StartHost(), c.crash()), KilledBySignal(c.signal),
            "Host\nAn error occurred in \"Host\"\nand a diagnostic file has been saved to\n"
            "\".*/52.2.56.3_Host.dmp\"\n\nWould you like to open the Korva diagnostic folder");
        EXPECT_THAT(ReadFile(m_dump), testing::ContainsRegex(c.dump));
        EXPECT_THAT(ReadFile(m_dump), testing::ContainsRegex("\nModules:\n.*libKvUtil"));
    }
}

TEST_F(Crash, StartsTheReporterThenTheHostsOwnHandler) {
    const RecordingProgram reporter("my app/SendMinidump.exe");
    // Exit code 42 can only come from the host's handler, and the empty pattern demands that no
    // message is printed when a reporter exists.
    EXPECT_EXIT((StartHost([](int) { _exit(42); }), WriteToBadAddress()),
                testing::ExitedWithCode(42), "^$");
    EXPECT_THAT(reporter.AwaitRecord(),
                ElementsAre(testing::_, ScratchFolder() / "my app/Host.exe"));
    EXPECT_TRUE(fs::exists(m_dump));
}

TEST_F(Crash, AReplacedFilterStaysInstalledUntilShutDown) {
    // The run without a dump has to come first, because the second leaves the file whose absence
    // is checked here.
    EXPECT_EXIT((StartHost(), CreateMiniDumper(), TerminateLibrary(), WriteToBadAddress()),
                KilledBySignal(SIGSEGV), "^$");
    EXPECT_FALSE(fs::exists(m_dump));
    EXPECT_EXIT((StartHost(), CreateMiniDumper(), WriteToBadAddress()), KilledBySignal(SIGSEGV),
                "An error");
    EXPECT_TRUE(fs::exists(m_dump));
}

TEST_F(Crash, NoDumpIsWrittenThroughALink) {
    WriteFile(ScratchFolder() / "victim", "precious");
    // The folder must exist before the link can be put in the dump's place. Opening the link for
    // writing would change the victim's contents.
    EnsureDiagnosticsFolder();
    fs::create_symlink(ScratchFolder() / "victim", m_dump);
    EXPECT_EXIT((StartHost(), WriteToBadAddress()), KilledBySignal(SIGSEGV), "^$");
    EXPECT_EQ(ReadFile(ScratchFolder() / "victim"), "precious");
}

TEST(DumpPath, SaysWhenTheVersionIsUnknown) {
    EXPECT_EQ(Vesk::CMiniDumper::DumpPath(L"" BARE_MODULE),
              DiagnosticsFolder() + L"UnknownVersion_libbare_module.dmp");
}

TEST(Launch, SplitsTheCommandLineWithoutAShell) {
    const RecordingProgram program("my tool");
    // Quotes group words and are removed, while `$HOME;*` must arrive untouched; a shell would
    // expand it and split it at the semicolon.
    const CString line = L'"' + ScratchPath(L"my tool") + L"\" -x \"a b\" $HOME;*";
    ASSERT_TRUE(executeApplication(line.GetString(), L"/usr"));
    EXPECT_THAT(program.AwaitRecord(), ElementsAre("/usr", "-x", "a b", "$HOME;*"));

    // The block holds strings that each end in a null, and the literal's own terminator supplies
    // the extra null that closes the list. The exact output shows that nothing else is inherited.
    const Output output =
        OutputOf([] { executeApplication(L"env", nullptr, true, true, L"A=1\0B=é\0"); });
    EXPECT_EQ(output.console, "A=1\nB=é\n");
}

TEST(Launch, SaysWhyAProgramDidNotStart) {
    // An unclosed quote, a blank line and null are each refused; the chain reaches the next call
    // only when the one before returned false.
    EXPECT_FALSE(executeApplication(L"\"true") || executeApplication(L" ") ||
                 executeApplication(nullptr));
    const KvUtil::CStartupController library(L"Host", Platform::ExecutableModule());
    StartDiagnostics();
    EXPECT_THAT(OutputOf([] { EXPECT_FALSE(executeApplication(L"/none x", L"/")); }).console,
                HasSubstr("last error = \"sExecString = \"/none x\", sStartDir = \"/\", "
                          "Error = \"No such file or directory\"\"\n"));
}

TEST(Launch, ShowsOnlyFolders) {
    const RecordingProgram desktop("xdg-open");
    // With the scratch folder first in the path, the recording `xdg-open` is found before an
    // installed one. It also serves as the plain file that must be refused.
    const ScopedVariable path("PATH", (ScratchFolder().string() + ":/usr/bin:/bin").c_str());
    EXPECT_FALSE(showExplorer(nullptr, ScratchPath(L"xdg-open").GetString()));
    EXPECT_TRUE(showExplorer(nullptr, L"/usr"));
    EXPECT_THAT(desktop.AwaitRecord(), ElementsAre(testing::_, "/usr"));
}

}  // namespace
}  // namespace Korva::Testing
