#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "kvutil/storage/Field.h"

namespace Korva::Storage {

/// As `value = content`. That goes through a second variant whenever the alternative changes, as it
/// does twice for each column of each record read.
template <class Content>
void Store(KvDBGen::FieldValue& value, Content content) {
    static_assert(std::is_nothrow_move_constructible_v<Content>);
    std::destroy_at(&value);
    std::construct_at(&value, std::move(content));
}

/// As `text = from`, without a call where both are empty, as most extra texts are.
inline void CopyText(const CString& from, CString& text) {
    if (!from.IsEmpty() || !text.IsEmpty()) text = from;
}

/// As `to = from`, but reusing the room of `to`'s texts and without the variant's general
/// assignment, which is slow where the alternative changes.
inline void CopyField(const KvDBGen::SField& from, KvDBGen::SField& to) {
    if (&from == &to) return;
    to.name = from.name;
    to.type = from.type;
    to.flags = from.flags;
    CopyText(from.extra, to.extra);
    CopyText(from.subtable, to.subtable);
    if (const auto* text = boost::get<std::wstring>(&from.value)) {
        if (auto* kept = boost::get<std::wstring>(&to.value)) {
            *kept = *text;
        } else {
            Store(to.value, *text);
        }
    } else if (const auto* number = boost::get<double>(&from.value)) {
        Store(to.value, *number);
    } else if (const auto* whole = boost::get<int>(&from.value)) {
        Store(to.value, *whole);
    } else if (const auto* flag = boost::get<bool>(&from.value)) {
        Store(to.value, *flag);
    } else {
        Store(to.value, boost::blank());
    }
    to.blobData = from.blobData;
    to.blobSize = from.blobSize;
    to.blobCopy = from.blobCopy;
}

}  // namespace Korva::Storage
