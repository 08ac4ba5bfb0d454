/*
 * Splits a command line into words and starts the first as a program with the rest as its
 * arguments. An unclosed leading quote or an empty word list fails before anything starts. Launch
 * errors go to the diagnostic trace, and the caller sees only true or false.
 */
#include "kvutil/environment/support/Launch.h"

#include <optional>
#include <system_error>
#include <vector>

#include "kvutil/environment/support/Prerelease.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Process.h"
#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/System.h"

using namespace Korva::Platform;

namespace {

std::optional<std::vector<CString>> EnvironmentEntries(const wchar_t* block) {
    if (block == nullptr) return std::nullopt;
    std::vector<CString> entries;
    // Each step skips one text and its NUL: "A=1", NUL, "B=2", NUL, NUL gives two entries, moving
    // 4 characters each time. A block that starts with NUL gives an empty list, which is not the
    // same as nullopt.
    for (; *block != 0; block += entries.back().GetLength() + 1) {
        entries.emplace_back(block);
    }
    return entries;
}

std::error_code Execute(const std::vector<CString>& words, const ProcessOptions& options,
                        bool wait) {
    if (words.empty()) return std::make_error_code(std::errc::invalid_argument);
    const Command command(words.front(), {words.begin() + 1, words.end()}, options);
    return wait ? command.Run() : command.Start();
}

}  // namespace

bool Vesk::Util::executeApplication(const wchar_t* commandLine, const wchar_t* startFolder,
                                    bool wait, bool /*hide*/, const wchar_t* environment) {
    const CString line = commandLine;
    if (line[0] == L'"' && line.Find(L'"', 1) < 0) return false;

    const ProcessOptions options{startFolder, EnvironmentEntries(environment)};
    const std::error_code error = Execute(SplitArguments(line), options, wait);
    if (error) {
        WriteDiagnosticTrace(
            L"last error = \"%s\"\n",
            FormatString(L"sExecString = \"%s\", sStartDir = \"%s\", Error = \"%s\"", line,
                         options.folder, ErrorText(error)));
    }
    return !error;
}

bool showExplorer(void* /*owner*/, const wchar_t* folder) {
    const CString path = folder;
    // The folder test comes first, so a plain file is never opened as a document.
    return IsFolder(ToNativePath(path)) && OpenDocument(path);
}
