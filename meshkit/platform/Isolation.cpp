#include "meshkit/platform/Isolation.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Korva::MeshKit::Platform {
namespace {

using Work = std::function<std::string()>;

constexpr int kPollMilliseconds = 100;

// With an allocator other than the C library's, such as a sanitizer's, a copy can inherit a lock
// that another thread held, and sleep or spin on it for ever. That is chance, so a copy that stays
// idle is made again, with twice the patience, and one that runs out of time gets a second try.
constexpr int kFirstIdlePolls = 4;
constexpr int kMostIdlePolls = 512;
constexpr int kMostOverruns = 2;

enum class Outcome { Done, Died, Idle, Overrun };

/// The child's only open file, just above the standard streams.
constexpr int kResultFile = 3;

void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(kResultFile, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return;
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

/// Sends the length of the work's result and then its bytes.
[[noreturn]] void RunChild(const Work& work, int pipe) {
    // None of the host's handlers may run here, and a crash leaves no core file.
    for (int number = 1; number < NSIG; ++number) {
        std::signal(number, SIG_DFL);
    }
    prctl(PR_SET_DUMPABLE, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(pipe, kResultFile);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        close(stream);
    }
    close_range(kResultFile + 1, ~0U, 0);

    try {
        const std::string result = work();
        const std::size_t size = result.size();
        WriteAll({reinterpret_cast<const char*>(&size), sizeof size});
        WriteAll(result);
    } catch (...) {
        _exit(1);
    }
    _exit(0);
}

/// A running copy of the process, which ends with this object.
class Child {
public:
    explicit Child(const Work& work) {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC) != 0) Fail(errno);
        m_id = fork();
        const int error = errno;
        if (m_id == 0) RunChild(work, ends[1]);
        close(ends[1]);
        m_pipe = ends[0];
        if (m_id < 0) {
            close(m_pipe);
            Fail(error);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    ~Child() {
        close(m_pipe);
        // The host may have collected it already, and its id is then no longer ours.
        if (waitpid(m_id, nullptr, WNOHANG) != 0) return;
        kill(m_id, SIGKILL);
        while (waitpid(m_id, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    Outcome Receive(std::string& result, std::chrono::seconds processorTime, int idleLimit) const {
        std::string bytes;
        std::chrono::nanoseconds used{};
        int idlePolls = 0;
        while (!IsWhole(bytes)) {
            pollfd request{m_pipe, POLLIN, 0};
            const int ready = poll(&request, 1, kPollMilliseconds);
            if (ready > 0) {
                if (!ReadMore(bytes)) return Outcome::Died;
                continue;
            }
            const auto before = std::exchange(used, ProcessorTime());
            if (ready == 0) idlePolls = used == before ? idlePolls + 1 : 0;
            if (idlePolls >= idleLimit) return Outcome::Idle;
            if (used > processorTime) return Outcome::Overrun;
        }
        result = bytes.substr(sizeof(std::size_t));
        return Outcome::Done;
    }

private:
    [[noreturn]] static void Fail(int error) {
        throw std::system_error(error, std::generic_category(), "cannot start a meshing process");
    }

    static bool IsWhole(const std::string& bytes) {
        std::size_t size = 0;
        if (bytes.size() < sizeof size) return false;
        std::memcpy(&size, bytes.data(), sizeof size);
        return bytes.size() - sizeof size == size;
    }

    /// False at the end of the pipe.
    bool ReadMore(std::string& bytes) const {
        std::array<char, 16384> buffer;
        const ssize_t count = read(m_pipe, buffer.data(), buffer.size());
        if (count > 0) bytes.append(buffer.data(), static_cast<std::size_t>(count));
        return count > 0 || (count < 0 && errno == EINTR);
    }

    /// The time since the start where the system does not tell.
    std::chrono::nanoseconds ProcessorTime() const {
        clockid_t clock{};
        timespec time{};
        if (clock_getcpuclockid(m_id, &clock) != 0 || clock_gettime(clock, &time) != 0) {
            return std::chrono::steady_clock::now() - m_start;
        }
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    }

    pid_t m_id = -1;
    int m_pipe = -1;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace

std::optional<std::string> RunIsolated(const Work& work, std::chrono::seconds processorTime) {
    int idleLimit = kFirstIdlePolls;
    int overruns = 0;
    while (idleLimit <= kMostIdlePolls && overruns < kMostOverruns) {
        std::string result;
        const Outcome outcome = Child(work).Receive(result, processorTime, idleLimit);
        if (outcome == Outcome::Done) return result;
        if (outcome == Outcome::Died) break;
        if (outcome == Outcome::Idle) idleLimit *= 2;
        if (outcome == Outcome::Overrun) ++overruns;
    }
    return std::nullopt;
}

}  // namespace Korva::MeshKit::Platform
