#include "kvutil/platform/VersionInfo.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Elf.h"
#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/LibrarySearch.h"

namespace Korva::Platform {
namespace {

constexpr std::string_view kSectionName = ".kvutil.version";
constexpr std::size_t kMaxBlockSize = 64 << 10;
constexpr std::size_t kVersionParts = 4;
constexpr wchar_t kByteOrderMark = 0xFEFF;

/// A plain file must have one of these, or any file of "Key=Value" lines would pass for a block.
constexpr const wchar_t* kTelltaleKeys[] = {L"CompanyName", L"ProductName", L"FileVersion",
                                            L"ProductVersion"};

/// Reads "7.1.0.12", "7, 1, 0, 12" or "7.1 beta".
VersionNumbers ParseVersion(const CString* text) {
    const std::string bytes = text != nullptr ? ToUtf8(*text) : "";
    VersionNumbers numbers;
    for (std::size_t at = 0; numbers.size() < kVersionParts && at < bytes.size();) {
        unsigned short number = 0;
        const auto read = std::from_chars(&bytes[at], bytes.data() + bytes.size(), number);
        if (read.ec == std::errc::result_out_of_range) return {};
        if (read.ec != std::errc()) break;
        numbers.push_back(number);
        if (*read.ptr != '.' && *read.ptr != ',') break;
        at = bytes.find_first_not_of(' ', static_cast<std::size_t>(read.ptr - bytes.data()) + 1);
    }
    if (!numbers.empty()) numbers.resize(kVersionParts);
    return numbers;
}

/// Decimal, or hexadecimal after "0x". Leaves `flags` alone without a number.
void ParseFlags(const CString* text, std::uint32_t& flags) {
    if (text == nullptr) return;
    const std::string bytes = ToUtf8(*text);
    const bool isHex = bytes.starts_with("0x");
    std::from_chars(bytes.data() + (isHex ? 2 : 0), bytes.data() + bytes.size(), flags,
                    isHex ? 16 : 10);
}

}  // namespace

std::optional<VersionInfo> VersionInfo::Read(std::wstring_view path) {
    const MappedFile file(FindLibraryFile(ToNativePath(path)).c_str());
    return Parse(file.Bytes());
}

std::optional<VersionInfo> VersionInfo::Parse(std::string_view file) {
    const bool isModule = IsElf(file);
    const std::string_view block = isModule ? FindElfSection(file, kSectionName) : file;
    VersionInfo info;
    if (block.empty() || block.size() > kMaxBlockSize || !info.AddLines(block)) return std::nullopt;

    const auto isPresent = [&](const wchar_t* key) { return info.Find(key) != nullptr; };
    if (!isModule && std::ranges::none_of(kTelltaleKeys, isPresent)) return std::nullopt;
    info.ReadFixedPart();
    return info;
}

const CString* VersionInfo::Find(std::wstring_view key) const {
    for (const auto& [name, text] : m_texts) {
        if (EqualsNoCase(name, key)) return &text;
    }
    return nullptr;
}

/// False at a line that is not empty, a comment or a pair.
bool VersionInfo::AddLines(std::string_view text) {
    constexpr std::string_view kLineEnds("\n\0", 2);  // a module's section ends with a NUL
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(kLineEnds), text.size() - 1);
        CString line = FromUtf8(text.substr(0, end + 1));
        text.remove_prefix(end + 1);

        line.TrimLeft(kByteOrderMark).TrimRight(L'\0').Trim();
        if (line.IsEmpty() || line[0] == L'#') continue;
        const int equals = line.Find(L'=');
        if (equals < 1) return false;
        m_texts.emplace_back(line.Left(equals).Trim(), line.Mid(equals + 1).Trim());
    }
    return true;
}

void VersionInfo::ReadFixedPart() {
    m_fixed.fileVersion = ParseVersion(Find(L"FileVersion"));
    m_fixed.productVersion = ParseVersion(Find(L"ProductVersion"));
    ParseFlags(Find(L"FileFlags"), m_fixed.fileFlags);
    ParseFlags(Find(L"FileFlagsMask"), m_fixed.fileFlagsMask);
}

}  // namespace Korva::Platform
