#include "kvutil/numerics/private/ExpressionScanner.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>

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

/// A minus that starts the text or a group is the sign of the number after it, or else of a new 1.
std::wstring MarkLeadingSigns(std::wstring_view text) {
    std::wstring marked;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::wstring_view rest = text.substr(i + 1);
        const bool leads = i == 0 ? !rest.empty() : text[i - 1] == L'(';
        if (text[i] == L'-' && leads) {
            marked += kSignMark;
            if (!rest.empty() && !StartsWithNumber(rest)) marked += L"1*";
        } else {
            marked += text[i];
        }
    }
    return marked;
}

/// The text with one group for each argument, and with its signs marked.
std::wstring Process(CString text) {
    text.Remove(L' ');
    text.MakeLower();
    text.Replace(L")(", L")*(");
    text.Replace(L"log+", L"logadd");
    text.Replace(L"log-", L"logsub");
    text.Replace(L"+-", L"-");
    text.Replace(L"--", L"+");
    for (const wchar_t operation : {L'*', L'/', L'^'}) {
        text.Replace(std::wstring{operation, L'-'}, std::wstring{operation, kSignMark});
    }
    // Only now, so that the groups of two arguments do not multiply.
    text.Replace(CString(Platform::UserListSeparator()), L")(");
    return MarkLeadingSigns(text);
}

/// Whether a '+' or '-' after `operand` is the sign of its exponent, as in 1e-5.
bool AwaitsExponent(std::wstring_view operand) {
    return operand.ends_with(L'e') && StartsWithNumber(WithoutSign(operand));
}

/// The keyword that `rest` starts with, unless its first character belongs to `operand`.
const Keyword* FindKeyword(std::wstring_view operand, std::wstring_view rest) {
    if ((rest.front() == L'+' || rest.front() == L'-') && AwaitsExponent(operand)) return nullptr;
    const Keyword* found = std::ranges::find_if(
        kKeywords, [rest](const Keyword& keyword) { return rest.starts_with(keyword.text); });
    return found != std::end(kKeywords) ? found : nullptr;
}

std::optional<double> ReadNumber(std::wstring_view operand) {
    CString text(operand);
    text.Replace(kSignMark, L'-');
    text.TrimLeft();
    // The C library would also take 0x1 as hexadecimal, and stop short at a zero character.
    if (text.str().find_first_not_of(L"0123456789.e+-") != std::wstring::npos) return std::nullopt;

    const Platform::ScopedClassicLocale decimalPoint;
    double number = 0;
    return StringTo(text, number) ? std::optional(number) : std::nullopt;
}

Token NameToken(std::wstring_view name, std::vector<CSymbol>& symbols) {
    if (name == L"pi") return {Code::Number, std::numbers::pi};
    if (name == L"g") return {Code::Number, kGravity};
    return {Code::Symbol, static_cast<double>(FindOrAddSymbol(symbols, name))};
}

/// Appends the tokens of one operand, which may be empty.
bool ExtractNumber(std::wstring_view operand, std::vector<CSymbol>& symbols,
                   std::vector<Token>& tokens) {
    if (operand.empty()) return true;
    if (StartsWithLetter(operand)) {
        tokens.push_back(NameToken(operand, symbols));
    } else if (const std::wstring_view name = WithoutSign(operand); StartsWithLetter(name)) {
        tokens.push_back({Code::Open});
        tokens.push_back({Code::Number, -1});
        tokens.push_back({Code::Multiply});
        tokens.push_back(NameToken(name, symbols));
        tokens.push_back({Code::Close});
    } else {
        const std::optional<double> number = ReadNumber(operand);
        if (!number) return false;
        tokens.push_back({Code::Number, *number});
    }
    return true;
}

bool Scan(std::wstring_view text, std::vector<CSymbol>& symbols, std::vector<Token>& tokens) {
    std::size_t operandStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::wstring_view operand = text.substr(operandStart, at - operandStart);
        const Keyword* keyword = FindKeyword(operand, text.substr(at));
        if (keyword == nullptr) {
            ++at;
            continue;
        }
        if (!ExtractNumber(operand, symbols, tokens)) return false;
        // In 2*-x(3), the group that holds -x must not look like an argument before (3).
        if (keyword->code == Code::Open && !operand.empty() && tokens.back().code == Code::Close) {
            tokens.push_back({Code::Multiply});
        }
        tokens.push_back({keyword->code});
        at += keyword->text.size();
        operandStart = at;
    }
    return ExtractNumber(text.substr(operandStart), symbols, tokens);
}

}  // namespace

std::size_t FindOrAddSymbol(std::vector<CSymbol>& symbols, std::wstring_view name) {
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (Platform::EqualsNoCase(symbols[i].name, name)) return i;
    }
    symbols.push_back({CString(name).MakeLower(), 0});
    return symbols.size() - 1;
}

bool CreateStack(CString& text, std::vector<CSymbol>& symbols, std::vector<Token>& tokens) {
    const std::wstring marked = Process(text);
    text = marked;
    text.Replace(kSignMark, L'-');
    return !marked.empty() && Scan(marked, symbols, tokens);
}

}  // namespace Korva::Util::Expression
