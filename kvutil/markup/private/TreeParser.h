#pragma once

#include <functional>
#include <string_view>

#include "kvutil/markup/KvtNode.h"

namespace Korva::Markup {

/// Called with the node that is open, at points from which the parser will neither change nor read
/// what it has built so far. It may remove the children of that node.
using OnSettled = std::function<void(CKvtNode& open)>;

/// `ParseKvtString` for text that is already in memory.
CKvtNode& ParseInto(CKvtNode& node, std::wstring_view text, const OnSettled& onSettled = {});

}  // namespace Korva::Markup
