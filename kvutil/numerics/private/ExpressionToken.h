#pragma once

namespace Korva::Util::Expression {

/// Hosts see these numbers. The hundreds digit of a function is its number of arguments.
enum class Code : int {
    Number = 1,
    Symbol = 2,

    Add = 11,
    Subtract,
    LogAdd,
    LogSubtract,
    Multiply = 21,
    Divide,
    Power = 31,

    Sqrt = 101,
    Abs,
    Exp,
    Ln,
    Log,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Sinh,
    Cosh,
    Tanh,
    Asinh,
    Acosh,
    Atanh,
    Radians,
    Degrees,
    Floor,
    Ceil,
    Sign,

    Min = 201,
    Max,
    Atan2,

    Open = 1000,
    Close,
};

struct Token {
    Code code;
    double value = 0;  ///< The number, or the index of the symbol.
};

constexpr bool IsValue(Code code) {
    return code == Code::Number || code == Code::Symbol;
}

constexpr bool IsArith(Code code) {
    return Code::Add <= code && code <= Code::Power;
}

constexpr bool IsFunction(Code code) {
    return Code::Sqrt <= code && code <= Code::Atan2;
}

constexpr int NumArg(Code function) {
    return static_cast<int>(function) / 100;
}

}  // namespace Korva::Util::Expression
