// The two sides share one file in memory, the program's standard input. It holds the request, and
// the program appends a mark as it starts and then its answer, followed by the answer's length.
// Unlike a pipe, that cannot fill up, raise SIGPIPE or be kept open by a child of the host's.

#include "meshkit/platform/Isolation.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Korva::MeshKit::Platform {
namespace {

constexpr std::string_view kStartMark = "started";

/// `error` is an `errno` value, or 0 for none.
void Check(int error, const std::string& action) {
    if (error != 0) throw std::system_error(error, std::generic_category(), "cannot " + action);
}

/// An open file that is closed with this object.
class SharedFile {
public:
    explicit SharedFile(int descriptor) : m_descriptor(descriptor) {
        if (descriptor < 0) Check(errno, "open a file for meshing");
    }
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    ~SharedFile() { close(m_descriptor); }

    int Descriptor() const { return m_descriptor; }

    void Append(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t count = write(m_descriptor, bytes.data(), bytes.size());
            if (count < 0 && errno != EINTR) Check(errno, "write a file for meshing");
            if (count > 0) bytes.remove_prefix(static_cast<std::size_t>(count));
        }
    }

    std::string ReadFrom(std::size_t offset) const {
        std::string bytes;
        std::array<char, 16384> buffer;
        for (;;) {
            const ssize_t count = pread(m_descriptor, buffer.data(), buffer.size(),
                                        static_cast<off_t>(offset + bytes.size()));
            if (count == 0) return bytes;
            if (count < 0 && errno != EINTR) Check(errno, "read a file for meshing");
            if (count > 0) bytes.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }

private:
    int m_descriptor;
};

/// Starts a program that has none of the host's files and takes none of its signals.
class Launcher {
public:
    Launcher() {
        posix_spawn_file_actions_init(&m_files);
        posix_spawnattr_init(&m_attributes);
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;
    ~Launcher() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_files);
    }

    pid_t Start(std::string program, std::string argument, const SharedFile& input) {
        const auto check = [&](int error) { Check(error, "start " + program); };
        check(posix_spawn_file_actions_adddup2(&m_files, input.Descriptor(), STDIN_FILENO));
        for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
            check(posix_spawn_file_actions_addopen(&m_files, stream, "/dev/null", O_WRONLY, 0));
        }
        check(posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1));

        // A host may carry on after Ctrl-C, which goes to its children too.
        sigset_t blocked;
        sigfillset(&blocked);
        check(posix_spawnattr_setsigmask(&m_attributes, &blocked));
        check(posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK));

        pid_t id = 0;
        char* const arguments[] = {program.data(), argument.data(), nullptr};
        check(posix_spawn(&id, program.c_str(), &m_files, &m_attributes, arguments, environ));
        return id;
    }

private:
    posix_spawn_file_actions_t m_files;
    posix_spawnattr_t m_attributes;
};

/// Nothing unless the length at the end shows that all of it was written.
std::optional<std::string> WholeAnswer(std::string_view bytes) {
    std::size_t size = 0;
    if (bytes.size() < sizeof size) return std::nullopt;
    std::memcpy(&size, bytes.data() + bytes.size() - sizeof size, sizeof size);
    if (size != bytes.size() - sizeof size) return std::nullopt;
    return std::string(bytes.substr(0, size));
}

}  // namespace

std::filesystem::path LibraryFolder() {
    // The loader noted it as an absolute path, so the host may have changed its folder since.
    Dl_info symbol{};
    void* library = nullptr;
    std::array<char, PATH_MAX> folder{};
    if (dladdr1(kStartMark.data(), &symbol, &library, RTLD_DL_LINKMAP) == 0 ||
        dlinfo(library, RTLD_DI_ORIGIN, folder.data()) != 0) {
        Check(ENOENT, "find the folder of the meshing library");
    }
    return folder.data();
}

std::optional<std::string> RunIsolated(const std::filesystem::path& program,
                                       std::string_view request,
                                       std::chrono::seconds processorTime) {
    const SharedFile file(memfd_create("meshing", MFD_CLOEXEC));
    file.Append(request);
    const pid_t id = Launcher().Start(program, std::to_string(processorTime.count()), file);
    // Where the host ignores or collects its children this fails, but only once ours has ended.
    while (waitpid(id, nullptr, 0) < 0 && errno == EINTR) {
    }

    const std::string reply = file.ReadFrom(request.size());
    if (!reply.starts_with(kStartMark)) Check(ENOEXEC, "start " + program.string());
    return WholeAnswer(std::string_view(reply).substr(kStartMark.size()));
}

void ServeRequest(int argc, char** argv, const std::function<std::string(std::string_view)>& work) {
    if (argc != 2) {
        std::fputs("This program is started by the meshing library.\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // The limit also ends work that has outlived its host. It cannot be set if the host's is lower.
    const rlim_t seconds = std::strtoul(argv[1], nullptr, 10);
    const rlimit limit{seconds, seconds};
    setrlimit(RLIMIT_CPU, &limit);
    prctl(PR_SET_DUMPABLE, 0);  // a crash leaves no core file

    try {
        const SharedFile file(STDIN_FILENO);
        const std::string request = file.ReadFrom(0);
        file.Append(kStartMark);
        const std::string answer = work(request);
        const std::size_t size = answer.size();
        file.Append(answer);
        file.Append({reinterpret_cast<const char*>(&size), sizeof size});
    } catch (...) {
        std::_Exit(EXIT_FAILURE);
    }
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace Korva::MeshKit::Platform
