#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/File.h"

namespace Korva {

/// The base of the output formats of a report, and the writers with which its text is composed:
///
///     std::wstring report;
///     CKvtFormat::AddHeader(report, L"Loads", 0, 2);
///     CKvtFormat::StartTable(report, 2, widths, L"Loads");
///     CKvtFormat::AddTableData(report, L"Dead", CKvtFormat::kBold, 1, 0, true);
///     CKvtFormat::AddTableData(report, L"12.5", 0, 1, 0, true);
///     CKvtFormat::EndTableRow(report);
///     CKvtFormat::EndTable(report);
///     format.OutputString(report);
///
/// The writers append to `out` and do not escape their texts, which may hold tags and entities.
/// Arguments without a name have no effect.
class KVUTIL_API CKvtFormat {
public:
    /// The `flags` of the writers. They are not a state word, in which centring has other bits.
    enum Flags : int {
        kBold = 0x1,
        kItalic = 0x2,
        kStrikeOut = 0x4,
        kUnderline = 0x8,
        kAlignLeft = 0x100000,  ///< for table cells; of several alignments the first counts
        kAlignRight = 0x200000,
        kAlignCentre = 0x400000,
    };

    explicit CKvtFormat(bool useAltBackColour = true) : m_useAltBackColour(useAltBackColour) {}

    /// A copy writes to the same file.
    CKvtFormat(const CKvtFormat&) = default;
    CKvtFormat& operator=(const CKvtFormat&) = default;
    virtual ~CKvtFormat() = default;

    virtual bool IsRich() const = 0;
    virtual bool IsGDI() const = 0;
    virtual bool IsGrid() const = 0;
    virtual bool IsHtml() const = 0;
    virtual bool IsCsv() const = 0;

    /// Renders one piece of report text, to the file or else to the buffer.
    virtual void OutputString(const std::wstring& text) = 0;

    /// The file stays the caller's; null collects the output in the buffer. Empties the buffer.
    void SetFile(CStdioFile* file);

    /// Valid until the buffer changes.
    const wchar_t* Buffer() const { return m_buffer.c_str(); }

    void SetTitles(const CString& t1, const CString& t2, const CString& t3, const CString& t4,
                   const CString& t5, const CString& t6, const CString& t7, const CString& t8,
                   const CString& t9, const CString& t10, const CString& t11, const CString& t12);

    // Kept for the host's formats; the library does not use them.
    void SetTableHeader(const CString& header) { m_tableHeader = header; }
    CString TableHeader() const { return m_tableHeader; }
    void SetAltBackColour(int colour) { m_altBackColour = colour; }
    int AltBackColour() const { return m_altBackColour; }
    void SetUseAltBackColour(bool use) { m_useAltBackColour = use; }
    bool IsUseAltBackColour() const { return m_useAltBackColour; }

    /// A heading of level 1 to 6, with a line feed before and after it.
    static void AddHeader(std::wstring& out, const CString& text, int, int level);
    static void AddHorzLine(std::wstring& out);
    static void AddBlankLine(std::wstring& out);
    static void AddString(std::wstring& out, const CString& text, int flags = 0);

    /// Mark-up has no lists, notes or links: these write as `AddString` does, and `SetLink`
    /// nothing.
    static void AddList(std::wstring& out, const CString& text, int flags = 0);
    static void AddNote(std::wstring& out, const CString& text, int flags = 0);
    static void AddLink(std::wstring& out, const CString& text, int flags = 0, bool = false);
    static void SetLink(std::wstring& out, const CString&);

    /// `widths` are the least widths of the columns in characters, and `aligns` their alignment
    /// flags, or 0. A double quote, a '<' and a '&' in the name are written as
    /// references, so that a tag within it does not cut the specification short.
    static void StartTable(std::wstring& out, int count, const int* widths, const CString& name);
    static void StartTable(std::wstring& out, int widthCount, const int* widths, int alignCount,
                           const int* aligns, const CString& name);
    static void StartTableRow(std::wstring& out);

    /// One cell, with blanks for the line feeds and TABs of its text. A cell of report text spans
    /// at most 7 columns, so a wider `span` is written as a cell of 7 followed by empty cells that
    /// cover the rest, and the cells after it stay in their columns. A `span` below 2 counts as 1.
    static void AddTableData(std::wstring& out, const CString& text, int flags = 0, int span = 1,
                             int = 0, bool addTab = true);
    static void AddTableHeader(std::wstring& out, const CString& text, int flags = 0, int span = 1,
                               int = 0);

    /// A cell that holds a short rule.
    static void AddTableHorzLine(std::wstring& out);
    static void EndTableRow(std::wstring& out);
    static void EndTable(std::wstring& out);

    /// `type` is `kBmp`, `kJpeg` or `kPng` of `KvtHtmlState`. The data must be on one line.
    static void AddHtmlImage_Base64(std::wstring& out, const CString& data, int type);
    static void AddHtmlImage(std::wstring& out, const CString& address);

    /// Only `KvtToHtml` draws pictures and formulas. Two formulas with nothing between them, not
    /// even a line feed, become one.
    static void StartSvgGraphics(std::wstring& out, int width, int height);
    static void AddSvgData(std::wstring& out, const CString& data);
    static void EndSvgGraphics(std::wstring& out);
    static void StartMathML(std::wstring& out);
    static void AddMathMLData(std::wstring& out, const CString& data);
    static void EndMathML(std::wstring& out);

protected:
    /// Numbered from 1, as the arguments of `SetTitles` are.
    const CString& Title(int number) const { return m_titles.at(number - 1); }

    CStdioFile* m_file = nullptr;
    std::array<CString, 12> m_titles;
    CString m_tableHeader;
    std::wstring m_buffer;
    std::int32_t m_altBackColour = 0;
    bool m_useAltBackColour;
};

}  // namespace Korva
