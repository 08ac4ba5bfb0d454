#pragma once

#include <cstddef>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Registry.h"

namespace Korva {

/// Where the host's data files are: for each, a default, a location of the user's own, and a switch
/// between the two. The user's choices are kept in the registry under the application's name, so
/// start the library first.
///
/// What has been read or set once is remembered until the library is unloaded, and changes made by
/// other processes are then not seen. Nothing is locked. A key type that is not one of the seven
/// throws `std::out_of_range`.
class KVUTIL_API CRegPaths {
public:
    /// The settings, each with its default.
    enum EKeyType : int {
        SECTION_DATABASE,      ///< "sectlib.mdb" in the library's folder
        MAPPINGS_DATABASE,     ///< "mappings.db3" there
        UNUSED_KEY,            ///< the library's folder
        TEMPORARY_FILES,       ///< the temporary folder
        SECTION_DATABASE_DB3,  ///< "sectlib.db3" in the library's folder
        DECKING_DATABASE_DB3,  ///< "decking.db3" there
        SELVARON_URL,          ///< the address of the web database
    };

    /// The default path or the user's, as the switch says. The file need not exist.
    static CString GetPath(EKeyType type);

    /// Throws `std::runtime_error` for `TEMPORARY_FILES` when no temporary folder can be written.
    static CString GetDefaultPath(EKeyType type);

    /// The default path if the user has stored none.
    static CString GetUserPath(EKeyType type);

    /// True if the user has stored no choice.
    static bool GetUseDefault(EKeyType type);

    /// These store the value and give true, or give false when the registry cannot be written;
    /// this process then still goes by the new value. A value that the registry still holds is not
    /// written again, but one that another process has changed or removed since is. A default,
    /// shown because nothing is stored, is stored when it is set: it stays the user's choice when
    /// the default changes.
    static bool SetUserPath(EKeyType type, const CString& path);
    static bool SetUseDefault(EKeyType type, bool useDefault);

private:
    static constexpr std::size_t kKeyTypes = 7;

    /// What the cache holds of a setting.
    enum class Cached : signed char {
        Unread,
        NotStored,  ///< the default, with nothing stored, or a value that could not be written
        Stored,     ///< what the registry held or was given
    };

    static std::size_t Index(EKeyType type);
    static CString KeyPath(std::size_t index);

    static const HKEY m_csKeys[kKeyTypes];
    static const CString m_csTitles[kKeyTypes];
    static const CString m_csDefaultFileNames[kKeyTypes];
    static CString m_csUserPaths[kKeyTypes];
    static Cached m_userPathStates[kKeyTypes];
    static int m_nUseDefaults[kKeyTypes];
    static Cached m_useDefaultStates[kKeyTypes];
};

}  // namespace Korva
