#pragma once

#include <string>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Sets `files` to the paths of a folder's files and sub-folders, in the system's order; to none if
/// it does not exist. Throws `std::filesystem::filesystem_error` if it cannot be listed.
KVUTIL_API void FilesInFolder(const std::string& folder, std::vector<std::string>& files);

/// The same, keeping the entries whose whole path matches an ECMAScript regular expression.
KVUTIL_API void FilesInFolder(const std::string& folder, const std::string& pattern,
                              std::vector<std::string>& files);

}  // namespace Korva

/// A list of files with certain extensions, gathered from paths of files and folders.
class KVUTIL_API CSearchList {
public:
    /// Accepts more extensions, given without their dot, and adds what `search` names: paths
    /// separated by ';' (none if it starts with one). Case is ignored in extensions.
    ///
    /// A folder gives its entries for each extension in turn. A sub-folder is searched only if its
    /// own name has an accepted extension. Any other path is added if it has one, whether or not it
    /// exists. Each file is listed once, however many calls or extensions lead to it ("y.tar.gz"
    /// with "gz" and "tar.gz"). Always true.
    bool AssembleList(const CString& search, const std::vector<CString>& extensions);
    bool AssembleList(const CString& search, const CString& extension);

    int NumFile() const { return static_cast<int>(m_files.size()); }

    /// Counted from 0. Throws `std::out_of_range` outside the list.
    CString File(int index) const { return m_files.at(static_cast<std::size_t>(index)); }

private:
    bool IsAccepted(const CString& path) const;
    std::vector<CString> AcceptedEntries(CString folder) const;

    std::vector<CString> m_extensions;
    std::vector<CString> m_files;
};
