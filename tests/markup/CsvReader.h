#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Korva::Testing {

using Record = std::vector<std::wstring>;

/// Reads delimited text as Python's csv module does with its default dialect: a field that starts
/// with a double quote runs to the next lone one, a doubled quote within it is one quote, and LF,
/// CR or CR LF outside quotes ends a record. An empty line is a record without fields.
inline std::vector<Record> ReadCsv(std::wstring_view text, wchar_t delimiter = L',') {
    std::vector<Record> records;
    Record record;
    std::wstring field;
    bool started = false;  // the field has begun, if only with quotes
    bool quoted = false;   // within quotes
    const auto endField = [&] {
        record.push_back(std::exchange(field, {}));
        started = false;
    };
    const auto endRecord = [&] {
        if (started || !record.empty()) endField();
        records.push_back(std::exchange(record, {}));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (quoted) {
            if (c != L'"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == L'"') {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == L'"' && !started) {
            started = quoted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == L'\n' || c == L'\r') {
            endRecord();
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            field += c;
            started = true;
        }
    }
    if (started || !record.empty()) endRecord();
    return records;
}

}  // namespace Korva::Testing
