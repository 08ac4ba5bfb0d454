/*
 * Splits a stream of characters into records, keys and fields, and writes lines back. Each
 * character handed out, from the file or the buffer, passes through Track, which notes it in
 * m_last and follows the quotes; the parsing methods go by m_last to know where they stand. A line
 * feed there means the start of a record, so ReadKey, ReadRecord or SetReadByRecord has to come
 * before the fields. What was decoded too far ahead waits in m_pending, which is used up before
 * the file is read again.
 */
#include "kvutil/text/LineRec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

#include "kvutil/platform/Unicode.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Util {
namespace {

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kContinuation = L'\\';
constexpr wchar_t kInsideRecord = L' ';
constexpr int kLongestSequence = 4;
constexpr wchar_t kByteOrderMark = 0xFEFF;

/// In UTF-8: 0 for ASCII, 1 for a continuation byte, and else the length of the sequence.
int LeadingOnes(char byte) {
    return std::countl_one(static_cast<unsigned char>(byte));
}

/// Reads the continuation bytes that `lead` calls for, as far as they are there.
std::string ReadSequence(CFile& file, char lead) {
    std::string bytes(1, lead);
    const int length = std::min(LeadingOnes(lead), kLongestSequence);
    // Peek leaves a byte that does not belong to the sequence in the file, and the end of the file
    // counts as a 0 byte, which stops the loop. A lead of 0xE2 has three leading ones, so up to
    // two more bytes are read.
    for (char byte = 0; std::ssize(bytes) < length && LeadingOnes(file.Peek().value_or(0)) == 1;) {
        file.Read(&byte, 1);
        bytes += byte;
    }
    return bytes;
}

template <class Integer>
bool ReadIntegerField(CLineRec& reader, Integer& value) {
    value = 0;
    CString field;
    return reader.ReadString(field) && reader.ReadInt(value, std::move(field));
}

template <class Integer>
bool ConvertIntegerField(CLineRec& reader, Integer& value, CString field) {
    value = 0;
    field.Remove(L' ');
    if (Vesk::StringTo(field, value)) return true;
    reader.IncError();
    return false;
}

}  // namespace

CLineRec::CLineRec(CFile* file) {
    if (file != nullptr) SetFile(file);
}

void CLineRec::SetFile(CFile* file) {
    m_line = 1;
    m_column = 0;
    m_fieldStart = 0;
    m_file = file;
    m_atFileStart = true;
    m_pending.clear();
}

void CLineRec::SetBuffer(const wchar_t* text) {
    ++m_line;
    m_given = {text};
    m_written = {};
    Track(L'\n');
}

void CLineRec::SetReadByRecord(bool) {
    m_last = kInsideRecord;
}

CString CLineRec::Buffer() const {
    return m_given.Rest() + m_written.Rest();
}

int CLineRec::NumChar() const {
    return static_cast<int>(std::min<std::int64_t>(m_chars, INT_MAX));
}

bool CLineRec::IsEndOfFile() const {
    // The file can be at its end while decoded characters still wait.
    return m_file != nullptr && m_pending.empty() && m_file->IsAtEnd();
}

bool CLineRec::ReadChar(wchar_t& c) {
    return m_file != nullptr ? ReadCharFromFile(c) : ReadCharFromBuffer(c);
}

bool CLineRec::ReadCharFromFile(wchar_t& c) {
    if (!DecodeFromFile(c)) return false;
    if (std::exchange(m_atFileStart, false) && c == kByteOrderMark && !DecodeFromFile(c)) {
        return false;
    }
    ++m_chars;
    if (c == L'\r') EndLineAtReturn(c);

    if (c == L'\n') {
        ++m_line;
        m_column = 0;
        m_lineText.Empty();
    } else {
        ++m_column;
        m_lineText += c;
    }
    Track(c);
    return true;
}

void CLineRec::EndLineAtReturn(wchar_t& c) {
    wchar_t next = 0;
    // The character goes to the front because decoding it may have queued others that follow it,
    // such as its second surrogate.
    if (DecodeFromFile(next) && next != L'\n') m_pending.insert(m_pending.begin(), next);
    c = L'\n';
}

bool CLineRec::ReadCharFromBuffer(wchar_t& c) {
    Source& source = m_given.IsSpent() ? m_written : m_given;
    if (source.IsSpent()) return false;
    c = source.text[source.position++];
    Track(c);
    return true;
}

bool CLineRec::GetUnicodeCharacter(wchar_t& c) {
    if (c < 0 || c > UCHAR_MAX) return false;
    const auto lead = static_cast<char>(c);
    if (LeadingOnes(lead) == 0) return true;
    if (m_file == nullptr) return false;

    const std::string bytes = ReadSequence(*m_file, lead);
    const std::wstring decoded = Platform::FromUtf8(bytes);
    // The sequence counts as well formed only if encoding the result gives the same bytes back.
    const bool isWellFormed = Platform::ToUtf8(decoded) == bytes;
    if (isWellFormed) {
        c = decoded.front();
        m_pending.append(decoded, 1);
    } else {
        for (const char byte : bytes.substr(1)) {
            // These bytes are later handed out as they are, not decoded again, and c keeps the
            // lead byte.
            m_pending += static_cast<unsigned char>(byte);
        }
    }
    return isWellFormed;
}

bool CLineRec::ReadRecord() {
    if (!SkipToLineEnd()) return false;
    m_last = kInsideRecord;
    return true;
}

bool CLineRec::ReadKey(CString& key, bool sameRecord) {
    key.Empty();
    m_field = 0;
    if (!sameRecord && !SkipToLineEnd()) return false;
    if (!SkipToKey()) return false;

    while (!IsAtFieldEnd()) {
        key += m_last;
        if (!Advance()) return false;
    }
    return true;
}

bool CLineRec::ReadString(CString& value) {
    ++m_field;
    value.Empty();
    m_fieldStart = m_column + 1;
    // The reader does not move here, so asking for more fields than a record has cannot run into
    // the next one.
    if (m_last == L'\n' || IsEndOfFile()) return true;

    if (!Advance()) return false;
    if (IsAtFieldEnd()) return true;
    if (m_last == m_comment || m_last == m_commentLine) return SkipToLineEnd();
    if (m_last == kContinuation && !SkipToContinuation()) return false;

    m_fieldStart = m_column;  // the column of the character just read
    // Separators inside quotes belong to the field. Track clears the quote at a line feed, so one
    // left open ends with its line.
    while (m_inQuote || !IsAtFieldEnd()) {
        value += m_last;
        if (IsEndOfFile()) break;
        if (!Advance()) return false;
    }
    value.Trim();
    return true;
}

bool CLineRec::ReadYesNo(bool& value) {
    CString field;
    // The result is not looked at: a last field that ends with the buffer gives false here, though
    // its text has been read.
    ReadString(field);
    field.MakeUpper();
    const bool isYes = field == L"Y" || field == L"YES";
    const bool isNo = field == L"N" || field == L"NO" || field.IsEmpty();
    if (isYes || isNo) value = isYes;
    return isYes || isNo;
}

bool CLineRec::ReadInt(int& value) {
    return ReadIntegerField(*this, value);
}

bool CLineRec::ReadInt(long& value) {
    return ReadIntegerField(*this, value);
}

bool CLineRec::ReadInt(int& value, CString field) {
    return ConvertIntegerField(*this, value, std::move(field));
}

bool CLineRec::ReadInt(long& value, CString field) {
    return ConvertIntegerField(*this, value, std::move(field));
}

int CLineRec::ReadError(CString& text, int& lineNo, int& column) {
    // The line and its number are taken first, since reading on changes both.
    text = m_lineText;
    lineNo = m_line;
    column = m_fieldStart;

    bool isFirstLine = true;
    bool continues = false;
    // After a line feed the loop goes on only if that line held a backslash; the exchange clears
    // the mark, so each further line needs its own.
    while ((m_last != L'\n' || std::exchange(continues, false)) && Advance()) {
        if (m_last == kContinuation) continues = true;
        if (m_last == L'\n') isFirstLine = false;
        if (isFirstLine) text += m_last;
    }
    return m_errors;
}

bool CLineRec::WriteString(const CString& text) {
    if (m_file != nullptr) {
        try {
            const std::string bytes = Platform::ToUtf8(text) + "\r\n";
            m_file->Write(bytes.data(), bytes.size());
        } catch (CFileException* error) {
            error->Delete();
            return false;
        }
    } else if (m_mode == MODE_APPEND) {
        m_written.text += text + L'\n';
    } else {
        // Marking the given text as read, instead of emptying it, keeps it for Line() while
        // Buffer() gives only the new text.
        m_given.position = m_given.text.GetLength();
        m_written = {text};
    }
    return true;
}

bool CLineRec::DecodeFromFile(wchar_t& c) {
    if (!m_pending.empty()) {
        c = m_pending.front();
        m_pending.erase(0, 1);
        return true;
    }
    unsigned char byte = 0;
    if (m_file == nullptr || m_file->Read(&byte, 1) == 0) return false;
    c = byte;
    GetUnicodeCharacter(c);  // a byte that starts no character stands for itself
    return true;
}

void CLineRec::Track(wchar_t c) {
    m_last = c;
    if (c == kQuote) m_inQuote = !m_inQuote;
    if (c == L'\n') m_inQuote = false;
}

bool CLineRec::Advance() {
    wchar_t c = 0;
    return ReadChar(c);
}

bool CLineRec::SkipAll(wchar_t c) {
    while (m_last == c) {
        if (!Advance()) return false;
    }
    return true;
}

bool CLineRec::SkipToLineEnd() {
    while (m_last != L'\n') {
        if (!Advance()) return false;
    }
    return true;
}

bool CLineRec::SkipToKey() {
    if (!Advance()) return false;
    if (m_last == kContinuation && !SkipToLineEnd()) return false;
    // After a backslash, the line feed and the tabs that indent the next line are passed over
    // here.
    if (!SkipAll(L'\n') || !SkipAll(L'\t')) return false;
    while (m_last == m_commentLine) {
        if (!SkipToLineEnd() || !Advance()) return false;
    }
    return true;
}

// Starts on the backslash and stops on the first character after the separators of the next line
// that does not begin with a comment. If that line holds a separator and then 2, it stops on the
// 2.
bool CLineRec::SkipToContinuation() {
    do {
        if (!SkipToLineEnd() || !Advance() || !SkipAll(m_separator)) return false;
    } while (m_last == m_comment);
    return true;
}

}  // namespace Korva::Util
