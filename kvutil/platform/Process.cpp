#include "kvutil/platform/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

constexpr wchar_t kDesktopOpener[] = L"xdg-open";

/// Texts as the system takes them: UTF-8, behind an array of pointers that ends with null.
class TextArray {
public:
    explicit TextArray(const std::vector<CString>& texts) {
        m_texts.reserve(texts.size());
        for (const CString& text : texts) {
            m_pointers.push_back(m_texts.emplace_back(ToUtf8(text)).data());
        }
        m_pointers.push_back(nullptr);
    }
    TextArray(const TextArray&) = delete;
    TextArray& operator=(const TextArray&) = delete;

    char* const* Get() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

CString AbsolutePath(std::wstring_view path) {
    std::error_code ignored;
    return FromNativePath(std::filesystem::absolute(ToNativePath(path), ignored));
}

std::vector<CString> ArgumentVector(std::wstring_view program, std::vector<CString> arguments) {
    const bool isPath = std::ranges::any_of(program, IsPathSeparator);
    arguments.insert(arguments.begin(), isPath ? AbsolutePath(program) : CString(program));
    return arguments;
}

std::error_code ErrorOf(int number) {
    return {number, std::generic_category()};
}

void WaitFor(pid_t process) {
    TEMP_FAILURE_RETRY(waitpid(process, nullptr, 0));
}

bool StartsWithScheme(std::wstring_view address) {
    const auto end = std::ranges::find_if_not(address, [](wchar_t c) {
        return IsLetter(c) || IsDigit(c) || c == L'+' || c == L'-' || c == L'.';
    });
    // A single letter before the colon is a drive.
    return end != address.end() && *end == L':' && end - address.begin() > 1 &&
           IsLetter(address.front());
}

}  // namespace

class Command::Spawner {
public:
    Spawner(const std::vector<CString>& arguments, const ProcessOptions& options)
        : m_arguments(arguments) {
        if (options.environment) m_environment.emplace(*options.environment);
        const std::filesystem::path folder = ToNativePath(options.folder);

        posix_spawn_file_actions_init(&m_actions);
        m_setUpError = posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
        if (m_setUpError == 0 && !folder.empty()) {
            m_setUpError = posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str());
        }

        // Signals that the caller blocks or ignores would otherwise stay so in the new program.
        sigset_t signals;
        posix_spawnattr_init(&m_attributes);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    ~Spawner() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    /// Gives 0 or an `errno` value.
    int Spawn(pid_t& process) const {
        if (m_setUpError != 0) return m_setUpError;
        return posix_spawnp(&process, m_arguments.Get()[0], &m_actions, &m_attributes,
                            m_arguments.Get(), m_environment ? m_environment->Get() : environ);
    }

private:
    TextArray m_arguments;
    std::optional<TextArray> m_environment;
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attributes{};
    int m_setUpError = 0;
};

Command::Command(std::wstring_view program, const std::vector<CString>& arguments,
                 const ProcessOptions& options)
    : m_spawner(std::make_unique<Spawner>(ArgumentVector(program, arguments), options)) {}

Command::~Command() = default;

std::error_code Command::Start() const {
    // A go-between starts the program, reports and ends, so that the system adopts the program and
    // the host is left with no child to collect.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return ErrorOf(errno);

    const pid_t goBetween = _Fork();
    int error = goBetween < 0 ? errno : ECHILD;
    if (goBetween == 0) {
        pid_t process = 0;
        error = m_spawner->Spawn(process);
        TEMP_FAILURE_RETRY(write(report[1], &error, sizeof error));
        _exit(0);
    }

    close(report[1]);
    if (goBetween > 0) {
        TEMP_FAILURE_RETRY(read(report[0], &error, sizeof error));
        WaitFor(goBetween);
    }
    close(report[0]);
    return ErrorOf(error);
}

std::error_code Command::Run() const {
    pid_t process = 0;
    const int error = m_spawner->Spawn(process);
    if (error == 0) WaitFor(process);
    return ErrorOf(error);
}

std::vector<CString> SplitArguments(std::wstring_view text) {
    std::vector<CString> arguments;
    bool inArgument = false;
    bool inQuotes = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsSpace(text[at]) && !inQuotes) {
            inArgument = false;
            continue;
        }
        if (!std::exchange(inArgument, true)) arguments.emplace_back();

        if (text[at] != L'"') {
            arguments.back() += text[at];
        } else if (inQuotes && text.substr(at + 1).starts_with(L'"')) {
            arguments.back() += text[++at];
        } else {
            inQuotes = !inQuotes;
        }
    }
    return arguments;
}

bool OpenDocument(std::wstring_view path) {
    std::error_code ignored;
    if (!std::filesystem::exists(ToNativePath(path), ignored)) return false;
    // An absolute path cannot be taken for an option or a link.
    return !Command(kDesktopOpener, {AbsolutePath(path)}).Start();
}

bool OpenLink(std::wstring_view address) {
    return StartsWithScheme(address) && !Command(kDesktopOpener, {CString(address)}).Start();
}

}  // namespace Korva::Platform
