#include "kvutil/environment/KvWeb.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "kvutil/environment/support/Registry.h"
#include "kvutil/environment/support/VersionBlockDynamic.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Process.h"
#include "kvutil/platform/Unicode.h"

namespace Platform = Korva::Platform;

namespace KvWeb {
namespace {

constexpr const wchar_t* kSettingsKey = L"Software\\Korva\\General Settings";
constexpr const wchar_t* kCheckValue = L"Version Check";
constexpr const wchar_t* kIntervalValue = L"Version Check Interval";

constexpr int kProductColumnWidth = 12;
constexpr int kBlanksPerCharacter = 2;  // in a proportional font a blank is half as wide

bool g_check = true;
int g_interval = 7;
bool g_settingsRead = false;

/// Any four bytes will do, whatever their type.
std::optional<std::uint32_t> ReadNumber(HKEY key, const wchar_t* name) {
    const auto value = Platform::QueryValue(key, name);
    return value ? value->Number() : std::nullopt;
}

CString PercentEncoded(const CString& text) {
    constexpr std::string_view kUnreservedMarks = "-._~";
    CString encoded;
    for (const char byte : Platform::ToUtf8(text)) {
        const bool isUnreserved = Platform::IsLetter(byte) || Platform::IsDigit(byte) ||
                                  kUnreservedMarks.find(byte) != std::string_view::npos;
        encoded.AppendFormat(isUnreserved ? L"%c" : L"%%%02X", static_cast<unsigned char>(byte));
    }
    return encoded;
}

}  // namespace

CString KorvaHomePage() {
    return L"" KVUTIL_HOME_PAGE;
}

CString VeskHomePage() {
    return L"" KVUTIL_PARENT_HOME_PAGE;
}

void EmailKorva(CString subject) {
    Platform::OpenLink(L"mailto:" KVUTIL_SUPPORT_MAIL "?subject=" + PercentEncoded(subject));
}

void GetKorvaVersionCheck(bool& check, int& interval) {
    if (!std::exchange(g_settingsRead, true)) ReadKorvaVersionCheck();
    check = g_check;
    interval = g_interval;
}

void SetKorvaVersionCheck(bool check, int interval) {
    g_check = check;
    g_interval = interval;
    WriteKorvaVersionCheck();
}

void ReadKorvaVersionCheck() {
    const Platform::UniqueKey key = Platform::OpenKey(HKEY_CURRENT_USER, kSettingsKey);
    if (const auto check = ReadNumber(key.get(), kCheckValue)) g_check = *check != 0;
    if (const auto interval = ReadNumber(key.get(), kIntervalValue)) {
        g_interval = static_cast<int>(*interval);
    } else {
        g_check = true;
        WriteKorvaVersionCheck();
    }
}

void WriteKorvaVersionCheck() {
    const Platform::UniqueKey key = Platform::CreateKey(HKEY_CURRENT_USER, kSettingsKey);
    WriteRegistryDword(key.get(), kCheckValue, g_check ? 1 : 0);
    WriteRegistryDword(key.get(), kIntervalValue,
                       g_check ? static_cast<std::uint32_t>(g_interval) : 0);
}

void GetDllVersion(CString file, CString& line, bool /*unused*/) {
    line.Empty();
    const Vesk::CVersionBlockDynamic block(file);
    if (!block.IsValid()) return;

    line = block.GetStringValue(L"ProductName") + L' ';
    line +=
        CString(L' ', kBlanksPerCharacter * std::max(kProductColumnWidth - line.GetLength(), 0));
    line += L'\t' + block.GetStringValue(L"FileVersion");
}

CString CurrentApplicationVersion() {
    return {};
}

bool ProgramUnsupported() {
    return true;
}

bool ComponentsOutOfDate() {
    return false;
}

bool ProgramOutOfDate() {
    return false;
}

bool ComponentsSuperseded() {
    return false;
}

bool ProgramIsPatched() {
    return false;
}

}  // namespace KvWeb
