#pragma once

#include <functional>
#include <string_view>

#include "kvutil/markup/KvtNode.h"

namespace Korva::Markup {

/// Is told, before a text or a row is appended to the node `open`, that the tree so far will not
/// change or be read again, so that it may remove the children of that node.
using OnSettled = std::function<void(CKvtNode& open)>;

/// `ParseKvtString` for text that is already in memory.
CKvtNode& ParseInto(CKvtNode& node, std::wstring_view text, const OnSettled& onSettled = {});

}  // namespace Korva::Markup
