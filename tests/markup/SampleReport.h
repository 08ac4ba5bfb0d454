#pragma once

#include <string>

#include "kvutil/markup/KvtFormat.h"
#include "kvutil/markup/StateWords.h"

namespace Korva::Testing {

/// A mark-up text and what is expected of it.
struct Case {
    std::wstring markup;
    std::wstring expected;
};

/// A short report with a heading, entities, a table and a picture.
inline std::wstring SampleReport() {
    using Writer = CKvtFormat;
    constexpr int kWidths[] = {4, 12};

    std::wstring out;
    Writer::AddHeader(out, L"Beam B1", 0, 2);
    Writer::AddString(out, L"&gamma;<sub>M0</sub> = 1.0\n");

    Writer::StartTable(out, 2, kWidths, L"Engineer's loads");
    for (const wchar_t* title : {L"Case", L"Note", L"kN/m<sup>2</sup>"}) {
        Writer::AddTableHeader(out, title);
    }
    Writer::EndTableRow(out);
    for (const wchar_t* cell :
         {L"<backcolor>G", L"Slab, screed and services", L"4.5</backcolor>"}) {
        Writer::AddTableData(out, cell);
    }
    Writer::EndTableRow(out);
    Writer::AddTableData(out, L"Total", 0, 2);
    Writer::AddTableData(out, L"12.25", Writer::kBold);
    Writer::EndTableRow(out);
    Writer::EndTable(out);

    Writer::StartSvgGraphics(out, 40, 20);
    Writer::AddSvgData(out, L"<circle r='9'/>");
    Writer::EndSvgGraphics(out);
    return out;
}

}  // namespace Korva::Testing
