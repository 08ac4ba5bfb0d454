#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

// These write each text and a line end as UTF-16 (little-endian, after a byte-order mark), with
// CR LF for every line feed. They are made for logs in shared folders: the file must be the user's
// own, and neither it nor the folder that holds it may be a link. They write all the lines or,
// when the disk is full, none of them. They throw `CFileException*`.
KVUTIL_API void WriteLines(const CString& path, const std::vector<CString>& lines, bool append);
KVUTIL_API void AppendLines(const CString& path, const std::vector<CString>& lines);
KVUTIL_API void OverwriteLines(const CString& path, const std::vector<CString>& lines);
