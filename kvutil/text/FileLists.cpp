/*
 * Lists the entries of one folder, or gathers files with accepted extensions from several paths.
 * AssembleList works through a queue that starts with the paths of the search text and grows by
 * the accepted entries of each folder it meets. Extensions and files stay in the object, so later
 * calls add to both.
 */
#include "kvutil/text/FileLists.h"

#include <algorithm>
#include <filesystem>
#include <queue>
#include <regex>
#include <set>
#include <utility>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Wildcard.h"
#include "kvutil/text/Splitting.h"

namespace fs = std::filesystem;
namespace Platform = Korva::Platform;

namespace {

struct SearchItem {
    CString path;
    std::size_t origin;  ///< which path of the search text led here
};

bool HasEnding(const CString& path, const CString& ending) {
    return Platform::EqualsNoCase(path.Right(ending.GetLength()), ending);
}

std::queue<SearchItem> ItemsOf(CString search) {
    std::queue<SearchItem> items;
    // The trim comes first, so blanks before the semicolon make no difference.
    if (search.Trim()[0] == L';') return items;
    for (const CString& path : Korva::SplitTokens(search, L";")) {
        // The queue size before the push numbers the search paths 0, 1, 2 and so on.
        items.push({path, items.size()});
    }
    return items;
}

/// A path as a key of the files listed, so that "d/a.txt" and "d//a.txt" are one file.
fs::path ListedKey(const CString& path) {
    // Works on the text of the path alone and follows no links, so a file reached through a link
    // keeps a key of its own.
    return Platform::ToNativePath(path).lexically_normal();
}

}  // namespace

void Korva::FilesInFolder(const std::string& folder, std::vector<std::string>& files) {
    const fs::path path = Platform::ToNativePath(folder);
    files.clear();
    // Without this test the iterator would throw for an absent folder.
    if (!fs::exists(path)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        files.push_back(entry.path().native());
    }
}

void Korva::FilesInFolder(const std::string& folder, const std::string& pattern,
                          std::vector<std::string>& files) {
    std::vector<std::string> entries;
    files.clear();
    FilesInFolder(folder, entries);
    const std::regex expression(pattern);
    for (std::string& path : entries) {
        // The pattern has to cover the folder part too: "a\.txt" does not match "d/a.txt", but
        // ".*\.txt" does.
        if (std::regex_match(path, expression)) files.push_back(std::move(path));
    }
}

bool CSearchList::AssembleList(const CString& search, const std::vector<CString>& extensions) {
    for (const CString& extension : extensions) {
        // "txt" becomes ".txt", so a name that merely ends in those letters is not accepted. A
        // single "." stays as it is.
        const CString ending = extension == L"." ? extension : L'.' + extension;
        if (!std::ranges::any_of(m_extensions, [&](const CString& known) {
                return Platform::EqualsNoCase(known, ending);
            })) {
            m_extensions.push_back(ending);
        }
    }
    // Starts with the files of earlier calls, so they are not added again.
    std::set<fs::path> listed;
    for (const CString& file : m_files) {
        listed.insert(ListedKey(file));
    }

    // Links may lead in a circle, so each path of the search enters a folder only once.
    std::set<std::pair<std::size_t, fs::path>> entered;
    // The item is popped only at the end of a round. Pushing to the queue meanwhile is allowed,
    // since the underlying deque keeps references to its elements valid.
    for (std::queue<SearchItem> items = ItemsOf(search); !items.empty(); items.pop()) {
        const SearchItem& item = items.front();
        const fs::path path = Platform::ToNativePath(item.path);
        // An error in the check counts as "not a folder", so an unreadable or absent path is
        // judged by its extension and does not throw.
        std::error_code ignored;
        if (!fs::is_directory(path, ignored)) {
            // The order matters: a path enters the set only once its extension is accepted, and
            // second is false for one already listed.
            if (IsAccepted(item.path) && listed.insert(ListedKey(item.path)).second) {
                m_files.push_back(item.path);
            }
        } else if (entered.emplace(item.origin, fs::canonical(path, ignored)).second) {
            // The entries have passed the extension test, so a sub-folder such as "old" is not
            // queued for "txt", whereas a folder named in the search text is entered whatever its
            // name.
            for (const CString& entry : AcceptedEntries(item.path)) {
                items.push({entry, item.origin});
            }
        }
    }
    return true;
}

bool CSearchList::AssembleList(const CString& search, const CString& extension) {
    return AssembleList(search, std::vector{extension});
}

bool CSearchList::IsAccepted(const CString& path) const {
    return std::ranges::any_of(m_extensions,
                               [&](const CString& ending) { return HasEnding(path, ending); });
}

std::vector<CString> CSearchList::AcceptedEntries(CString folder) const {
    // The folder must not be empty, since back() needs a character.
    if (!Platform::IsPathSeparator(folder.str().back())) folder += Platform::kPathSeparator;
    const std::vector<CString> entries = Platform::FindFiles(folder + L'*');

    std::vector<CString> accepted;
    // The outer loop sets the order: all entries for the first extension, then those for the next.
    // An entry that fits two comes twice, and AssembleList drops the repeat.
    for (const CString& extension : m_extensions) {
        for (const CString& entry : entries) {
            if (HasEnding(entry, extension)) accepted.push_back(entry);
        }
    }
    return accepted;
}
