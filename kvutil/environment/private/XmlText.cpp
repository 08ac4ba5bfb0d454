#include "kvutil/environment/private/XmlText.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Util {
namespace {

enum class Encoding { Utf8, Ascii, Latin1, Windows1252 };

struct EncodingName {
    std::string_view name;
    Encoding encoding;
};

constexpr EncodingName kEncodings[] = {
    {"UTF-8", Encoding::Utf8},         {"UTF8", Encoding::Utf8},
    {"US-ASCII", Encoding::Ascii},     {"ASCII", Encoding::Ascii},
    {"ISO-8859-1", Encoding::Latin1},  {"ISO_8859-1", Encoding::Latin1},
    {"LATIN1", Encoding::Latin1},      {"WINDOWS-1252", Encoding::Windows1252},
    {"CP1252", Encoding::Windows1252},
};

/// The characters of windows-1252 from 0x80 to 0x9F; 0 where it has none.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](char x, char y) { return Platform::ToUpper(x) == Platform::ToUpper(y); });
}

/// The value of the declaration's "encoding", or empty.
std::string_view DeclaredEncoding(std::string_view xml) {
    if (!xml.starts_with("<?xml") || xml.size() < 6 || !IsBlank(xml[5])) return {};
    const std::string_view declaration = xml.substr(0, xml.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string_view::npos || declaration[at] != '=') return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\'')) {
        return {};
    }
    const std::size_t end = declaration.find(declaration[at], at + 1);
    return end == std::string_view::npos ? "?" : declaration.substr(at + 1, end - at - 1);
}

std::optional<std::string> Utf16AsUtf8(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::wstring units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<wchar_t>(littleEndian ? first | second << 8 : first << 8 | second);
    }
    try {
        return Platform::ToUtf8(units, Platform::OnMalformed::Throw);
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> EightBitAsUtf8(std::string_view bytes, Encoding encoding) {
    std::wstring text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool isHigh = byte >= 0x80 && byte < 0xA0;
        char16_t unit = byte;
        if (encoding == Encoding::Ascii && byte >= 0x80) return std::nullopt;
        if (encoding == Encoding::Windows1252 && isHigh) unit = kWindows1252High[byte - 0x80];
        if (unit == 0 && byte != 0) return std::nullopt;
        text += static_cast<wchar_t>(unit);
    }
    return Platform::ToUtf8(text);
}

std::optional<std::string> CheckedUtf8(std::string_view bytes) {
    try {
        Platform::FromUtf8(bytes, Platform::OnMalformed::Throw);
        return std::string(bytes);
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

/// Where the document type that starts at `at` ends, as the reader finds it: at the first '>' that
/// is not between brackets.
std::size_t EndOfDocumentType(std::string_view xml, std::size_t at) {
    int brackets = 0;
    for (; at < xml.size(); ++at) {
        if (xml[at] == '[') ++brackets;
        if (xml[at] == ']' && brackets > 0) --brackets;
        if (xml[at] == '>' && brackets == 0) return at + 1;
    }
    return xml.size();
}

/// Where the tag whose name starts at `at` ends, and whether it closes itself.
std::size_t EndOfTag(std::string_view xml, std::size_t at, bool& closesItself) {
    closesItself = false;
    for (; at < xml.size(); ++at) {
        const char c = xml[at];
        if (c == '"' || c == '\'') {
            at = xml.find(c, at + 1);
            if (at == std::string_view::npos) return xml.size();
        } else if (c == '>') {
            return at + 1;
        } else if (c == '/' && xml.substr(at + 1).starts_with('>')) {
            closesItself = true;
            return at + 2;
        }
    }
    return xml.size();
}

}  // namespace

std::optional<std::string> XmlAsUtf8(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return CheckedUtf8(bytes.substr(kUtf8Mark.size()));
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return Utf16AsUtf8(bytes.substr(kUtf16LittleEndianMark.size()), true);
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return Utf16AsUtf8(bytes.substr(kUtf16BigEndianMark.size()), false);
    }

    const std::string_view declared = DeclaredEncoding(bytes);
    if (declared.empty()) return CheckedUtf8(bytes);
    const auto* known = std::ranges::find_if(
        kEncodings, [&](const EncodingName& name) { return EqualsNoCase(name.name, declared); });
    if (known == std::end(kEncodings)) return std::nullopt;
    return known->encoding == Encoding::Utf8 ? CheckedUtf8(bytes)
                                             : EightBitAsUtf8(bytes, known->encoding);
}

bool IsNestedWithin(std::string_view xml, int maxDepth) {
    struct Skipped {
        std::string_view start;
        std::string_view end;
    };
    // clang-format off
    constexpr Skipped kSkipped[] = {
        {"<!--",      "-->"},
        {"<![CDATA[", "]]>"},
        {"<?",        "?>"},
    };
    // clang-format on

    int depth = 0;
    for (std::size_t at = xml.find('<'); at < xml.size(); at = xml.find('<', at)) {
        const std::string_view rest = xml.substr(at);
        const auto* skipped = std::ranges::find_if(
            kSkipped, [&](const Skipped& kind) { return rest.starts_with(kind.start); });
        if (skipped != std::end(kSkipped)) {
            const std::size_t end = xml.find(skipped->end, at + skipped->start.size());
            at = end == std::string_view::npos ? xml.size() : end + skipped->end.size();
        } else if (rest.starts_with("<!DOCTYPE") && rest.size() > 9 && IsBlank(rest[9])) {
            at = EndOfDocumentType(xml, at + 9);
        } else if (rest.starts_with("<!") || rest.starts_with("</")) {
            // Anything else after "<!" is skipped to its '>'; so is the name of a closing tag.
            if (rest[1] == '/' && --depth < 0) return false;
            const std::size_t end = xml.find('>', at);
            at = end == std::string_view::npos ? xml.size() : end + 1;
        } else {
            if (++depth > maxDepth) return false;
            bool closesItself = false;
            at = EndOfTag(xml, at + 1, closesItself);
            if (closesItself) --depth;
        }
    }
    return true;
}

}  // namespace Korva::Util
