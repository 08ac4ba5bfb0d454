#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/NameSlots.h"

namespace Korva::Util::Expression {

/// The symbols of an expression, in order of first appearance, found by name in constant time.
class SymbolTable {
public:
    /// The index of the symbol called `name` in any case, which is added with value 0 if it is new.
    std::size_t FindOrAdd(std::wstring_view name);

    const std::vector<CSymbol>& Symbols() const { return m_symbols; }
    CSymbol& operator[](std::size_t index) { return m_symbols[index]; }
    const CSymbol& at(std::size_t index) const { return m_symbols.at(index); }
    std::size_t size() const { return m_symbols.size(); }

private:
    /// A few names are quicker to compare one by one than to hash.
    static constexpr std::size_t kMostSearched = 8;

    std::vector<CSymbol> m_symbols;
    /// Of each name, once there are more than `kMostSearched`.
    NameSlots m_index;
};

}  // namespace Korva::Util::Expression
