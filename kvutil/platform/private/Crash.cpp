/*
 * Catches fatal signals, lets a filter report them on the thread that crashed, and writes a text
 * dump without the heap. `InstallCrashFilter` routes the signals to `OnFatalSignal`, which admits
 * one thread, starts a time limit, calls the filter and then dies of the signal. The filter can
 * pass its `CrashContext` on to `CrashDumpFile::Write` and `CallPreviousCrashHandler`.
 * `g_crashedThread` and `g_walkEscape` link the handler to `WalkStack`: a second fault on the same
 * thread jumps back into the walk if one is running, and otherwise ends the process.
 */
#include "kvutil/platform/private/Crash.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <csetjmp>
#include <csignal>
#include <cstdint>

#include <execinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include "kvutil/platform/private/Folder.h"
#include "kvutil/platform/private/StackTrace.h"

namespace Korva::Platform {

// Lives on the stack of `OnFatalSignal`, and its pointers are the handler's own arguments, so a
// filter must not keep it.
struct CrashContext {
    std::size_t kind;  ///< index into `kFatalSignals`
    siginfo_t* info;
    ucontext_t* thread;
};

namespace {

struct FatalSignal {
    int number;
    std::string_view name;
};

// `CrashContext::kind` and `g_previous` use the positions in this table, so SIGFPE is 3 in all
// three places.
constexpr FatalSignal kFatalSignals[] = {{SIGSEGV, "SIGSEGV"},
                                         {SIGBUS, "SIGBUS"},
                                         {SIGILL, "SIGILL"},
                                         {SIGFPE, "SIGFPE"},
                                         {SIGABRT, "SIGABRT"}};

constexpr std::size_t kHandlerStackSize = 256 << 10;
// Limits the filter, and also how long another crashing thread waits for it.
constexpr unsigned kFilterSeconds = 20;

using Frames = std::array<void*, 128>;

// Null while no filter is installed; `InstallCrashFilter` and `RemoveCrashFilter` tell from the
// old value whether the handlers need changing.
constinit std::atomic<CrashFilter> g_filter = nullptr;
// The first thread to crash; 0 until then, and not reset, because a crash ends the process.
constinit std::atomic<pid_t> g_crashedThread = 0;
// Set while `WalkStack` is ready to be jumped back into, and null otherwise.
constinit std::atomic<sigjmp_buf*> g_walkEscape = nullptr;
constinit struct sigaction g_previous[std::size(kFatalSignals)] = {};

// The default action has to be in place before the raise, or the signal would come back to
// `OnFatalSignal`.
void DieOf(int number) {
    std::signal(number, SIG_DFL);
    std::raise(number);
}

/// Ends the process if the filter hangs.
void StartWatchdog() {
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    // The crashed thread may have blocked SIGALRM, and the host may handle or ignore it. With both
    // undone, the alarm ends the process.
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    std::signal(SIGALRM, SIG_DFL);
    alarm(kFilterSeconds);
}

void OnFatalSignal(int number, siginfo_t* info, void* thread) {
    if (g_crashedThread == gettid()) {  // the filter has crashed in its turn
        // Taking the pointer out as it is read means that one walk is escaped once; a further
        // fault finds null and dies.
        if (sigjmp_buf* escape = g_walkEscape.exchange(nullptr)) siglongjmp(*escape, 1);
        DieOf(number);
    }
    // The exchange succeeds for one thread, even when several crash at the same moment.
    if (pid_t none = 0; !g_crashedThread.compare_exchange_strong(none, gettid())) {
        sleep(kFilterSeconds);  // another thread's crash is being reported, and ends the process
        DieOf(number);
    }

    StartWatchdog();
    const auto kind =
        std::ranges::find(kFatalSignals, number, &FatalSignal::number) - kFatalSignals;
    const CrashContext crash{static_cast<std::size_t>(kind), info,
                             static_cast<ucontext_t*>(thread)};
    // Read once into a local, since another thread may set `g_filter` to null between the test and
    // the call.
    if (const CrashFilter filter = g_filter) filter(&crash);
    DieOf(number);
}

/// The stack is never freed, because the thread may outlive the library.
void ProvideHandlerStack() {
    stack_t stack{};
    // A thread has one alternate stack, so one that is already large enough, perhaps the host's,
    // is kept.
    if (sigaltstack(nullptr, &stack) != 0 || stack.ss_size >= kHandlerStackSize) return;

    stack.ss_sp = mmap(nullptr, kHandlerStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    stack.ss_size = kHandlerStackSize;
    stack.ss_flags = 0;
    if (stack.ss_sp != MAP_FAILED) sigaltstack(&stack, nullptr);
}

/// Fills `frames` from the front. A damaged stack can crash the walk, which then just ends.
void WalkStack(Frames& frames, gregset_t& registers, bool calledBadAddress) {
    sigjmp_buf escape;
    // Gives 0 at first and 1 when `OnFatalSignal` jumps back here, which skips the walk. The
    // second argument has the signal mask saved and restored as well.
    if (sigsetjmp(escape, 1) == 0) {
        g_walkEscape = &escape;
        // The call pushed its return address, which is now on top of the stack. One less lies
        // within the call instruction: 0x401005 becomes 0x401004. Adding 8 to the stack pointer
        // undoes the push. The read itself can fault, so it comes after `g_walkEscape` is set.
        if (calledBadAddress) {
            // There is no code to unwind, so go back to the call.
            registers[REG_RIP] = *reinterpret_cast<const greg_t*>(registers[REG_RSP]) - 1;
            registers[REG_RSP] += sizeof(greg_t);
        }
        backtrace(frames.data(), static_cast<int>(frames.size()));
    }
    g_walkEscape = nullptr;
}

/// Writes text without the heap, and remembers whether all of it was written.
class DumpWriter {
public:
    explicit DumpWriter(Descriptor file) : m_file(std::move(file)) {}

    DumpWriter& Text(std::string_view text) {
        m_good = m_good && m_file.Write(text);
        return *this;
    }
    DumpWriter& Number(std::uintptr_t number, int base = 10) {
        // The largest 64-bit number has 20 decimal digits, so no number overflows this; base 16
        // needs 16.
        std::array<char, 20> digits{};
        return Text(
            {digits.begin(), std::to_chars(digits.begin(), digits.end(), number, base).ptr});
    }
    DumpWriter& Address(std::uintptr_t address) { return Text("0x").Number(address, 16); }

    // Closes first, so that the file is closed even after a failed write. A file that never opened
    // has already failed in `Text`.
    bool Finish() { return m_file.Close() && m_good; }

private:
    Descriptor m_file;
    bool m_good = true;
};

bool IsFault(const CrashContext& crash) {
    return crash.info->si_code > 0;  // as against a signal that was sent
}

void WriteSignal(DumpWriter& out, const CrashContext& crash) {
    const FatalSignal& signal = kFatalSignals[crash.kind];
    out.Text("Signal: ").Text(signal.name).Text(" (").Number(signal.number).Text(")\n");
    // `si_addr` shares its memory with the sender's details, so it is an address for a fault
    // alone.
    if (IsFault(crash)) {
        out.Text("Address: ").Address(reinterpret_cast<std::uintptr_t>(crash.info->si_addr));
        out.Text("\n");
    }
    out.Text("Process: ").Number(getpid()).Text("\nThread: ").Number(gettid()).Text("\n");
}

void WriteStack(DumpWriter& out, const CrashContext& crash) {
    gregset_t& registers = crash.thread->uc_mcontext.gregs;
    const greg_t instruction = registers[REG_RIP];
    const greg_t stackTop = registers[REG_RSP];
    // When the address that faulted is the instruction pointer itself, fetching the code failed,
    // as after a call through a null function pointer, where both are 0.
    const bool calledBadAddress = crash.info->si_signo == SIGSEGV && IsFault(crash) &&
                                  crash.info->si_addr == reinterpret_cast<void*>(instruction);
    Frames frames{};
    WalkStack(frames, registers, calledBadAddress);
    void* const innermost = reinterpret_cast<void*>(registers[REG_RIP]);
    // `registers` refers to the thread's real context, which `WalkStack` may have changed. The old
    // values go back in for whoever reads the context next, such as the previous handler.
    registers[REG_RIP] = instruction;
    registers[REG_RSP] = stackTop;

    // The frames before the innermost of the crash are the handler's own.
    auto frame = std::ranges::find(frames, innermost);
    // The walk did not get as far as the crash. The crash's own address is still listed, and the
    // zeros after it end the loop.
    if (frame == frames.end()) {
        frames = {innermost};
        frame = frames.begin();
    }
    out.Text("\nStack:\n");
    for (; frame != frames.end() && *frame != nullptr; ++frame) {
        // A return address is the instruction after the call, which may already belong to the next
        // function, so the byte before it is looked up. The address is printed unchanged.
        const bool isReturnAddress = *frame != innermost;
        const CodeLocation code(static_cast<const char*>(*frame) - (isReturnAddress ? 1 : 0));
        out.Address(reinterpret_cast<std::uintptr_t>(*frame)).Text(" ").Text(code.Module());
        out.Text("+").Address(code.Offset()).Text(": ").Text(code.Function()).Text("\n");
    }
}

void WriteModuleMap(DumpWriter& out) {
    out.Text("\nModules:\n");
    const Descriptor map = OpenRegularFile("/proc/self/maps");
    std::array<char, 4096> buffer{};
    // If the map could not be opened, the read fails on -1 and the list stays empty.
    for (ssize_t count = 0; (count = read(map.Number(), buffer.data(), buffer.size())) > 0;) {
        out.Text({buffer.data(), static_cast<std::size_t>(count)});
    }
}

}  // namespace

void InstallCrashFilter(CrashFilter filter) {
    // Comes before the early return because the alternate stack belongs to the calling thread: a
    // later call still provides one for its own thread.
    ProvideHandlerStack();
    // Later calls just swap the filter. Installing again would store `OnFatalSignal` in
    // `g_previous` as if it were the host's handler.
    if (g_filter.exchange(filter) != nullptr) return;

    void* frame = nullptr;
    backtrace(&frame, 1);  // the first call loads the unwinder, which a handler could not

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK lets the handler run after a stack overflow. SA_NODEFER leaves the signal
    // unblocked, without which a fault inside the filter could not reach `OnFatalSignal` and end
    // the walk.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        sigaction(kFatalSignals[i].number, &action, &g_previous[i]);
    }
}

void RemoveCrashFilter() {
    if (g_filter.exchange(nullptr) == nullptr) return;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        sigaction(kFatalSignals[i].number, &g_previous[i], nullptr);
    }
}

void CallPreviousCrashHandler(const CrashContext& crash) {
    const struct sigaction& previous = g_previous[crash.kind];
    // Both kinds of handler share one field, so this test serves for either; which kind it is
    // shows in SA_SIGINFO.
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) return;

    alarm(0);  // the host's handler takes as long as it likes
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(crash.info->si_signo, crash.info, crash.thread);
    } else {
        previous.sa_handler(crash.info->si_signo);
    }
}

CrashDumpFile::CrashDumpFile(const std::filesystem::path& path)
    : m_folder(path.parent_path()), m_name(path.filename()) {}

bool CrashDumpFile::Write(const CrashContext& crash) const {
    // The result is ignored, since `mkdir` also fails when the folder is already there.
    mkdir(m_folder.c_str(), ACCESSPERMS);
    DumpWriter out(
        Folder::OpenUnlessLink(m_folder.c_str()).OpenOwnFile(m_name.c_str(), WriteMode::Overwrite));
    WriteSignal(out, crash);
    WriteStack(out, crash);
    WriteModuleMap(out);
    return out.Finish();
}

}  // namespace Korva::Platform
