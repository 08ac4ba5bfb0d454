#pragma once

#include <cstdint>
#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/File.h"

namespace Korva::Util {

/// Reads and writes records of fields, one record to a line, in a UTF-8 file or in a buffer.
///
///     ! a comment record
///     NODE <tab> 12 <tab> "a <tab> quoted field" <tab> ! a comment
///     LIST <tab> 1 <tab> \ the record goes on in the next line
///     <tab> 2
///
/// Read each record with `ReadKey` and then field by field. A read gives false when it needs a
/// character beyond the end of the data, and keeps what it has read so far. A failure of the file
/// itself throws `CFileException*`. Copies share the file.
class KVUTIL_API CLineRec {
public:
    /// What `WriteString` does with the buffer.
    enum Mode : int { MODE_REPLACE = 0, MODE_APPEND = 1 };

    /// The file is not owned. Without one, the buffer is read and written.
    CLineRec(CFile* file = nullptr);
    virtual ~CLineRec() = default;

    /// Counts lines from 1 again. If the reader stood inside a record, it still does.
    void SetFile(CFile* file);
    /// Stands at the start of a record in `text`, which counts as one more line.
    void SetBuffer(const wchar_t* text);
    /// Lets fields be read from the current line without a key. The argument has no effect.
    void SetReadByRecord(bool);

    void SetSeparator(wchar_t separator) { m_separator = separator; }
    wchar_t GetSeparator() const { return m_separator; }
    /// The character that starts a comment in the place of a field.
    void SetComment(wchar_t comment) { m_comment = comment; }
    /// The character that starts a comment in the place of a key or of a field.
    void SetCommentLine(wchar_t commentLine) { m_commentLine = commentLine; }
    void SetMode(Mode mode) { m_mode = mode; }

    /// What has been written to the buffer or is still to be read from it.
    CString Buffer() const;
    /// The text last given to `SetBuffer`.
    CString Line() const { return m_given.text; }

    /// Characters read from the file, a carriage return and line feed counting as one.
    int NumChar() const;
    int NumError() const { return m_errors; }
    void IncError() { ++m_errors; }
    /// How many fields have been read since the key.
    int Field() const { return m_field; }
    /// Always false without a file.
    bool IsEndOfFile() const;

    /// From the file if there is one, else from the buffer.
    bool ReadChar(wchar_t& c);
    /// A carriage return ends a line as a line feed does, and the two together end it once. A
    /// byte-order mark at the start of the file is passed over. A character above U+FFFF takes
    /// two reads, one for each surrogate, and bytes that are not well-formed UTF-8 come through
    /// one by one.
    bool ReadCharFromFile(wchar_t& c);
    /// Counts neither lines, columns nor characters.
    bool ReadCharFromBuffer(wchar_t& c);
    /// Turns the first byte of a UTF-8 sequence into its character, reading the rest from the file.
    /// False for a malformed sequence, whose other bytes are left to be read.
    bool GetUnicodeCharacter(wchar_t& c);

    /// Passes over the rest of the current line, and lets fields be read from the next.
    bool ReadRecord();
    /// The first field of the next record, or with `sameRecord` the next field, untrimmed. Comment
    /// records and the empty lines before them are skipped; an empty line after one is an empty
    /// key.
    bool ReadKey(CString& key, bool sameRecord = false);
    /// The next field, trimmed, with its quotes. Beyond the end of the record it is empty, with
    /// true. A field may end with the file, but one that ends with the buffer gives false.
    bool ReadString(CString& value);
    /// "Y" or "YES", or "N", "NO" or nothing, in either case. False for any other field.
    bool ReadYesNo(bool& value);

    /// The next field, or the one given, as an integer. Blanks are ignored and an empty field is 0.
    /// Any other field that is not an integer gives 0 and false, and counts as an error.
    bool ReadInt(int& value);
    bool ReadInt(long& value);
    bool ReadInt(int& value, CString field);
    bool ReadInt(long& value, CString field);

    /// Gives the line in which the reader stands, its number and the column of the last field, and
    /// passes over the rest of the record. The result is `NumError()`.
    ///
    /// The column of a field that is not empty is that of its first character, counted from 1.
    /// After the last field of a line the reader already stands in the next, and `text` is empty.
    int ReadError(CString& text, int& lineNo, int& column);

    /// Writes a line to the file, ending it with CR LF, or to the buffer as the mode says. False
    /// when the file cannot be written.
    bool WriteString(const CString& text);

private:
    struct Source {
        CString text;
        int position = 0;

        bool IsSpent() const { return position == text.GetLength(); }
        CString Rest() const { return text.Mid(position); }
    };

    bool DecodeFromFile(wchar_t& c);
    void EndLineAtReturn(wchar_t& c);
    void Track(wchar_t c);

    // These move on until `m_last` is the character wanted; false at the end of the data.
    bool Advance();
    bool SkipAll(wchar_t c);
    bool SkipToLineEnd();
    bool SkipToKey();
    bool SkipToContinuation();

    bool IsAtFieldEnd() const { return m_last == m_separator || m_last == L'\n'; }

    int m_line = 0;
    int m_column = 0;
    int m_fieldStart = 0;
    int m_errors = 0;
    int m_field = 0;
    bool m_inQuote = false;
    std::int64_t m_chars = 0;
    wchar_t m_last = L'\n';  ///< a line feed at the start of a record
    wchar_t m_separator = L'\t';
    wchar_t m_comment = L'!';
    wchar_t m_commentLine = L'!';
    CString m_lineText;
    Source m_given;    ///< by `SetBuffer`; the buffer is the rest of this and then of the next
    Source m_written;  ///< by `WriteString`
    CFile* m_file = nullptr;
    bool m_atFileStart = false;  ///< a byte-order mark here is no part of the data
    std::wstring m_pending;  ///< taken from the file with the character before, and still to give
    Mode m_mode = MODE_REPLACE;
};

}  // namespace Korva::Util
