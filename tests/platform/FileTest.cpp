/*
 * Exercises the file classes on real files in a scratch folder and on device files that fail on
 * demand. Failures arrive as thrown pointers, which OsErrorOf turns into plain error numbers so
 * that one line can check each case.
 */
#include <cerrno>
#include <functional>

#include "kvutil/platform/File.h"
#include "tests/support/TestSupport.h"

namespace Korva::Testing {
namespace {

// Returns 0 if nothing was thrown. The number must be read before Delete, which ends the exception
// object's life.
int OsErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (CFileException* exception) {
        const int error = exception->m_lOsError;
        exception->Delete();
        return error;
    }
    return 0;
}

TEST(CFile, WritesWhereReadingStopped) {
    WriteFile(ScratchFolder() / "data", "abcdef");
    // Without modeNoTruncate, modeCreate would empty the file and there would be nothing to read.
    CFile file(ScratchPath(L"data"),
               CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
    char bytes[8];
    EXPECT_EQ(file.Read(bytes, 2), 2U);
    file.Write("XY", 2);
    // Looks at the disk while the file is still open, so the written bytes must have left the
    // object by now.
    EXPECT_EQ(ReadFile(ScratchFolder() / "data"), "abXYef");
    EXPECT_EQ(file.Read(bytes, 8), 2U);
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    EXPECT_EQ(file.Seek(-1, CFile::end), 5);
}

TEST(CFile, ReportsEveryFailure) {
    const auto open = [](const CString& path) { CFile file(path, CFile::modeRead); };
    EXPECT_EQ(OsErrorOf([&] { open(ScratchPath(L"missing")); }), ENOENT);
    // Linux lets a folder be opened for reading, so the constructor has to detect this case
    // itself.
    EXPECT_EQ(OsErrorOf([&] { open(ScratchPath(L"")); }), EISDIR);
    EXPECT_EQ(OsErrorOf([] { CFile(L"/dev/full", CFile::modeWrite).Write("x", 1); }), ENOSPC);
    EXPECT_EQ(OsErrorOf([] { CFile(L"/dev/null", CFile::modeRead).Write("x", 1); }), EBADF);
    EXPECT_EQ(OsErrorOf([] { CFile().GetLength(); }), EBADF);

    CFileException error;
    EXPECT_FALSE(CFile().Open(L"/missing", CFile::modeRead, &error));
    // Room for 17 characters and the terminating zero, so the message is cut after "such".
    wchar_t message[18];
    ASSERT_TRUE(error.GetErrorMessage(message, std::size(message)));
    EXPECT_STREQ(message, L"/missing: No such");
}

TEST(CStdioFile, NamesAndTextAreUtf8OnDisk) {
    // The surrogate pair D835 DF0E stands for the one character U+1D70E and must become a single
    // UTF-8 sequence in the file name.
    const CString path = Platform::FromNativePath(ScratchFolder()) + L"\\\xD835\xDF0E.txt";
    CStdioFile(path, CFile::modeWrite | CFile::modeCreate).WriteString(L"\uFEFF€\r\n\nlast");
    EXPECT_EQ(ReadFile(ScratchFolder() / "𝜎.txt"), "\uFEFF€\r\n\nlast");

    CStdioFile file(path, CFile::modeRead);
    std::vector<CString> lines;
    // Reading drops the byte order mark and the line ends, keeps the empty line, and still returns
    // the last line, which has no line end.
    for (CString line; file.ReadString(line);) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<CString>{L"€", L"", L"last"}));
}

}  // namespace
}  // namespace Korva::Testing
