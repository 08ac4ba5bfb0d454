#include "kvutil/numerics/Evaluate.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "kvutil/numerics/private/ExpressionChecks.h"
#include "kvutil/numerics/private/ExpressionCompiler.h"
#include "kvutil/numerics/private/ExpressionScanner.h"
#include "kvutil/platform/Locale.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Util {

struct CEvaluate::State {
    // What `Value` reads comes first, together.
    Expression::Program program;
    bool compiled = false;  ///< whether `program` is that of a successful parse
    ErrorCode error = kNoError;
    std::vector<Expression::Token> tokens;
    Expression::SymbolTable symbols;
    Expression::Compiler compiler;

    ErrorCode Parse(CString& text) {
        tokens.clear();
        compiled = false;
        if (!Expression::CreateStack(text, symbols, tokens)) return kSyntaxError;
        if (const ErrorCode fault = Expression::CheckStack(tokens)) return fault;
        compiled = compiler.Compile(tokens, symbols.Symbols(), program);
        return compiled ? kNoError : kSyntaxError;
    }
};

CEvaluate::CEvaluate() : m_state(std::make_unique<State>()) {}

CEvaluate::CEvaluate(const CEvaluate& other) : m_state(std::make_unique<State>(*other.m_state)) {}

CEvaluate& CEvaluate::operator=(const CEvaluate& other) {
    m_state = std::make_unique<State>(*other.m_state);
    return *this;
}

CEvaluate::~CEvaluate() = default;

int CEvaluate::Parse(CString& text) {
    m_state->error = m_state->Parse(text);
    return m_state->error;
}

double CEvaluate::Value() {
    State& state = *m_state;
    if (!state.compiled) [[unlikely]] {
        if (state.error == kNoError) state.error = kEmptyExpression;
        return 0;
    }
    state.error = kNoError;
    return state.program.Run(state.error);
}

bool CEvaluate::Value(double& value) {
    value = Value();
    return Error() == kNoError;
}

int CEvaluate::Error() const {
    return m_state->error;
}

void CEvaluate::AddSymbol(const CString& name, double value) {
    const std::size_t index = m_state->symbols.FindOrAdd(name);
    m_state->symbols[index].value = value;
    if (m_state->compiled) m_state->program.SetSymbol(index, value);
}

int CEvaluate::SetSymbolValues(CString definitions) {
    const Platform::ScopedClassicLocale decimalPoint;
    definitions.Remove(L' ');
    std::wstring_view rest = definitions;
    for (std::size_t equals; (equals = rest.find(L'=')) != rest.npos;) {
        const std::size_t end = std::min(rest.find(L',', equals), rest.size());
        double value = 0;
        StringTo(CString(rest.substr(equals + 1, end - equals - 1)), value);
        AddSymbol(CString(rest.substr(0, equals)), value);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return kNoError;
}

int CEvaluate::NumSymbol() const {
    return static_cast<int>(m_state->symbols.size());
}

CString CEvaluate::SymbolKey(int index) const {
    return Symbol(index).name;
}

double CEvaluate::SymbolValue(int index) const {
    return Symbol(index).value;
}

CSymbol CEvaluate::Symbol(int index) const {
    return m_state->symbols.at(static_cast<std::size_t>(index));
}

int CEvaluate::NumStack() const {
    return static_cast<int>(m_state->tokens.size());
}

int CEvaluate::StackOption(int index) const {
    return static_cast<int>(m_state->tokens.at(static_cast<std::size_t>(index)).code);
}

double CEvaluate::StackValue(int index) const {
    return m_state->tokens.at(static_cast<std::size_t>(index)).value;
}

CString CEvaluate::ErrorString(int code) {
    // clang-format off
    switch (code) {
        case kEmptyExpression:       return L"Empty expression";
        case kMultipleOperators:     return L"Multiple operators defined";
        case kUnbalancedParentheses: return L"Unbalanced parenthesis in expression";
        case kWrongArgumentCount:    return L"Wrong number of arguments supplied to function";
        case kBadVariables:          return L"Error in definition of variables";
        case kSyntaxError:           return L"Syntax error";
        default:                     return {};
    }
    // clang-format on
}

CString CEvaluate::HelpString() {
    return L"Normal mathematical notation is used in expressions:\n"
           L"\n"
           L"The arithmetic operators are +,-,*,/,^: normal operator precedence is followed\n"
           L"The constants pi (3.14...) and g (9.81...) are defined\n"
           L"Parenthesis can be used to clarify the order of operations\n"
           L"\n"
           L"The following functions can be used:\n"
           L"\tsqrt(x)\tsquare root\n"
           L"\tabs(x)\tabsolute value\n"
           L"\texp(x)\te raised to power of\n"
           L"\tln(x)\tnatural logarithm\n"
           L"\tlog(x)\tbase 10 logarithm\n"
           L"\tsin(x)\tsine (in radians)\n"
           L"\tcos(x)\tcosine (in radians)\n"
           L"\ttan(x)\ttangent (in radians)\n"
           L"\tasin(x)\tinverse sine (in radians)\n"
           L"\tacos(x)\tinverse cosine (in radians)\n"
           L"\tatan(x)\tinverse tangent (in radians)\n"
           L"\tatan(y,x)\tinverse tangent of (y/x) (in radians)\n"
           L"\tsinh(x)\thyperbolic sine\n"
           L"\tcosh(x)\thyperbolic cosine\n"
           L"\ttanh(x)\thyperbolic tangent\n"
           L"\tasinh(x)\tinverse hyperbolic sine\n"
           L"\tacosh(x)\tinverse hyperbolic cosine\n"
           L"\tatanh(x)\tinverse hyperbolic tangent\n"
           L"\tradians(x)\tconversion of degrees to radians\n"
           L"\tdegrees(x)\tconversion of radians to degrees\n"
           L"\tfloor(x)\tround a number down to integer value\n"
           L"\tceil(x)\tround a number up to integer value\n"
           L"\tsign(x)\treturn sign of number\n"
           L"\tmax(x,y)\tmaximum of two numbers\n"
           L"\tmin(x,y)\tminimum of two numbers\n";
}

}  // namespace Korva::Util
