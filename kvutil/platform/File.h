#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Exception.h"

/// A file of bytes. Reads are buffered, so reading byte by byte is cheap; a write has reached the
/// operating system when it returns. Every failure but that of `Open` throws `CFileException*`,
/// as does the use of a file that is not open.
class KVUTIL_API CFile {
public:
    /// One of the three kinds of access, joined by `|` with any of the rest.
    enum OpenFlags : unsigned {
        modeRead = 0,
        modeWrite = 1,
        modeReadWrite = 2,
        modeCreate = 4,      ///< creates a missing file and empties an existing one
        modeNoTruncate = 8,  ///< with `modeCreate`, keeps what an existing file holds
    };
    enum SeekPosition { begin, current, end };

    CFile() = default;
    CFile(std::wstring_view path, unsigned flags);
    /// Closes the file without reporting a failure.
    virtual ~CFile();

    /// Closes any open file and opens another. On failure gives false and fills `error`, if given.
    bool Open(std::wstring_view path, unsigned flags, CFileException* error = nullptr);
    void Close();
    bool IsOpen() const { return m_stream != nullptr; }
    const CString& GetFilePath() const { return m_path; }

    /// Gives the number of bytes read, which is less than `count` only at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);

    /// The byte that `Read` would give next; nothing if it would give none, for whatever reason.
    std::optional<char> Peek();
    /// Whether the position equals the length. Cheap enough to ask after every byte read.
    bool IsAtEnd();

    /// Gives the new position.
    std::int64_t Seek(std::int64_t offset, SeekPosition from);
    std::int64_t GetPosition() const;
    std::int64_t GetLength() const;

private:
    struct Closer {
        void operator()(std::FILE* stream) const;
    };

    std::FILE* Stream() const;
    [[noreturn]] void Fail(int osError) const;

    std::unique_ptr<std::FILE, Closer> m_stream;
    CString m_path;
    bool m_hasReadAhead = false;
};

/// A file of UTF-8 text.
class KVUTIL_API CStdioFile : public CFile {
public:
    using CFile::CFile;

    /// Reads the next line, without its LF or CR LF and without a byte-order mark at the start of
    /// the file. False, with `line` empty, at the end of the file.
    bool ReadString(CString& line);

    /// Writes the text as it is; no line end is added.
    void WriteString(std::wstring_view text);
};
