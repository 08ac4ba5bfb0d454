#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"

inline void PrintTo(const CString& text, std::ostream* out) {
    *out << '"' << Korva::Platform::ToUtf8(text) << '"';
}

inline void PrintTo(const CStringA& text, std::ostream* out) {
    *out << testing::PrintToString(text.str());
}

/// CTest runs each case as a process of its own, in the "C" locale and in UTC. Its home, its XDG
/// folders and its temporary folder lie in a new folder that is removed afterwards.
namespace Korva::Testing {

/// An empty folder for the running case's files.
std::filesystem::path ScratchFolder();

/// A path in the scratch folder, as the library takes it.
inline CString ScratchPath(std::wstring_view name) {
    return Platform::FromNativePath(ScratchFolder() / Platform::ToNativePath(name));
}

std::string ReadFile(const std::filesystem::path& path);

/// Creates the folders on the way.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

/// Sets an environment variable, or with null removes it, until the end of the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable();

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

/// Makes the user's locale German, with its decimal comma, until the end of the scope.
class GermanUser {
public:
    GermanUser();

private:
    ScopedVariable m_folder;
    ScopedVariable m_locale;
};

/// A German user whose host program has also called `setlocale(LC_ALL, "")`.
class GermanProcess {
public:
    GermanProcess();
    ~GermanProcess();

private:
    GermanUser m_user;
};

}  // namespace Korva::Testing
