#include <cerrno>
#include <string>

#include "kvutil/environment/support/TextFiles.h"
#include "kvutil/environment/support/private/TextFileBytes.h"
#include "kvutil/platform/Exception.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Folder.h"

using namespace Korva::Platform;

std::string TextFileBytes(const std::vector<CString>& lines, bool isNewFile) {
    constexpr wchar_t kByteOrderMark = 0xFEFF;
    CString text;
    if (isNewFile) text += kByteOrderMark;
    for (const CString& line : lines) {
        text += line + L'\n';
    }
    text.Replace(L"\n", L"\r\n");
    return ToUtf16Bytes(text);
}

void WriteLines(const CString& path, const std::vector<CString>& lines, bool append) {
    Descriptor file =
        OpenOwnFile(ToNativePath(path), append ? WriteMode::Append : WriteMode::Overwrite);
    if (!file.IsOpen() || !file.Append(TextFileBytes(lines, file.IsEmpty())) || !file.Close()) {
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
