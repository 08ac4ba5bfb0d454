#include <cmath>
#include <cstddef>
#include <iterator>
#include <random>
#include <span>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/private/ExpressionProgram.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Expression {
namespace {

struct PowerCase {
    double base;
    double power;  ///< correctly rounded, found by exact rational arithmetic
    /// Where the exact power lies between the midpoints on either side of `power`: 0 at it, 1 or
    /// -1 at a midpoint.
    double place;
};

// Exact ties (the power needs 54 bits), powers within 10^-4 of a tie, powers just short of the
// point where the extended way must give up, and powers that x * x * x rounds wrongly, at either
// sign and at the ends of the bases that the fused way takes.
// clang-format off
constexpr PowerCase kCubes[] = {
    {0x1.9660800000000p-3, 0x1.00011add69b20p-7, +1.0000},
    {-0x1.9661800000000p-192, -0x1.0002feaf4642ep-574, -1.0000},
    {0x1.9662800000000p+194, 0x1.0004e2838465ep+584, +1.0000},
    {-0x1.9663800000000p-3, -0x1.0006c65a241ccp-7, -1.0000},
    {0x1.ff78e7fd797bep+0, 0x1.fe6b22de841a9p+2, -1.0000},
    {-0x1.78d84f8350976p-190, -0x1.984c854494cbap-569, +0.9999},
    {0x1.b012a85395b53p+195, 0x1.33b3dab91bc8bp+587, +0.9999},
    {-0x1.0d595e3e14b97p+0, -0x1.2a2bfdd266fddp+0, -0.9999},
    {0x1.8201e2bb5c88ap+0, 0x1.b6cf724449bdfp+1, -0.8985},
    {-0x1.8743fea205727p-190, -0x1.c8fd019fc19bep-569, +0.8715},
    {0x1.3deffa3330124p+195, 0x1.ea64d0234ffe8p+585, +0.8682},
    {-0x1.12b2a4121ea70p+0, -0x1.3c4a485138b6ep+0, +0.8981},
    {0x1.73cf257bb4292p+0, 0x1.8825f7b257e19p+1, -0.4885},
    {-0x1.2f45e679b98d2p-190, -0x1.a99e979706cb7p-570, +0.3507},
    {0x1.b1852f344d6fep+195, 0x1.36ce20431172cp+587, -0.9553},
    {-0x1.28518873f0ab1p+0, -0x1.8d015c2240fcdp+0, -0.3193},
};

constexpr PowerCase kFourthPowers[] = {
    {0x1.3078000000000p-7, 0x1.001b5335656e0p-27, +1.0000},
    {-0x1.3088000000000p-196, 0x1.00512d01f2f20p-783, +1.0000},
    {0x1.3098000000000p+190, 0x1.00870f4c14288p+761, +1.0000},
    {-0x1.30a8000000000p-7, 0x1.00bcfa14ad7d8p-27, +1.0000},
    {0x1.f9953376a1162p+0, 0x1.e6cf50d902824p+3, -1.0000},
    {-0x1.ddba4cd2390b4p-190, 0x1.841258dca7e1fp-757, +0.9999},
    {0x1.90c4a5ddef1abp+195, 0x1.806890e00fecbp+782, -1.0000},
    {-0x1.e904071d8e959p+0, 0x1.aa120b0935f88p+3, -1.0000},
    {0x1.79b9ee81f678ap+0, 0x1.2f56ea9367e89p+2, +0.8652},
    {-0x1.5b288e184372fp-190, 0x1.b0df97f6517eep-759, -0.8833},
    {0x1.3d5fc1c082e6bp+195, 0x1.2e5e32671ce8fp+781, -0.8666},
    {-0x1.6751ff0304788p+0, 0x1.f0cb7d2edad10p+1, -0.8704},
    {0x1.9ca93cb0ceff6p+0, 0x1.b01c1f019a26ep+2, -0.5234},
    {-0x1.da08e704058fcp-190, 0x1.7835e4296c21bp-757, -0.6437},
    {0x1.85b441c88929cp+195, 0x1.57af457cdb27dp+782, +0.1008},
    {-0x1.34a15573850b2p+0, 0x1.0e65f27caa1e7p+1, +0.2624},
};
// clang-format on

/// Close enough to a midpoint that only `std::pow` decides.
constexpr double kNearTie = 0.95;
/// Far enough from one that the evaluator must round correctly.
constexpr double kClear = 0.86;

struct Power {
    int exponent;
    const PowerCase* cases;
    std::size_t count;
    bool (*fused)(double, double&);
    double (*exact)(double);
};

const Power kPowers[] = {
    {3, kCubes, std::size(kCubes), FusedCube, ExactCube},
    {4, kFourthPowers, std::size(kFourthPowers), FusedFourthPower, ExactFourthPower},
};

bool HasFusedMultiplyAdd() {
    return __builtin_cpu_supports("fma") != 0;
}

TEST(ExpressionPower, TheFusedWayRoundsCorrectlyOrDeclines) {
    if (!HasFusedMultiplyAdd()) GTEST_SKIP() << "no fused multiply-add";
    for (const Power& power : kPowers) {
        for (const PowerCase& c : std::span(power.cases, power.count)) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << c.base << "^" << power.exponent);
            double value = 0;
            const bool sure = power.fused(c.base, value);
            if (sure) {
                EXPECT_EQ(value, c.power);
            }
            if (std::abs(c.place) > kNearTie) {
                EXPECT_FALSE(sure);
            }
        }
    }
}

// Where the fused way is sure, it gives the bits of the slower ways, and it is sure of most bases.
TEST(ExpressionPower, TheFusedWayAgreesWithTheExactWay) {
    if (!HasFusedMultiplyAdd()) GTEST_SKIP() << "no fused multiply-add";
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(-2, 2);
    constexpr int kBases = 200000;
    for (const Power& power : kPowers) {
        int sure = 0;
        for (int i = 0; i < kBases; ++i) {
            const double base =
                std::ldexp(mantissa(random), static_cast<int>(random() % 380) - 190);
            double value = 0;
            if (!power.fused(base, value)) continue;
            ++sure;
            ASSERT_EQ(value, power.exact(base)) << std::hexfloat << base;
        }
        EXPECT_GT(sure, kBases * 8 / 10);
    }
    double value = 0;
    for (const double base : {0.0, -0.0, 0x1p-201, 0x1p201, Infinity(), NaNQuiet()}) {
        EXPECT_FALSE(FusedCube(base, value)) << base;
        EXPECT_FALSE(FusedFourthPower(base, value)) << base;
    }
}

// An exponent that the text gives and one that a symbol gives take different ways.
TEST(ExpressionPower, TheEvaluatorGivesThePowersOfPow) {
    for (const Power& power : kPowers) {
        CEvaluate written;
        CString text = FormatString(L"x^%d", power.exponent);
        ASSERT_EQ(written.Parse(text), 0);
        CEvaluate symbolic;
        text = L"x^n";
        ASSERT_EQ(symbolic.Parse(text), 0);
        symbolic.AddSymbol(L"n", power.exponent);
        for (const PowerCase& c : std::span(power.cases, power.count)) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << c.base << "^" << power.exponent);
            written.AddSymbol(L"x", c.base);
            symbolic.AddSymbol(L"x", c.base);
            const double expected = std::pow(c.base, power.exponent);
            EXPECT_EQ(written.Value(), expected);
            EXPECT_EQ(symbolic.Value(), expected);
            EXPECT_EQ(power.exact(c.base), expected);
            if (std::abs(c.place) < kClear) {
                EXPECT_EQ(written.Value(), c.power);
            }
        }
    }
}

}  // namespace
}  // namespace Korva::Util::Expression
