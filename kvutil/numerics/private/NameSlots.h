#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/platform/Characters.h"

/// Positions in a list of names, found by a name in any case in constant time. The names stay in
/// the list; each slot of the table holds the hash of one in its high half and its position plus 1
/// in its low half, or is 0. Open addressing with linear probing keeps a look-up to one or two
/// cache lines of the table and one name.
namespace Korva::Util::Expression {

using NameSlots = std::vector<std::uint64_t>;

namespace Detail {

constexpr std::uint64_t kPositionMask = 0xFFFF'FFFF;

/// FNV-1a of the name in lower case.
inline std::uint32_t HashNoCase(std::wstring_view name) {
    std::uint32_t hash = 2166136261u;
    for (const wchar_t c : name) {
        hash = (hash ^ static_cast<std::uint32_t>(Platform::ToLower(c))) * 16777619u;
    }
    return hash;
}

/// The slot that holds `name`, or the empty one where it would go. The table has room.
template <class NameOf>
std::size_t Probe(const NameSlots& slots, std::wstring_view name, std::uint32_t hash,
                  NameOf&& nameOf) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots[at];
        if (slot == 0) return at;
        if (slot >> 32 == hash &&
            Platform::EqualsNoCase(nameOf((slot & kPositionMask) - 1), name)) {
            return at;
        }
    }
}

inline void Grow(NameSlots& slots) {
    NameSlots grown(slots.empty() ? 16 : 2 * slots.size());
    const std::size_t mask = grown.size() - 1;
    for (const std::uint64_t slot : slots) {
        if (slot == 0) continue;
        std::size_t at = (slot >> 32) & mask;
        while (grown[at] != 0)
            at = (at + 1) & mask;
        grown[at] = slot;
    }
    slots = std::move(grown);
}

}  // namespace Detail

/// The position of `name`; `nameOf(position)` gives the name at a position.
template <class NameOf>
std::optional<std::size_t> FindName(const NameSlots& slots, std::wstring_view name,
                                    NameOf&& nameOf) {
    if (slots.empty()) return std::nullopt;
    const std::uint64_t slot = slots[Detail::Probe(slots, name, Detail::HashNoCase(name), nameOf)];
    if (slot == 0) return std::nullopt;
    return static_cast<std::size_t>((slot & Detail::kPositionMask) - 1);
}

/// Makes `name` stand for `position`, in place of any earlier position. `names` is at least the
/// number of names that the table will then hold.
template <class NameOf>
void SetName(NameSlots& slots, std::wstring_view name, std::size_t position, std::size_t names,
             NameOf&& nameOf) {
    while (2 * names > slots.size())
        Detail::Grow(slots);
    const std::uint32_t hash = Detail::HashNoCase(name);
    slots[Detail::Probe(slots, name, hash, nameOf)] = std::uint64_t{hash} << 32 | (position + 1);
}

}  // namespace Korva::Util::Expression
