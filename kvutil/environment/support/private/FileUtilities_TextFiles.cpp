#include <cerrno>
#include <string>

#include "kvutil/environment/support/TextFiles.h"
#include "kvutil/platform/Exception.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Folder.h"

using namespace Korva::Platform;

void WriteLines(const CString& path, const std::vector<CString>& lines, bool append) {
    CString text;
    for (const CString& line : lines) {
        text += line + L'\n';
    }
    text.Replace(L"\n", L"\r\n");

    constexpr wchar_t kByteOrderMark = 0xFEFF;
    Descriptor file =
        OpenOwnFile(ToNativePath(path), append ? WriteMode::Append : WriteMode::Overwrite);
    if (!file.IsOpen() ||
        !file.Write(ToUtf16Bytes(file.IsEmpty() ? kByteOrderMark + text : text)) || !file.Close()) {
        const int reason = errno;
        throw new CFileException(reason, path);
    }
}

void AppendLines(const CString& path, const std::vector<CString>& lines) {
    WriteLines(path, lines, true);
}

void OverwriteLines(const CString& path, const std::vector<CString>& lines) {
    WriteLines(path, lines, false);
}
