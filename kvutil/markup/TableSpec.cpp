#include <algorithm>
#include <utility>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/text/NumberText.h"

namespace Korva {
namespace {

using Markup::TakePrefix;
using Markup::TakeUntil;
using TableSpec = CFormattedString::TableSpec;

/// In the order of `TableSpec::Alignment`.
constexpr std::wstring_view kAlignmentWords[] = {L"default", L"left", L"right", L"center"};

/// Takes a name and its closing quote off the front of `rest`.
bool TakeName(std::wstring_view& rest, TableSpec& spec) {
    if (!Markup::Contains(rest, L"\"")) return false;
    spec.name = Markup::UnescapedName(TakeUntil(rest, L"\""));
    return rest.empty() || rest.front() == L' ';
}

bool ReadItem(std::wstring_view item, TableSpec& spec) {
    if (TakePrefix(item, L"width=")) return StringTo(CString(item), spec.widths.emplace_back());
    if (TakePrefix(item, L"cellspacing=")) return StringTo(CString(item), spec.cellSpacing);
    if (TakePrefix(item, L"align=")) {
        const auto* word = std::ranges::find(kAlignmentWords, item);
        spec.alignments.push_back(static_cast<int>(word - kAlignmentWords));
        return word != std::end(kAlignmentWords);
    }
    return item.empty();
}

}  // namespace

bool CFormattedString::StringToTableSpec(const std::wstring& spec, TableSpec& result) {
    TableSpec read;
    bool valid = true;
    for (std::wstring_view rest = spec; valid && !rest.empty();) {
        valid = TakePrefix(rest, L"name=\"") ? TakeName(rest, read)
                                             : ReadItem(TakeUntil(rest, L" "), read);
    }
    result = valid ? std::move(read) : TableSpec();
    return valid;
}

}  // namespace Korva
