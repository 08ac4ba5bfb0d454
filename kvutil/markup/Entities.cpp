#include "kvutil/markup/private/Entities.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/Vocabulary.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/LargeBuffer.h"

namespace Korva {
namespace {

constexpr wchar_t kEmDash = 0x2014;
constexpr std::size_t kSymbolTagsLength = std::wstring_view(L"<symbol></symbol>").size();

/// Each name with the code of its sign in the symbol font, which is not its code in Unicode.
// clang-format off
constexpr std::pair<std::wstring_view, wchar_t> kSymbolEntities[] = {
    {L"alpha", L'a'},       {L"beta", L'b'},        {L"chi", L'c'},         {L"delta", L'd'},
    {L"epsilon", L'e'},     {L"straightphi", L'f'}, {L"gamma", L'g'},       {L"eta", L'h'},
    {L"iota", L'i'},        {L"phi", L'j'},         {L"kappa", L'k'},       {L"lambda", L'l'},
    {L"mu", L'm'},          {L"nu", L'n'},          {L"omicron", L'o'},     {L"pi", L'p'},
    {L"theta", L'q'},       {L"rho", L'r'},         {L"sigma", L's'},       {L"tau", L't'},
    {L"upsilon", L'u'},     {L"omega", L'w'},       {L"xi", L'x'},          {L"psi", L'y'},
    {L"zeta", L'z'},

    {L"Alpha", L'A'},       {L"Beta", L'B'},        {L"Chi", L'C'},         {L"Delta", L'D'},
    {L"Epsilon", L'E'},     {L"Phi", L'F'},         {L"Gamma", L'G'},       {L"Eta", L'H'},
    {L"Iota", L'I'},        {L"Kappa", L'K'},       {L"Lambda", L'L'},      {L"Mu", L'M'},
    {L"Nu", L'N'},          {L"Omicron", L'O'},     {L"Pi", L'P'},          {L"Theta", L'Q'},
    {L"Rho", L'R'},         {L"Sigma", L'S'},       {L"Tau", L'T'},         {L"Upsilon", L'U'},
    {L"Omega", L'W'},       {L"Xi", L'X'},          {L"Psi", L'Y'},         {L"Zeta", L'Z'},

    {L"amp", L'&'},         {L"lt", L'<'},          {L"gt", L'>'},          {L"micro", L'm'},
    {L"szlig", L'b'},       {L"deg", 0xB0},         {L"plusmn", 0xB1},      {L"times", 0xB4},
    {L"divide", 0xB8},      {L"infin", 0xA5},       {L"ne", 0xB9},          {L"le", 0xA3},
    {L"ge", 0xB3},          {L"radic", 0xD6},       {L"sum", 0xE5},         {L"prod", 0xD5},
    {L"part", 0xB6},        {L"copy", 0xD3},        {L"prime", 0xA2},       {L"Prime", 0xB2},
};
// clang-format on

/// Each name with the character that it stands for in Unicode.
// clang-format off
constexpr std::pair<std::wstring_view, char32_t> kUnicodeEntities[] = {
    {L"alpha", 0x3B1},   {L"beta", 0x3B2},    {L"chi", 0x3C7},     {L"delta", 0x3B4},
    {L"epsilon", 0x3B5}, {L"straightphi", 0x3D5}, {L"gamma", 0x3B3}, {L"eta", 0x3B7},
    {L"iota", 0x3B9},    {L"phi", 0x3C6},     {L"kappa", 0x3BA},   {L"lambda", 0x3BB},
    {L"mu", 0x3BC},      {L"nu", 0x3BD},      {L"omicron", 0x3BF}, {L"pi", 0x3C0},
    {L"theta", 0x3B8},   {L"rho", 0x3C1},     {L"sigma", 0x3C3},   {L"tau", 0x3C4},
    {L"upsilon", 0x3C5}, {L"omega", 0x3C9},   {L"xi", 0x3BE},      {L"psi", 0x3C8},
    {L"zeta", 0x3B6},

    {L"Alpha", 0x391},   {L"Beta", 0x392},    {L"Chi", 0x3A7},     {L"Delta", 0x394},
    {L"Epsilon", 0x395}, {L"Phi", 0x3A6},     {L"Gamma", 0x393},   {L"Eta", 0x397},
    {L"Iota", 0x399},    {L"Kappa", 0x39A},   {L"Lambda", 0x39B},  {L"Mu", 0x39C},
    {L"Nu", 0x39D},      {L"Omicron", 0x39F}, {L"Pi", 0x3A0},      {L"Theta", 0x398},
    {L"Rho", 0x3A1},     {L"Sigma", 0x3A3},   {L"Tau", 0x3A4},     {L"Upsilon", 0x3A5},
    {L"Omega", 0x3A9},   {L"Xi", 0x39E},      {L"Psi", 0x3A8},     {L"Zeta", 0x396},

    {L"amp", 0x26},      {L"lt", 0x3C},       {L"gt", 0x3E},       {L"micro", 0xB5},
    {L"szlig", 0xDF},    {L"deg", 0xB0},      {L"plusmn", 0xB1},   {L"times", 0xD7},
    {L"divide", 0xF7},   {L"infin", 0x221E},  {L"ne", 0x2260},     {L"le", 0x2264},
    {L"ge", 0x2265},     {L"radic", 0x221A},  {L"sum", 0x2211},    {L"prod", 0x220F},
    {L"part", 0x2202},   {L"copy", 0xA9},     {L"prime", 0x2032},  {L"Prime", 0x2033},

    {L"mdash", 0x2014},  {L"ndash", 0x2013},  {L"nbsp", 0xA0},     {L"quot", 0x22},
    {L"apos", 0x27},
};
// clang-format on

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

/// The character that a reference of `ReferenceLength` stands for, or zero.
char32_t Referenced(std::wstring_view reference) {
    reference = reference.substr(1, reference.size() - 2);
    if (!reference.starts_with(L'#')) {
        static const std::unordered_map<std::wstring_view, char32_t> index(
            std::begin(kUnicodeEntities), std::end(kUnicodeEntities));
        const auto found = index.find(reference);
        return found != index.end() ? found->second : 0;
    }
    reference.remove_prefix(1);
    const bool hexadecimal = reference.front() == L'x' || reference.front() == L'X';
    if (hexadecimal) reference.remove_prefix(1);
    char32_t code = 0;
    for (const wchar_t digit : reference) {
        const unsigned value =
            Platform::IsDigit(digit) ? digit - L'0' : Platform::ToLower(digit) - L'a' + 10;
        code = code * (hexadecimal ? 16 : 10) + value;
        if (code > kLastCodePoint) return 0;
    }
    return IsSurrogate(code) ? 0 : code;
}

/// Zero for an unknown name.
wchar_t SymbolOf(std::wstring_view name) {
    static const std::unordered_map<std::wstring_view, wchar_t> index(std::begin(kSymbolEntities),
                                                                      std::end(kSymbolEntities));
    const auto found = index.find(name);
    return found != index.end() ? found->second : 0;
}

/// "</symbol>" clears the whole font field, so the font or heading in force has to be opened again
/// after it. This follows a growing text and remembers where each such tag last stood.
class FontTracker {
public:
    /// The tag to write at the end of `text`, or nothing. Only what is new in `text` is read.
    std::wstring_view Reopener(std::wstring_view text) {
        for (std::size_t at = m_read; (at = text.find(L'<', at)) != text.npos; ++at) {
            Note(text.substr(at), static_cast<std::ptrdiff_t>(at));
        }
        m_read = text.size();

        std::wstring_view reopener;
        std::ptrdiff_t latest = m_fontClosed;
        const auto consider = [&](std::ptrdiff_t position, std::wstring_view tag) {
            if (position <= latest) return;
            latest = position;
            reopener = tag;
        };
        consider(m_textOpened, L"<text>");
        consider(m_headingOpened, L"<heading>");
        if (m_levelOpened > m_levelClosed) consider(m_levelOpened, m_levelTag);
        return reopener;
    }

private:
    void Note(std::wstring_view tag, std::ptrdiff_t position) {
        if (tag.starts_with(L"</fonts>") || tag.starts_with(L"</text>") ||
            tag.starts_with(L"</heading>")) {
            m_fontClosed = position;
        }
        if (tag.starts_with(L"<text>")) m_textOpened = position;
        if (tag.starts_with(L"<heading>")) m_headingOpened = position;
        if (tag.starts_with(L"</h")) m_levelClosed = position;
        if (Markup::LeadingHeadingLevel(tag) != 0) {
            m_levelOpened = position;
            m_levelTag = tag.substr(0, tag.find(L'>') + 1);
        }
    }

    static constexpr std::ptrdiff_t kNever = -1;

    std::size_t m_read = 0;
    std::ptrdiff_t m_fontClosed = kNever;
    std::ptrdiff_t m_textOpened = kNever;
    std::ptrdiff_t m_headingOpened = kNever;
    std::ptrdiff_t m_levelOpened = kNever;
    std::ptrdiff_t m_levelClosed = 0;  // so a heading that starts the text is not repeated
    std::wstring m_levelTag;
};

}  // namespace

std::wstring Markup::WithEntitiesReplaced(std::wstring_view text) {
    std::wstring result;
    Platform::ReserveLarge(result,
                           text.size() + std::ranges::count(text, L'&') * kSymbolTagsLength);
    FontTracker fonts;
    std::wstring_view rest = text;
    for (std::size_t end; (end = rest.find(L';', rest.find(L'&'))) != rest.npos;) {
        const std::size_t start = rest.rfind(L'&', end);
        const std::wstring_view name = rest.substr(start + 1, end - start - 1);
        result += rest.substr(0, start);
        if (const wchar_t symbol = SymbolOf(name)) {
            result.append(L"<symbol>").append(1, symbol).append(L"</symbol>");
            result += fonts.Reopener(result);
        } else if (name == L"mdash") {
            result += kEmDash;
        } else {
            result += rest.substr(start, end + 1 - start);
        }
        rest.remove_prefix(end + 1);
    }
    result += rest;
    return result;
}

std::size_t Markup::ReferenceLength(std::wstring_view text) {
    if (!text.starts_with(L'&')) return 0;
    std::size_t end = 1;
    const auto skip = [&](auto isPart) {
        const std::size_t start = end;
        while (end < text.size() && isPart(text[end])) {
            ++end;
        }
        return end > start;
    };
    const auto isHexDigit = [](wchar_t c) {
        return Platform::IsDigit(c) ||
               (Platform::ToLower(c) >= L'a' && Platform::ToLower(c) <= L'f');
    };
    const auto isAsciiLetter = [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    };
    const auto isNamePart = [&](wchar_t c) { return isAsciiLetter(c) || Platform::IsDigit(c); };

    bool named = false;
    if (text.substr(end).starts_with(L"#x") || text.substr(end).starts_with(L"#X")) {
        end += 2;
        named = skip(isHexDigit);
    } else if (text.substr(end).starts_with(L'#')) {
        end += 1;
        named = skip(Platform::IsDigit<wchar_t>);
    } else if (end < text.size() && isAsciiLetter(text[end])) {
        named = skip(isNamePart);
    }
    return named && end < text.size() && text[end] == L';' ? end + 1 : 0;
}

std::wstring Markup::WithEntitiesDecoded(std::wstring_view text) {
    std::wstring decoded;
    decoded.reserve(text.size());
    for (std::size_t at; (at = text.find(L'&')) != text.npos;) {
        decoded += text.substr(0, at);
        text.remove_prefix(at);
        const std::size_t length = ReferenceLength(text);
        const char32_t character = length > 0 ? Referenced(text.substr(0, length)) : 0;
        if (character != 0) {
            Platform::AppendCodePoint(decoded, character);
        } else {
            decoded += text.substr(0, std::max<std::size_t>(length, 1));
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return decoded += text;
}

void Markup::AppendHtmlText(std::wstring& html, std::wstring_view text) {
    for (std::size_t at; (at = text.find_first_of(L"<&")) != text.npos;) {
        html += text.substr(0, at);
        text.remove_prefix(at);
        std::size_t passes = 0;
        if (text.front() == L'&') {
            passes = ReferenceLength(text);
        } else if (const std::size_t close = text.find_first_of(L"<>", 1);
                   close != text.npos && text[close] == L'>' &&
                   CFormattedString::ValidTag(std::wstring(text.substr(0, close + 1)))) {
            passes = close + 1;
        }
        if (passes > 0) {
            html += text.substr(0, passes);
            text.remove_prefix(passes);
        } else {
            html += text.front() == L'&' ? L"&amp;" : L"&lt;";
            text.remove_prefix(1);
        }
    }
    html += text;
}

void CFormattedString::ProcessSpecialCharacters(std::wstring& text) {
    if (text.find(L'&') != text.npos) text = Markup::WithEntitiesReplaced(text);
}

}  // namespace Korva
