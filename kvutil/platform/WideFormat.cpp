#include "kvutil/platform/WideFormat.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

enum class Size { Default, Char, Short, Long, LongLong, LongDouble };

struct SizePrefix {
    std::wstring_view text;
    Size size;
};

// A prefix stands before any shorter one that it begins with.
constexpr SizePrefix kSizePrefixes[] = {
    {L"I64", Size::LongLong}, {L"I32", Size::Default},  {L"I", Size::Long},
    {L"hh", Size::Char},      {L"h", Size::Short},      {L"ll", Size::LongLong},
    {L"l", Size::Long},       {L"z", Size::Long},       {L"j", Size::Long},
    {L"t", Size::Long},       {L"L", Size::LongDouble},
};

constexpr int kNoPrecision = -1;

struct Conversion {
    std::string flags;
    int width = 0;  ///< negative to pad on the right
    int precision = kNoPrecision;
    Size size = Size::Default;
    wchar_t type = 0;
};

class Formatter {
public:
    Formatter(const wchar_t* format, std::va_list arguments) : m_rest(format) {
        va_copy(m_arguments, arguments);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() { va_end(m_arguments); }

    std::wstring Run() {
        for (std::size_t percent; (percent = m_rest.find(L'%')) != m_rest.npos;) {
            m_out += m_rest.substr(0, percent);
            const std::wstring_view start = m_rest.substr(percent);
            m_rest = start.substr(1);
            if (!Write(ReadConversion())) m_out += start.substr(0, start.size() - m_rest.size());
        }
        m_out += m_rest;
        return std::move(m_out);
    }

private:
    bool Skip(std::wstring_view text) {
        if (!m_rest.starts_with(text)) return false;
        m_rest.remove_prefix(text.size());
        return true;
    }

    wchar_t Take() {
        if (m_rest.empty()) return 0;
        const wchar_t c = m_rest.front();
        m_rest.remove_prefix(1);
        return c;
    }

    int ReadCount() {
        if (Skip(L"*")) return std::max(va_arg(m_arguments, int), -INT_MAX);
        long long count = 0;
        while (!m_rest.empty() && IsDigit(m_rest.front())) {
            count = std::min<long long>(count * 10 + (Take() - L'0'), INT_MAX);
        }
        return static_cast<int>(count);
    }

    Conversion ReadConversion() {
        Conversion conversion;
        while (m_rest.find_first_of(L"-+ #0") == 0) {
            conversion.flags += static_cast<char>(Take());
        }
        conversion.width = ReadCount();
        if (conversion.flags.find('-') != std::string::npos) {
            conversion.width = -std::abs(conversion.width);
        }
        if (Skip(L".")) conversion.precision = std::max(ReadCount(), kNoPrecision);
        for (const SizePrefix& prefix : kSizePrefixes) {
            if (Skip(prefix.text)) {
                conversion.size = prefix.size;
                break;
            }
        }
        conversion.type = Take();
        return conversion;
    }

    /// False when the conversion is not one that is understood.
    bool Write(const Conversion& conversion) {
        const auto isAnyOf = [&](std::wstring_view types) {
            return types.find(conversion.type) != types.npos;
        };
        const bool narrow = conversion.size == Size::Short || isAnyOf(L"SC");

        if (isAnyOf(L"diuoxX")) {
            WriteInteger(conversion);
        } else if (isAnyOf(L"eEfFgGaA")) {
            WriteReal(conversion);
        } else if (isAnyOf(L"sS")) {
            WritePadded(narrow ? FromUtf8(NextText("(null)", conversion.precision))
                               : NextText(L"(null)", conversion.precision),
                        conversion.width);
        } else if (isAnyOf(L"cC")) {
            const int c = va_arg(m_arguments, int);
            WritePadded(narrow ? FromUtf8(std::string(1, static_cast<char>(c)))
                               : std::wstring(1, static_cast<wchar_t>(c)),
                        conversion.width);
        } else if (isAnyOf(L"p")) {
            WriteNumber(conversion, "", va_arg(m_arguments, void*));
        } else if (isAnyOf(L"%")) {
            m_out += L'%';
        } else {
            return false;
        }
        return true;
    }

    void WriteInteger(const Conversion& conversion) {
        switch (conversion.size) {
            case Size::Char:
                return WriteNumber(conversion, "hh", va_arg(m_arguments, int));
            case Size::Short:
                return WriteNumber(conversion, "h", va_arg(m_arguments, int));
            case Size::Default:
                return WriteNumber(conversion, "", va_arg(m_arguments, int));
            case Size::Long:
                return WriteNumber(conversion, "l", va_arg(m_arguments, long));
            case Size::LongLong:
            case Size::LongDouble:
                return WriteNumber(conversion, "ll", va_arg(m_arguments, long long));
        }
    }

    void WriteReal(const Conversion& conversion) {
        if (conversion.size == Size::LongDouble) {
            WriteNumber(conversion, "L", va_arg(m_arguments, long double));
        } else {
            WriteNumber(conversion, "", va_arg(m_arguments, double));
        }
    }

    template <class Number>
    void WriteNumber(const Conversion& conversion, const char* size, Number value) {
        const std::string format =
            '%' + conversion.flags + "*.*" + size + static_cast<char>(conversion.type);
        const auto print = [&](char* buffer, std::size_t capacity) {
            const int length = std::snprintf(buffer, capacity, format.c_str(), conversion.width,
                                             conversion.precision, value);
            if (length < 0) throw std::length_error("formatted number is too long");
            return static_cast<std::size_t>(length);
        };

        std::array<char, 64> usual;
        const std::size_t length = print(usual.data(), usual.size());
        if (length < usual.size()) {
            m_out += FromUtf8({usual.data(), length});
        } else {
            std::string text(length, '\0');
            print(text.data(), length + 1);
            m_out += FromUtf8(text);
        }
    }

    /// The next argument as text, of which no more than `precision` characters are looked at.
    template <class Char>
    std::basic_string<Char> NextText(const Char* ifNull, int precision) {
        const Char* text = va_arg(m_arguments, const Char*);
        if (text == nullptr) text = ifNull;
        const auto limit = static_cast<std::size_t>(precision);
        std::size_t length = 0;
        while ((precision == kNoPrecision || length < limit) && text[length] != 0) {
            ++length;
        }
        return {text, length};
    }

    void WritePadded(std::wstring_view text, int width) {
        const auto room = static_cast<std::size_t>(std::abs(width));
        const std::size_t pad = room - std::min(room, text.size());
        if (width > 0) m_out.append(pad, L' ');
        m_out += text;
        if (width < 0) m_out.append(pad, L' ');
    }

    std::wstring_view m_rest;
    std::va_list m_arguments;
    std::wstring m_out;
};

}  // namespace

std::wstring FormatWideV(const wchar_t* format, std::va_list arguments) {
    return format != nullptr ? Formatter(format, arguments).Run() : std::wstring();
}

std::wstring Detail::FormatWideUnchecked(const wchar_t* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatWideV(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace Korva::Platform
