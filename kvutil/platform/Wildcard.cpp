/*
 * Matches names against patterns and lists the folder entries that fit one. `FindFiles` cuts its
 * pattern after the last slash or backslash, lists the folder part and passes the names it meets
 * to `MatchesWildcard`. That tries `Fits` on the whole pattern, then once more without a final
 * ".*".
 */
#include "kvutil/platform/Wildcard.h"

#include <filesystem>
#include <system_error>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Path.h"

namespace Korva::Platform {
namespace {

constexpr std::wstring_view kAnyExtension = L".*";

/// On a mismatch only the latest star takes one more character, so the work is at most quadratic.
bool Fits(std::wstring_view name, std::wstring_view pattern) {
    std::size_t inName = 0;
    std::size_t inPattern = 0;
    std::size_t afterStar = pattern.npos;
    std::size_t takenByStar = 0;
    while (inName < name.size()) {
        const bool more = inPattern < pattern.size();
        if (more && pattern[inPattern] == L'*') {
            afterStar = ++inPattern;
            takenByStar = inName;
        } else if (more && (pattern[inPattern] == L'?' ||
                            ToLower(pattern[inPattern]) == ToLower(name[inName]))) {
            ++inPattern;
            ++inName;
        } else if (afterStar != pattern.npos) {
            // Example: with "*ab" and "aab" the star first takes nothing, and 'b' fails against
            // the second 'a'. The star then takes one character, and "ab" fits the rest.
            inPattern = afterStar;
            inName = ++takenByStar;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may be nothing but stars.
    return pattern.find_first_not_of(L'*', inPattern) == pattern.npos;
}

}  // namespace

bool MatchesWildcard(std::wstring_view name, std::wstring_view pattern) {
    if (Fits(name, pattern)) return true;
    return pattern.ends_with(kAnyExtension) &&
           Fits(name, pattern.substr(0, pattern.size() - kAnyExtension.size()));
}

std::vector<CString> FindFiles(std::wstring_view pattern) {
    // Without a separator `npos + 1` wraps to 0: the folder part is empty, and "." below lists the
    // current folder.
    const std::size_t nameStart = pattern.find_last_of(L"/\\") + 1;
    const CString folder(pattern.substr(0, nameStart));

    std::vector<CString> found;
    std::error_code error;
    std::filesystem::directory_iterator entry(ToNativePath(folder + L"."), error);
    for (; !error && entry != end(entry); entry.increment(error)) {
        const CString name = FromNativePath(entry->path().filename());
        if (MatchesWildcard(name, pattern.substr(nameStart))) found.push_back(folder + name);
    }
    return found;
}

}  // namespace Korva::Platform
