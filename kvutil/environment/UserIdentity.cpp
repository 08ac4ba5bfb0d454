#include "kvutil/environment/UserIdentity.h"

#include <string>
#include <utility>

#include "kvutil/environment/private/DisplayName.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/private/System.h"

namespace Korva {
namespace {

constexpr int kMaxUserName = 256;
constexpr int kMaxComputerName = 15;

}  // namespace

CString GetUserNameW() {
    return Platform::LoginName().Left(kMaxUserName);
}

CString GetComputerNameW() {
    return Platform::HostName().Left(kMaxComputerName);
}

CString GetUser(bool initials) {
    return DisplayName(GetUserNameW(), initials);
}

CString DisplayName(const CString& login, bool initials) {
    std::wstring name;
    bool startsWord = true;
    for (const wchar_t c : login) {
        if (std::exchange(startsWord, false)) {
            name += Platform::ToUpper(c);
        } else {
            startsWord = c == L' ' || c == L'.' || c == L'-';
            name += c == L'.' ? L' ' : Platform::ToLower(c);
        }
    }
    if (initials)
        std::erase_if(name, [](wchar_t c) { return c != L'-' && c == Platform::ToLower(c); });
    return name;
}

}  // namespace Korva
