#include "kvutil/numerics/private/ExpressionScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <system_error>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Locale.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Util::Expression {
namespace {

constexpr double kGravity = 9.80665;

/// Marks a minus that is a sign, not a subtraction. The text is in lower case, so it cannot clash.
constexpr wchar_t kSignMark = L'M';

struct Keyword {
    std::wstring_view text;
    Code code;
};

// The first match wins, so a keyword stands before any shorter one that it starts with.
// clang-format off
constexpr Keyword kKeywords[] = {
    {L"+", Code::Add},          {L"-", Code::Subtract},
    {L"*", Code::Multiply},     {L"/", Code::Divide},       {L"^", Code::Power},
    {L"(", Code::Open},         {L")", Code::Close},
    {L"logadd", Code::LogAdd},  {L"logsub", Code::LogSubtract},
    {L"sinh", Code::Sinh},      {L"cosh", Code::Cosh},      {L"tanh", Code::Tanh},
    {L"sin", Code::Sin},        {L"cos", Code::Cos},        {L"tan", Code::Tan},
    {L"asinh", Code::Asinh},    {L"acosh", Code::Acosh},    {L"atanh", Code::Atanh},
    {L"atan2", Code::Atan2},
    {L"asin", Code::Asin},      {L"acos", Code::Acos},      {L"atan", Code::Atan},
    {L"sqrt", Code::Sqrt},      {L"abs", Code::Abs},        {L"sign", Code::Sign},
    {L"exp", Code::Exp},        {L"ln", Code::Ln},          {L"log", Code::Log},
    {L"radians", Code::Radians},{L"degrees", Code::Degrees},
    {L"floor", Code::Floor},    {L"ceil", Code::Ceil},
    {L"min", Code::Min},        {L"max", Code::Max},
};
// clang-format on

bool StartsWithLetter(std::wstring_view text) {
    return !text.empty() && text.front() >= L'a' && text.front() <= L'z';
}

bool StartsWithNumber(std::wstring_view text) {
    return !text.empty() && (Platform::IsDigit(text.front()) || text.front() == L'.');
}

std::wstring_view WithoutSign(std::wstring_view operand) {
    return operand.substr(operand.starts_with(kSignMark) ? 1 : 0);
}

/// A minus that starts the text or a group is a sign, not a subtraction.
void MarkLeadingSigns(std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool leads = i == 0 ? text.size() > 1 : text[i - 1] == L'(';
        if (text[i] == L'-' && leads) text[i] = kSignMark;
    }
}

/// Whether a '+' or '-' after `operand` is the sign of its exponent, as in 1e-5.
bool AwaitsExponent(std::wstring_view operand) {
    return operand.ends_with(L'e') && StartsWithNumber(WithoutSign(operand));
}

/// Whether `rest` starts with `keyword`, compared here rather than by the C library, as keywords
/// are short.
constexpr bool StartsWith(std::wstring_view rest, std::wstring_view keyword) {
    if (rest.size() < keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (rest[i] != keyword[i]) return false;
    }
    return true;
}

/// For each character below 128, the keywords that start with it, in the order of `kKeywords`.
class KeywordsByFirst {
public:
    constexpr KeywordsByFirst() {
        for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
            List& list = m_lists[static_cast<std::size_t>(kKeywords[k].text.front())];
            list.keywords[list.count++] = static_cast<std::uint8_t>(k);
        }
    }

    /// The first keyword that `rest` starts with, or null.
    constexpr const Keyword* Find(std::wstring_view rest) const {
        const wchar_t first = rest.front();
        if (first < 0 || static_cast<std::size_t>(first) >= std::size(m_lists)) return nullptr;
        const List& list = m_lists[static_cast<std::size_t>(first)];
        for (std::size_t i = 0; i < list.count; ++i) {
            const Keyword& keyword = kKeywords[list.keywords[i]];
            if (StartsWith(rest, keyword.text)) return &keyword;
        }
        return nullptr;
    }

    constexpr bool MayStart(wchar_t c) const {
        return c >= 0 && static_cast<std::size_t>(c) < std::size(m_lists) &&
               m_lists[static_cast<std::size_t>(c)].count > 0;
    }

private:
    static constexpr std::size_t kMostWithOneFirst = 8;  // those that start with "a"

    struct List {
        std::uint8_t count = 0;
        std::uint8_t keywords[kMostWithOneFirst] = {};
    };

    List m_lists[128];
};

constexpr KeywordsByFirst kKeywordsByFirst;

/// The keyword that `rest` starts with, unless its first character belongs to `operand`.
const Keyword* FindKeyword(std::wstring_view operand, std::wstring_view rest) {
    const wchar_t first = rest.front();
    if (!kKeywordsByFirst.MayStart(first)) return nullptr;
    if ((first == L'+' || first == L'-') && AwaitsExponent(operand)) return nullptr;
    return kKeywordsByFirst.Find(rest);
}

/// Finds what each sign applies to: an operand and the powers that follow it, since a sign binds
/// less tightly than '^'. Works on the marked text, in which every sign is `kSignMark`, in time
/// linear in its length however deeply signs and brackets nest.
class SignedTerms {
public:
    struct Term {
        std::size_t end;
        bool isNumber;  ///< a number with no power, which the sign joins
    };

    explicit SignedTerms(std::wstring_view text)
        : m_text(text), m_closing(text.size(), kNone), m_chainEnd(text.size() + 1, kNone) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'(') open.push_back(i);
            if (text[i] == L')' && !open.empty()) {
                m_closing[open.back()] = i;
                open.pop_back();
            }
        }
    }

    /// The term of the sign at `sign`.
    Term Of(std::size_t sign) {
        bool isNumber = false;
        const std::size_t start = SkipSigns(sign + 1);
        const std::size_t end = OperandEnd(start, isNumber);
        if (end < m_text.size() && m_text[end] == L'^') return {ChainEnd(start), false};
        return {end, isNumber};
    }

private:
    static constexpr std::size_t kNone = std::wstring_view::npos;

    std::size_t SkipSigns(std::size_t at) const {
        while (at < m_text.size() && m_text[at] == kSignMark)
            ++at;
        return at;
    }

    /// The end of the operand at `start` and the powers after it. Each power's operand has the same
    /// end, and is not looked at again.
    std::size_t ChainEnd(std::size_t start) {
        std::vector<std::size_t> starts;
        std::size_t end = kNone;
        for (std::size_t at = start; end == kNone;) {
            if (m_chainEnd[at] != kNone) {
                end = m_chainEnd[at];
                break;
            }
            starts.push_back(at);
            bool ignored = false;
            const std::size_t operandEnd = OperandEnd(at, ignored);
            if (operandEnd < m_text.size() && m_text[operandEnd] == L'^') {
                at = SkipSigns(operandEnd + 1);
            } else {
                end = operandEnd;
            }
        }
        for (const std::size_t at : starts) {
            m_chainEnd[at] = end;
        }
        return end;
    }

    /// A number, a name, a group, or a function with its groups or its operand.
    std::size_t OperandEnd(std::size_t at, bool& isNumber) const {
        for (bool afterFunction = false;; afterFunction = true) {
            if (at >= m_text.size()) return at;
            if (m_text[at] == L'(') return GroupsEnd(at);
            const Keyword* keyword = FindKeyword({}, m_text.substr(at));
            if (keyword == nullptr) {
                const std::size_t start = at;
                while (at < m_text.size() && m_text[at] != kSignMark &&
                       FindKeyword(m_text.substr(start, at - start), m_text.substr(at)) ==
                           nullptr) {
                    ++at;
                }
                isNumber = !afterFunction && StartsWithNumber(m_text.substr(start));
                return at;
            }
            if (!IsFunction(keyword->code)) return at;
            at += keyword->text.size();
        }
    }

    /// After the groups that follow one another from `at`, as the arguments of a function do.
    std::size_t GroupsEnd(std::size_t at) const {
        while (at < m_text.size() && m_text[at] == L'(') {
            at = m_closing[at] == kNone ? m_text.size() : m_closing[at] + 1;
        }
        return at;
    }

    std::wstring_view m_text;
    std::vector<std::size_t> m_closing;   ///< of each '('
    std::vector<std::size_t> m_chainEnd;  ///< of the operands already followed
};

/// Gives each sign the term that it applies to. A sign before a plain number stays with it (-2);
/// at the start of the text or of a group it becomes "-1*" (-x^2 is -1*x^2); elsewhere the term
/// is bracketed with it (2/-x^2 is 2/(-1*x^2), 2^-x is 2^(-1*x)).
std::wstring GroupSigns(std::wstring_view text) {
    SignedTerms terms(text);
    std::vector<int> closings(text.size() + 1);
    std::wstring grouped;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        grouped.append(closings[at], L')');
        // The bracket after a term is no argument: 2*-x(3) is 2*(-1*x)*(3).
        if (closings[at] > 0 && at < text.size() && text[at] == L'(') grouped += L'*';
        if (at == text.size()) break;
        if (text[at] != kSignMark) {
            grouped += text[at];
            continue;
        }
        const SignedTerms::Term term = terms.Of(at);
        const bool leads = at == 0 || text[at - 1] == L'(';
        if (term.isNumber) {
            grouped += kSignMark;
        } else if (leads) {
            grouped += kSignMark + std::wstring(L"1*");
        } else {
            grouped += std::wstring(L"(") + kSignMark + L"1*";
            ++closings[term.end];
        }
    }
    return grouped;
}

/// The list separator of the user's locale, read once, as the decimal point is.
wchar_t ListSeparator() {
    static const wchar_t separator = Platform::UserListSeparator();
    return separator;
}

/// A set of characters below 128.
class CharacterSet {
public:
    /// Ignores those from 128 on.
    void Add(wchar_t c) {
        if (c >= 0 && c < kSize) m_bits[c / kWord] |= std::uint64_t{1} << (c % kWord);
    }
    /// Only for those below 128.
    bool Has(wchar_t c) const { return (m_bits[c / kWord] >> (c % kWord) & 1) != 0; }

private:
    static constexpr wchar_t kWord = 64;
    static constexpr wchar_t kSize = 2 * kWord;
    std::uint64_t m_bits[2] = {};
};

void ReplaceFound(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    std::size_t at = text.find(from);
    if (at == std::wstring::npos) return;
    std::wstring replaced(text, 0, at);
    for (std::size_t next; at != std::wstring::npos; at = next) {
        replaced += to;
        next = text.find(from, at + from.size());
        replaced.append(text, at + from.size(),
                        (next == std::wstring::npos ? text.size() : next) - at - from.size());
    }
    text = std::move(replaced);
}

/// Replaces every `from` from left to right, as `CString::Replace` does, but copies nothing when
/// there is none. `held` tells which characters the text may hold; `from` starts and ends with
/// characters below 128.
inline void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to,
                       const CharacterSet& held) {
    if (held.Has(from.front()) && held.Has(from.back())) ReplaceFound(text, from, to);
}

/// The text without blanks and in lower case, as `CString::Remove` and `CString::MakeLower` make
/// it, and the characters that it holds. `input` is left empty.
std::wstring Compact(CString& input, CharacterSet& held) {
    std::wstring text = std::move(input).str();
    std::size_t kept = 0;
    for (const wchar_t c : text) {
        if (c == L' ') continue;
        const wchar_t lower = Platform::ToLower(c);
        held.Add(lower);
        text[kept++] = lower;
    }
    text.resize(kept);
    return text;
}

/// The text with one group for each argument, and with its signs marked and grouped. `input` is
/// left empty.
std::wstring Process(CString& input) {
    // A replacement only ever adds characters that the text held already, and '*', '(', ')' and
    // the sign mark, which begin none of the later patterns but "(" and ")", and the "ad" and "sub"
    // of "logadd" and "logsub", which end none.
    CharacterSet held;
    std::wstring text = Compact(input, held);
    using namespace std::string_view_literals;
    ReplaceAll(text, L")("sv, L")*("sv, held);
    ReplaceAll(text, L"log+"sv, L"logadd"sv, held);
    ReplaceAll(text, L"log-"sv, L"logsub"sv, held);
    ReplaceAll(text, L"+-"sv, L"-"sv, held);
    ReplaceAll(text, L"--"sv, L"+"sv, held);
    held.Add(L'+');
    held.Add(L'*');
    for (const wchar_t operation : {L'*', L'/', L'^'}) {
        const wchar_t from[] = {operation, L'-'};
        const wchar_t to[] = {operation, kSignMark};
        ReplaceAll(text, {from, 2}, {to, 2}, held);
    }
    // Only now, so that the groups of two arguments do not multiply.
    const wchar_t separator = ListSeparator();
    ReplaceAll(text, {&separator, 1}, L")("sv, held);
    // Every sign is a minus.
    if (!held.Has(L'-')) return text;
    MarkLeadingSigns(text);
    if (text.find(kSignMark) != std::wstring::npos) text = GroupSigns(text);
    return text;
}

/// Reads the whole operand as a decimal number. Only these characters may appear: the C library
/// would also take 0x1 as hexadecimal, and stop short at a zero character.
std::optional<double> ReadNumber(std::wstring_view operand) {
    // A whole number of up to 15 digits is exactly a double.
    constexpr std::size_t kExactDigits = 15;
    if (!operand.empty() && operand.size() <= kExactDigits &&
        std::ranges::all_of(operand, Platform::IsDigit<wchar_t>)) {
        std::int64_t whole = 0;
        for (const wchar_t digit : operand) {
            whole = 10 * whole + (digit - L'0');
        }
        return static_cast<double>(whole);
    }
    const auto isNumberCharacter = [](wchar_t c) {
        return Platform::IsDigit(c) || c == L'.' || c == L'e' || c == L'+' || c == L'-';
    };
    std::string narrow;
    for (const wchar_t c : operand) {
        const wchar_t plain = c == kSignMark ? L'-' : c;
        if (!isNumberCharacter(plain)) return std::nullopt;
        narrow += static_cast<char>(plain);
    }
    double number = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [stop, fault] = std::from_chars(narrow.data(), end, number);
    if (fault == std::errc() && stop == end) return number;
    if (fault != std::errc::result_out_of_range) return std::nullopt;

    // Beyond the range of a double: too large a number is not read ("1e400" is a syntax error),
    // and one too small to hold is read as the C library rounds it, to zero or a subnormal.
    const Platform::ScopedClassicLocale decimalPoint;
    return StringTo(CString(std::wstring(narrow.begin(), narrow.end())), number)
               ? std::optional(number)
               : std::nullopt;
}

Token NameToken(std::wstring_view name, SymbolTable& symbols) {
    using namespace std::string_view_literals;
    if (name == L"pi"sv) return {Code::Number, std::numbers::pi};
    if (name == L"g"sv) return {Code::Number, kGravity};
    return {Code::Symbol, static_cast<double>(symbols.FindOrAdd(name))};
}

/// Appends the tokens of one operand, which may be empty. A sign is part of a number only: the
/// others have been made products.
bool ExtractNumber(std::wstring_view operand, SymbolTable& symbols, std::vector<Token>& tokens) {
    if (operand.empty()) return true;
    if (StartsWithLetter(operand)) {
        tokens.push_back(NameToken(operand, symbols));
    } else {
        const std::optional<double> number = ReadNumber(operand);
        if (!number) return false;
        tokens.push_back({Code::Number, *number});
    }
    return true;
}

bool Scan(std::wstring_view text, SymbolTable& symbols, std::vector<Token>& tokens) {
    std::size_t operandStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::wstring_view operand = text.substr(operandStart, at - operandStart);
        const Keyword* keyword = FindKeyword(operand, text.substr(at));
        if (keyword == nullptr) {
            ++at;
            continue;
        }
        if (!ExtractNumber(operand, symbols, tokens)) return false;
        tokens.push_back({keyword->code});
        at += keyword->text.size();
        operandStart = at;
    }
    return ExtractNumber(text.substr(operandStart), symbols, tokens);
}

}  // namespace

std::size_t SymbolTable::FindOrAdd(std::wstring_view name) {
    const auto nameOf = [this](std::size_t i) -> std::wstring_view { return m_symbols[i].name; };
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_symbols.size(); ++i) {
            if (Platform::EqualsNoCase(m_symbols[i].name, name)) return i;
        }
    } else if (const std::optional<std::size_t> found = FindName(m_index, name, nameOf)) {
        return *found;
    }
    m_symbols.push_back({CString(name).MakeLower(), 0});
    if (m_symbols.size() > kMostSearched) {
        for (std::size_t i = m_index.empty() ? 0 : m_symbols.size() - 1; i < m_symbols.size();
             ++i) {
            SetName(m_index, m_symbols[i].name, i, m_symbols.size(), nameOf);
        }
    }
    return m_symbols.size() - 1;
}

bool CreateStack(CString& text, SymbolTable& symbols, std::vector<Token>& tokens) {
    std::wstring marked = Process(text);
    const bool scanned = !marked.empty() && Scan(marked, symbols, tokens);
    std::ranges::replace(marked, kSignMark, L'-');
    text = CString(std::move(marked));
    return scanned;
}

}  // namespace Korva::Util::Expression
