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

}  // namespace Korva::Storage
