#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// What a host's information and update screens show and store. Nothing throws, and nothing is
/// locked. The addresses are settings of the library's build.
namespace KvWeb {

/// The maker's public web site, and the parent firm's internal one.
KVUTIL_API CString KorvaHomePage();
KVUTIL_API CString VeskHomePage();

/// Has the desktop start a mail to the maker's support address.
KVUTIL_API void EmailKorva(CString subject);

/// Whether to check for new versions, and how often: at first true and 7. The first call reads the
/// user's setting.
KVUTIL_API void GetKorvaVersionCheck(bool& check, int& interval);

/// Changes the setting and stores it. The interval is stored as 0 while the check is off.
KVUTIL_API void SetKorvaVersionCheck(bool check, int interval);

/// Reads the stored setting. If no interval is stored, turns the check on and stores the setting.
KVUTIL_API void ReadKorvaVersionCheck();
KVUTIL_API void WriteKorvaVersionCheck();

/// A line for a list of components: the product name of a file's version block, blanks, a tab and
/// its file version. Empty for a file without a block. A bare name is searched for like a library.
KVUTIL_API void GetDllVersion(CString file, CString& line, bool unused = false);

// The library does not contact the maker's version service, and so knows no published version:
// there is no current one, the program counts as unsupported, and the other answers are false.
KVUTIL_API CString CurrentApplicationVersion();
KVUTIL_API bool ProgramUnsupported();
KVUTIL_API bool ComponentsOutOfDate();
KVUTIL_API bool ProgramOutOfDate();
KVUTIL_API bool ComponentsSuperseded();
KVUTIL_API bool ProgramIsPatched();

}  // namespace KvWeb
