#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kvutil/environment.h"
#include "tests/support/TestSupport.h"

// Much of this module's state lasts as long as the process, so each case has a process of its own;
// see OneProcessPerCase.cpp.
namespace Korva::Testing {

namespace fs = std::filesystem;

/// An account that is neither the superuser's nor, presumably, anyone else's.
inline constexpr uid_t kOtherUser = 54321;

inline fs::path Native(const CString& path) {
    return Platform::ToNativePath(path);
}

inline CString Wide(const fs::path& path) {
    return Platform::FromNativePath(path);
}

inline fs::path UserSettingsFile() {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "korva/HKEY_CURRENT_USER.json";
}

inline bool Store(HKEY root, const CString& key, const CString& name, const CString& text) {
    return WriteRegistryString(Platform::CreateKey(root, key).get(), name, text);
}

inline bool Store(HKEY root, const CString& key, const CString& name, int number) {
    return WriteRegistryDword(Platform::CreateKey(root, key).get(), name, number);
}

inline std::optional<std::uint32_t> StoredNumber(const CString& key, const CString& name) {
    std::uint32_t number = 0;
    const Platform::UniqueKey opened = Platform::OpenKey(HKEY_CURRENT_USER, key);
    return ReadRegistryDword(opened.get(), name, number) ? std::optional(number) : std::nullopt;
}

inline std::optional<CString> StoredText(const CString& key, const CString& name) {
    CString text;
    return ReadRegistryValue(HKEY_CURRENT_USER, key, name, text) ? std::optional(text)
                                                                 : std::nullopt;
}

/// Copies a module to a place in the scratch folder and loads it from there.
inline Platform::SharedLibrary InstallModule(const fs::path& module, const fs::path& place) {
    WriteFile(ScratchFolder() / place, ReadFile(module));
    return Platform::SharedLibrary(Wide(ScratchFolder() / place));
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// A support log in UTF-8, without its byte-order mark.
inline std::string ReadSupportLog(const CString& path) {
    const std::string bytes = ReadFile(Native(path));
    EXPECT_THAT(bytes, testing::StartsWith("\xFF\xFE"));
    std::wstring text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<wchar_t>(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
    }
    return Platform::ToUtf8(text);
}

/// All that lies beneath a folder, sorted. Links are not followed.
inline std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder));
    }
    std::ranges::sort(names);
    return names;
}

struct Output {
    std::string console;
    std::string errors;
};

inline Output OutputOf(const std::function<void()>& work) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    work();
    return {testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

/// A second process, which runs `work` and succeeds if that gives true.
inline pid_t StartProcess(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    return child;
}

/// Makes this process's parent its debugger.
inline bool BeTraced() {
    return ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0;
}

inline bool Succeeds(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace Korva::Testing
