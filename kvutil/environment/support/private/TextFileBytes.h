#pragma once

#include <string>
#include <vector>

#include "kvutil/platform/CString.h"

/// The bytes that the text-file writers put into a file: each text and a line end in UTF-16
/// (little-endian), with CR LF for every line feed, and a byte-order mark first in a new file.
std::string TextFileBytes(const std::vector<CString>& lines, bool isNewFile);
