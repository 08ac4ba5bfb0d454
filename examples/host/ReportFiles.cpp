#include <kvutil/markup.h>

#include "Report.h"

namespace Example {
namespace {

using namespace Korva;

constexpr const wchar_t* kProgram = L"KvUtil example host";
constexpr const wchar_t* kProject = L"Example office building";
constexpr const wchar_t* kSubject = L"Floor beam and finite-element mesh";

constexpr unsigned kNewFile = CFile::modeCreate | CFile::modeWrite;

void WriteFile(const CString& path, const CString& text) {
    CStdioFile file(path, kNewFile);
    file.WriteString(text);
    file.Close();  // unlike the destructor, this reports a failure
}

/// The renderers name classes, and leave it to the host to say how they look.
CString StyleSheet() {
    const auto program =
        Platform::ToNativePath(Platform::ModuleFileName(Platform::ExecutableModule()));
    CStdioFile file(Platform::FromNativePath(program.parent_path() / "Report.css"),
                    CFile::modeRead);
    CString text;
    for (CString line; file.ReadString(line);) {
        text += line + L'\n';
    }
    return text;
}

/// The short way from the section library to HTML: look a value up, and ask for a cell.
CString AdoptedSection(const CString& name) {
    CString titles = Util::AddTableCell(L"Adopted floor beam");
    CString values = Util::AddTableCell(name);
    const auto add = [&](const CString& title, double SectName::*property,
                         const Util::CFormat& format) {
        titles += Util::AddTableCell(title, L"right");
        values += Util::AddTableCell(LookUp(name, property), format, /*withLabel=*/true, L"right");
    };
    add(L"Mass", &SectName::SECT_MASS_PER_L, Decimals(1, Dimension::MASS_PER_LENGTH));
    add(L"Second moment", &SectName::SECT_I_XX, Decimals(0, Dimension::SECOND_MOMENT_AREA));
    add(L"Plastic modulus", &SectName::SECT_ZP_XX, Decimals(0, Dimension::FIRST_MOMENT_AREA));
    return L"<table class='adopted'><tr>" + titles + L"</tr>\n<tr>" + values + L"</tr></table>\n";
}

}  // namespace

// The cell and fragment builders escape no text. These are all our own; escape any that come
// from a user. The report text goes through KvtToHtml, which writes it as text.
void WriteHtml(const CString& path, const Report& report) {
    CString page = FormatString(
        L"<!DOCTYPE html>\n<html lang='en'>\n<head>\n<meta charset='utf-8'>\n<title>%s</title>\n"
        L"<style>\n%s</style>\n</head>\n<body>\n",
        kProject, StyleSheet());
    page.AppendFormat(L"<header>\n%s<div>%s</div>\n<aside>%s<br>%s</aside>\n</header>\n",
                      Util::AddHeader(kProject, 1), kSubject, kProgram,
                      CTime::GetCurrentTime().Format(L"%Y-%m-%d"));
    page += AdoptedSection(report.design.section.name);
    page += L"<main>\n" + KvtToHtml(ReportText(report, /*withPictures=*/true)) + L"</main>\n";
    WriteFile(path, page + L"</body>\n</html>\n");
}

void WriteCsv(const CString& path, const Report& report) {
    // A spreadsheet has no subscripts, and "Wpl" reads better than the writer's "W&/pl;".
    CString text = ReportText(report, /*withPictures=*/false);
    text.Replace(L"<sub>", L"");
    text.Replace(L"</sub>", L"");

    CKvtFormatCsv csv(L',', /*titleBlock=*/true);
    csv.SetTitles(kProgram, L"", kProject, kSubject, L"", L"", L"", L"", L"", L"results.db3", L"",
                  L"");
    csv.OutputString(text.str());
    // The byte-order mark tells a spreadsheet that the file is in UTF-8.
    WriteFile(path, L'\uFEFF' + CString(csv.Buffer()));
}

void WriteSvg(const CString& path, const Picture& picture) {
    WriteFile(path, FormatString(L"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 %i %i'>"
                                 L"%s</svg>\n",
                                 picture.width, picture.height, picture.content));
}

}  // namespace Example
