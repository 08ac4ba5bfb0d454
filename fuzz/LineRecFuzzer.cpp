#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/mman.h>

#include "kvutil/platform/Unicode.h"
#include "kvutil/text/LineRec.h"

namespace {

using Korva::Util::CLineRec;

void Require(bool condition) {
    if (!condition) std::abort();
}

/// Every kind of read in turn, and a log of what they gave.
CString ReadAll(CLineRec reader) {
    CString log;
    for (CString text; reader.ReadKey(text, log.GetLength() % 3 == 1);) {
        log += text + L'\n';
        reader.ReadString(text);
        log += text + L'\n';

        bool flag = false;
        int number = 0;
        int line = 0;
        int column = 0;
        if (!reader.ReadYesNo(flag)) reader.ReadRecord();
        if (!reader.ReadInt(number)) reader.ReadError(text, line, column);
        log.AppendFormat(L"%d %d\n", flag, number);
    }
    return log;
}

/// The characters of the file, read one by one.
std::wstring Decode(CFile& file) {
    file.Seek(0, CFile::begin);
    CLineRec reader(&file);
    std::wstring text;
    for (wchar_t c = 0; reader.ReadChar(c);) {
        text += c;
    }
    Require(reader.IsEndOfFile());
    return text;
}

/// The characters of a text that belong to ASCII, with each line end (CR LF, or a CR alone) as LF.
std::wstring AsciiOf(std::wstring_view text) {
    std::wstring ascii;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c < 0 || c > 0x7F) continue;
        if (c == L'\r' && text.substr(i + 1).starts_with(L'\n')) continue;
        ascii += c == L'\r' ? L'\n' : c;
    }
    return ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int memoryFile = memfd_create("records", 0);
    CFile file(FormatString(L"/proc/self/fd/%d", memoryFile),
               CFile::modeCreate | CFile::modeReadWrite);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    file.Write(bytes.data(), bytes.size());

    // No ASCII byte is ever swallowed (a line end reads as LF), and well-formed text comes through
    // whole.
    const std::wstring decoded = Decode(file);
    Require(AsciiOf(decoded) == AsciiOf(std::wstring(bytes.begin(), bytes.end())));
    const std::wstring text = Korva::Platform::FromUtf8(bytes);
    const bool isPlain = bytes.find('\r') == bytes.npos && Korva::Platform::ToUtf8(text) == bytes;
    Require(!isPlain || decoded == text);

    // A buffer reads as a file does, as long as its last line is ended.
    file.Seek(0, CFile::begin);
    const CString fromFile = ReadAll(&file);
    CLineRec reader;
    reader.SetBuffer(decoded.c_str());
    const CString fromBuffer = ReadAll(reader);
    const bool isComparable = isPlain && bytes.ends_with('\n') && bytes.find('\0') == bytes.npos;
    Require(!isComparable || fromFile == fromBuffer);
    return 0;
}
