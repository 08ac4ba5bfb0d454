/*
 * Expands unit tags in one pass over the text, copying plain stretches and replacing each tag as
 * it is met. Both entry points share that pass and differ in the dimension used for a tag whose
 * name is not recognised.
 */
#include "kvutil/units/UnitText.h"

#include <string>
#include <string_view>

namespace Korva {
namespace {

Dimension DimensionOfTag(std::wstring_view name, Dimension fallback) {
    const Dimension named = Data::CUnit::DimensionID(CString(name));
    return named == Dimension::UNDEF || named == Dimension::NONE ? fallback : named;
}

CString ExpandTags(std::wstring_view rest, const Data::CUnit& units, Dimension fallback,
                   bool bracket, bool html) {
    std::wstring result;
    const auto copy = [&](std::size_t count) {
        // With no further '<' the count is npos, which substr cuts to what is left, so the loop
        // ends.
        const std::wstring_view piece = rest.substr(0, count);
        result += piece;
        rest.remove_prefix(piece.size());
    };

    for (copy(rest.find(L'<')); !rest.empty(); copy(rest.find(L'<'))) {
        // Stopping at a second '<' as well keeps a lone one as text: in "a < b <moment>" only the
        // last opens a tag.
        const std::size_t close = rest.find_first_of(L"<>", 1);
        if (result.ends_with(L'\\')) {
            result.pop_back();
            copy(2);  // the escape also covers the next character, so "\<<" needs only one
        } else if (close != rest.npos && rest[close] == L'>') {
            result +=
                units.Label(DimensionOfTag(rest.substr(1, close - 1), fallback), bracket, html);
            rest.remove_prefix(close + 1);
        } else {
            copy(1);
        }
    }
    return result;
}

}  // namespace

CString UnitText(const Data::CUnit* units, const CString& text, bool bracket, bool html) {
    return units != nullptr ? ExpandTags(text, *units, Dimension::NONE, bracket, html) : text;
}

CString UnitText(Dimension dimension, const Data::CUnit* units, const CString& text, bool bracket,
                 bool html) {
    if (units == nullptr) return text;
    CString named = text;
    // Must come before the expansion, which would take "<label>" for a unit tag.
    named.Replace(L"<label>", Data::CUnit::DimensionLabel(dimension, false));
    return ExpandTags(named, *units, dimension, bracket, html);
}

}  // namespace Korva
