#include "kvutil/markup/private/TagScanner.h"

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/markup/private/Vocabulary.h"

namespace Korva {
namespace {

constexpr std::size_t kNowhere = std::wstring_view::npos;

/// The positions of a '<' and its '>'.
struct Brackets {
    std::size_t open;
    std::size_t close;
};

std::optional<Brackets> FindBrackets(std::wstring_view text, std::size_t from) {
    const std::size_t close = text.find(L'>', text.find(L'<', from));
    if (close == kNowhere) return std::nullopt;
    return Brackets{text.rfind(L'<', close), close};
}

struct FoundTag {
    Brackets at;
    Markup::Tag tag;
};

/// Whether a tag's word is also the name of an SVG element.
bool IsSvgElement(std::wstring_view word) {
    Markup::TakePrefix(word, L"/");
    return word == L"text" || word == L"symbol" || word == L"svg";
}

std::optional<FoundTag> FindValidTag(std::wstring_view text, std::size_t from, bool keepSvg) {
    while (const std::optional<Brackets> at = FindBrackets(text, from)) {
        const std::wstring_view word = text.substr(at->open + 1, at->close - at->open - 1);
        const Markup::Tag tag = Markup::DecodeTag(word);
        if (tag.IsValid() && !(keepSvg && IsSvgElement(word))) return FoundTag{*at, tag};
        from = at->close + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Markup::TextRun> Markup::TagScanner::Next() {
    const bool keepHtml = (m_flags & CFormattedString::kKeepHtmlTags) != 0;
    while (m_position < m_source.size()) {
        const std::size_t start = m_position;
        TextRun run{m_source.substr(start), m_state, m_htmlState};
        const std::optional<FoundTag> found =
            FindValidTag(m_source, start, keepHtml && (m_htmlState & KvtHtmlState::kSvgData));
        if (!found) {
            m_position = m_source.size();
            return run;
        }

        const Tag& tag = found->tag;
        m_state = tag.opens ? m_state | tag.state : m_state & ~tag.state;
        m_htmlState = tag.opens ? m_htmlState | tag.htmlState : m_htmlState & ~tag.htmlState;
        m_position = found->at.close + 1;

        const bool keepTag = keepHtml && (tag.state & KvtState::kHtmlCompatible);
        run.text = run.text.substr(0, (keepTag ? m_position : found->at.open) - start);
        // The empty run before "</span>" is all that is left of a spanning cell without text.
        if (!run.text.empty() || (tag.state & KvtState::kSpanField)) return run;
    }
    return std::nullopt;
}

bool CFormattedString::FindTag(const std::wstring& text, std::size_t& start, std::size_t& end) {
    const std::optional<Brackets> found = FindBrackets(text, start);
    start = found ? found->open : text.size();
    end = found ? found->close : text.size();
    return found.has_value();
}

bool CFormattedString::FindNextTag(std::wstring& chunk, int& state, int& htmlState,
                                   const std::wstring* source, int flags) {
    thread_local Markup::TagScanner scanner;
    if (source != nullptr) scanner = {*source, flags};

    const std::optional<Markup::TextRun> run = scanner.Next();
    if (!run) {
        chunk.clear();
        state = 0;
        return false;
    }
    chunk = run->text;
    state = run->state;
    htmlState = run->htmlState;
    return true;
}

CString CFormattedString::StripFormatTags(const CString& text) {
    CString plain;
    Markup::TagScanner scanner(text, 0);
    while (const std::optional<Markup::TextRun> run = scanner.Next()) {
        plain += run->text;
    }
    return plain;
}

CString Util::StripFormatTags(const CString& text) {
    return CFormattedString::StripFormatTags(text);
}

}  // namespace Korva
