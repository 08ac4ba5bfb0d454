#pragma once

#include <string_view>

#include "kvutil/markup/KvtNode.h"

namespace Korva::Markup {

/// `ParseKvtString` for text that is already in memory.
CKvtNode& ParseInto(CKvtNode& node, std::wstring_view text);

}  // namespace Korva::Markup
