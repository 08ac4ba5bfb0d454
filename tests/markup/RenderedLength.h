#pragma once

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kvutil/markup/ChunkHtml.h"
#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/KvtFormatCsv.h"
#include "kvutil/markup/KvtParser.h"
#include "kvutil/markup/TreeHtml.h"

namespace Korva::Testing {

/// However the text is made, each renderer gives at most this many characters for each of its
/// characters, and `kMostForNothing` besides.
constexpr std::size_t kMostPerCharacter = 300;
constexpr std::size_t kMostForNothing = 200;

struct Rendering {
    const char* renderer;
    std::size_t length;
};

inline std::size_t CsvLength(const std::wstring& text, wchar_t delimiter, bool titleBlock) {
    CKvtFormatCsv csv(delimiter, titleBlock);
    csv.OutputString(text);
    return std::wstring(csv.Buffer()).size();
}

/// The length of what each renderer makes of the text. The tree's renderers are left out for a
/// text that they refuse, with a width or a span that is no number.
inline std::vector<Rendering> RenderedLengths(const std::wstring& text) {
    std::vector<Rendering> lengths = {
        {"KvtToHtml", KvtToHtml(text).size()},
        {"CSV with titles", CsvLength(text, L',', true)},
        {"CSV in TABs", CsvLength(text, L'\t', false)},
        {"StripFormatTags",
         static_cast<std::size_t>(CFormattedString::StripFormatTags(text).GetLength())},
    };
    try {
        lengths.push_back({"KvtToHtml2", KvtToHtml2(text).size()});
        std::wistringstream in(text);
        lengths.push_back({"HtmlFromKvtTree", HtmlFromKvtTree(ParseKvtStream(in)).size()});
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return lengths;
}

}  // namespace Korva::Testing
