/*
 * Works out effective lengths for lateral-torsional buckling by matching restraint bits against
 * constant tables. Each query bends a copy of the restraint in the assumed direction, takes its
 * consistent bits and picks the first table row that they satisfy; the row's factor times the
 * length gives the answer. No match gives an infinite length, which `FailOutsideTable` also
 * records in the result. The result is touched only through a pointer that may be null, so the
 * lengths never depend on it.
 */
#include "kvutil/steel/CodeShare.h"

#include <algorithm>
#include <cmath>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/steel/private/Bits.h"

namespace Korva::Steel {
namespace {

using Data::CRestraint;
using enum CRestraint::Bits;

/// A restraint meets a condition when it has all of `allOf` and, if any are named, one of `oneOf`.
struct Condition {
    int allOf;
    // 0 names no alternatives and must be tested apart, because no flags share a bit with 0 and
    // such a row could never apply.
    int oneOf;

    bool IsMetBy(int flags) const {
        return HasAll(flags, allOf) && (oneOf == 0 || HasAny(flags, oneOf));
    }
};

struct Factor {
    double normal;
    double destabilizing;

    double For(bool isDestabilizing) const { return isDestabilizing ? destabilizing : normal; }
};

/// The effective length is `factor` times the length plus `depths` times the depth.
struct BeamEnd {
    Condition condition;
    Factor factor;
    double depths;
    // Written out by hand to match `factor` and `depths`. The verbose line is built from these
    // texts alone, so change them together with the figures.
    const wchar_t* normalText;
    const wchar_t* destabilizingText;
    // False only for the row that needs nothing but `FCL`; `Table13End` then refuses it where
    // `endSwitch` is set.
    bool holdsAtMemberEnd;
};

struct CantileverTip {
    Condition condition;
    // Counts from 1, so it is one more than the index into `CantileverSupport::byTip`.
    int number;
};

struct CantileverSupport {
    Condition condition;
    wchar_t letter;
    Factor byTip[4];
};

constexpr int kAnyLateral = FCL | FTL | MINV;

// In each table the first row whose condition is met applies.
// clang-format off
constexpr BeamEnd kTable13[] = {
    {{FCL | TP | FCW | FTW, 0},           {0.7,  0.85}, 0, L"0.7L",    L"0.85L",   true},
    {{FCL | TP | FCW,       0},           {0.75, 0.9},  0, L"0.75L",   L"0.9L",    true},
    {{FCL | TP | FCP | FTP, 0},           {0.8,  0.95}, 0, L"0.8L",    L"0.95L",   true},
    {{FCL | TP | FCP,       0},           {0.85, 1.0},  0, L"0.85L",   L"1.0L",    true},
    {{FCL | TP,             0},           {1.0,  1.2},  0, L"1.0L",    L"1.2L",    true},
    {{TP,                   kAnyLateral}, {1.0,  1.2},  2, L"1.0L+2D", L"1.2L+2D", true},
    {{TF,                   kAnyLateral}, {1.2,  1.4},  2, L"1.2L+2D", L"1.4L+2D", true},
    {{FCL,                  0},           {1.0,  1.2},  0, L"1.0L",    L"1.2L",    false},
};

// Order matters: a tip with `TR` and `FTL` meets all four rows and must stop at 4. The last row
// asks for nothing, so a search here always succeeds.
constexpr CantileverTip kTable14Tips[] = {
    {{TR,  FCL | FTL}, 4},
    {{TR,  0},         3},
    {{FTL, 0},         2},
    {{0,   0},         1},
};

// The row for d asks for all that c does and more, so it has to stand before it or it would never
// be reached.
constexpr CantileverSupport kTable14[] = {
    //                                          tip 1       tip 2       tip 3       tip 4
    {{MINV | TR | FCW | FTW, 0},         L'd', {{0.8, 1.4}, {0.7, 1.4}, {0.6, 0.6}, {0.5, 0.5}}},
    {{MINV | TR,             0},         L'c', {{1.0, 2.5}, {0.9, 2.5}, {0.8, 1.5}, {0.7, 1.2}}},
    {{TP,                    FCL | FTL}, L'b', {{2.0, 5.0}, {1.8, 5.0}, {1.6, 3.0}, {1.4, 2.4}}},
    {{FTL,                   0},         L'a', {{3.0, 7.5}, {2.7, 7.5}, {2.4, 4.5}, {2.1, 3.6}}},
};
// clang-format on

/// The consistent bits of a restraint when the member bends in the given direction.
int BitsWhenBent(CRestraint restraint, CCodeShare::LT_BuckleDirection direction) {
    // `restraint` is a copy, so the caller's keeps its own moments. Only My is replaced, and
    // `MakeConsistent` must follow that, since the sign of My decides which flange is in
    // compression.
    Vec3<double> forces;
    Vec3<double> moments;
    bool useMomentSign = true;
    restraint.GetForcesAndMoments(forces, moments, useMomentSign);
    if (direction == CCodeShare::NEGATIVE_MOMENT) moments.y = -1;
    if (direction == CCodeShare::POSITIVE_MOMENT) moments.y = 1;
    restraint.SetForcesAndMoments(forces, moments, useMomentSign);
    restraint.MakeConsistent();
    return restraint.RestFlag();
}

/// The first row that applies, or null.
template <class Row, std::size_t N>
const Row* FindRow(const Row (&table)[N], int flags) {
    for (const Row& row : table) {
        if (row.condition.IsMetBy(flags)) return &row;
    }
    return nullptr;
}

bool HasMajorMoment(const CRestraint& restraint) {
    constexpr double kSmallestMoment = 1.0;  // Nm
    Vec3<double> forces;
    Vec3<double> moments;
    bool useMomentSign = true;
    restraint.GetForcesAndMoments(forces, moments, useMomentSign);
    return std::abs(moments.y) >= kSmallestMoment;
}

}  // namespace

CCodeShare::Table13Finding CCodeShare::Table13End(double L, double D, LT_BuckleDirection dir,
                                                  const CRestraint& end, bool destabilizing,
                                                  bool endSwitch) {
    const CString heading = L"<i>BS5950-1:2000 Table 13 and clause 4.3.5.2</i> condition: ";

    const BeamEnd* row = FindRow(kTable13, BitsWhenBent(end, dir));
    if (row == nullptr || (endSwitch && !row->holdsAtMemberEnd)) {
        return {Infinity(), heading + L"?\n"};
    }
    // With L = 6, D = 0.5 and the row "1.0L+2D", the length is 6 + 2 × 0.5 = 7, or 7.2 + 1 = 8.2
    // when destabilizing.
    const double length = row->factor.For(destabilizing) * L;
    return {row->depths > 0 ? length + row->depths * D : length,
            destabilizing ? heading + row->destabilizingText + L"(destabilizing)\n"
                          : heading + row->normalText + L"(normal)\n"};
}

double CCodeShare::BS5950_1_2000_Table13(double L, double D, LT_BuckleDirection dir,
                                         const CRestraint& end, bool destabilizing,
                                         bool endSwitch) const {
    const Table13Finding found = Table13End(L, D, dir, end, destabilizing, endSwitch);
    Report(found.line);
    return std::isfinite(found.length) ? found.length : FailOutsideTable();
}

double CCodeShare::BS5950_1_2000_Table13(double L, double D, LT_BuckleDirection dir,
                                         const CRestraint& end1, const CRestraint& end2,
                                         bool destabilizing, bool endSwitch1,
                                         bool endSwitch2) const {
    const Table13Finding first = Table13End(L, D, dir, end1, destabilizing, endSwitch1);
    const Table13Finding second = Table13End(L, D, dir, end2, destabilizing, endSwitch2);
    Report(first.line);
    if (second.line != first.line) Report(second.line);
    // Each end is tested before the mean is taken, since an infinite mean alone would not fail the
    // result. Ends of 4.2 and 7 give 5.6.
    if (!std::isfinite(first.length) || !std::isfinite(second.length)) return FailOutsideTable();
    return (first.length + second.length) / 2;
}

double CCodeShare::BS5950_1_2000_Table14(double L, LT_BuckleDirection dir,
                                         const CRestraint& support, const CRestraint& tip,
                                         bool destabilizing) const {
    const CantileverSupport* row = FindRow(kTable14, BitsWhenBent(support, dir));
    const int tipNumber = FindRow(kTable14Tips, BitsWhenBent(tip, dir))->number;
    // Infinity stands in for a missing row so that the report can still be written, with "?" for
    // the letter.
    const double k = row != nullptr ? row->byTip[tipNumber - 1].For(destabilizing) : Infinity();
    if (CMemberResult::TextEnabled(m_result)) {
        Report(FormatString(L"<i>BS5950-1:2000 Table 14</i> condition: %c%i%s%s*L\n",
                            row != nullptr ? row->letter : L'?', tipNumber,
                            destabilizing ? L" (destabilizing) " : L" ",
                            m_result->DesFormat().NoDim(k)));
    }

    double length = k * L;
    // For L = 5, a k of 0.8 turns 4 into max(5.5, 5.2) = 5.5, and a k of 2.5 turns 12.5 into
    // max(14, 16.25) = 16.25. The first term governs below k = 1, the second above.
    if (HasMajorMoment(tip)) {
        // By the greater of 0.3 L and 30%.
        length = std::max(length + 0.3 * L, 1.3 * length);
        Report(L"Le increased due to tip moment: <i>BS5950-1:2000 cl. 4.3.5.4</i>\n");
    }
    return row != nullptr ? length : FailOutsideTable();
}

void CCodeShare::Report(const CString& line) const {
    if (m_result != nullptr) m_result->AddVerbose(line);
}

double CCodeShare::FailOutsideTable() const {
    if (m_result != nullptr) {
        m_result->SetUtilBucklingLT(Infinity());
        // The setter adds no flag when the utilisation is infinite already.
        m_result->AddFlags(CMemberResult::FAIL_BUCKLE_LAT_TORS);
    }
    return Infinity();
}

}  // namespace Korva::Steel
