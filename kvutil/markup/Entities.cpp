#include "kvutil/markup/private/Entities.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/Vocabulary.h"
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

void CFormattedString::ProcessSpecialCharacters(std::wstring& text) {
    if (text.find(L'&') != text.npos) text = Markup::WithEntitiesReplaced(text);
}

}  // namespace Korva
