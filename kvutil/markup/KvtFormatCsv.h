#pragma once

#include <string>

#include "kvutil/Export.h"
#include "kvutil/markup/KvtFormat.h"

namespace Korva {

/// Writes report text as delimited text for spreadsheets.
///
/// Tags are dropped. Entities become the characters that they stand for in Unicode ("&alpha;" is
/// α, "&lt;" is <, "&#8364;" is €); an unknown one stays as it is. Subscripts and superscripts
/// become Unicode digits where they can, and "&/n;" and "&\n;" otherwise, cell by cell. A field
/// that holds the delimiter, a double quote, CR or LF is quoted, whatever the delimiter, TAB
/// included, so that a CSV reader reads it back whole. A table cell that spans n columns, an empty
/// one too, is followed by n - 1 empty fields, so that the cells after it stay under their
/// headings. A table starts and ends a line, so that text around it does not join its first or last
/// cell, even when it comes in another call, and ends where the specification of the next one
/// begins.
class KVUTIL_API CKvtFormatCsv : public CKvtFormat {
public:
    CKvtFormatCsv() : CKvtFormatCsv(L'\t') {}

    /// With `titleBlock`, or whenever a file is set, each `OutputString` starts with the titles
    /// and the time, and tables stand between the lines "START_TABLE", the delimiter and the name,
    /// and "END_TABLE". Each marker starts a line of its own, and so does the title block, even
    /// after text, of this call or an earlier one, that did not end its line. The name is that of
    /// the table's own specification, empty without one, and a field of its own, quoted as a cell
    /// is. Titles 1, 3, 4 and 5 have a line each, 10 is the file's name, 6 to 9 share the last
    /// line, and the others are not written; each of those lines is one field, quoted where it
    /// needs to be.
    explicit CKvtFormatCsv(wchar_t delimiter, bool titleBlock = false)
        : m_delimiter(delimiter), m_titleBlock(titleBlock) {}

    bool IsRich() const override { return false; }
    bool IsGDI() const override { return false; }
    bool IsGrid() const override { return false; }
    bool IsHtml() const override { return false; }
    bool IsCsv() const override { return true; }

    /// Throws `CFileException*` when the file cannot be written, and `COleException*` when the
    /// local time cannot be read.
    void OutputString(const std::wstring& text) override;

private:
    bool IsDecorated() const { return m_titleBlock || m_file != nullptr; }
    void AddTitleBlock();
    void WriteCSV(const std::wstring& text);

    /// Whether the output so far ends its line, so that the next call's output starts a line.
    bool IsAtLineStart() const;

    wchar_t m_delimiter;
    bool m_titleBlock;
    const CStdioFile* m_lastFile = nullptr;  // that was written to last
    bool m_lastFileEndsLine = true;
};

}  // namespace Korva
