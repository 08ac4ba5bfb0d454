#pragma once

#include <cstdint>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/ColourRef.h"
#include "kvutil/units/Dimension.h"

namespace Korva {

/// A kind of material, in the host's numbering.
enum class MatType : std::int32_t {};

namespace Data {

/// The colours of a contour plot: key colours, lowest first, spread over a number of grades or over
/// a range of values. The static members name colours, mix them, and give the fixed plot colours.
/// Where there is no colour to give, the answer is 0, which is black.
class KVUTIL_API CSpectrum {
public:
    /// Any other value counts as `Greys`.
    enum class Spectrum : std::int32_t {
        Greys = 0,            ///< near black to near white
        Rainbow = 2,          ///< blue, cyan, lime, gold, red, magenta
        ComputedRainbow = 3,  ///< grades follow `ColourCalc(t)`, and values seven keys like it
        Categorical = 4,      ///< 24 colours that are easy to tell apart
    };
    /// The accessor `Spectrum()` hides the name of the enumeration; this one is always usable.
    using Kind = enum Spectrum;

    CSpectrum() : CSpectrum(Kind::Rainbow) {}
    explicit CSpectrum(Kind kind, int grades = 0);
    /// Copies `count` keys of the caller's in place of the kind's own.
    CSpectrum(Kind kind, int count, const COLORREF* keys, int grades);

    CSpectrum(const CSpectrum&) = default;
    CSpectrum& operator=(const CSpectrum&) = default;
    virtual ~CSpectrum() = default;

    /// Takes the kind's own keys, and sets the grades and the range to 0.
    void Init();

    Kind Spectrum() const { return m_kind; }

    void SetNumGrade(int grades) { m_grades = grades; }
    int NumGrade() const { return m_grades; }

    void SetMinMaxVals(double min, double max);
    double MinVal() const { return m_min; }
    double MaxVal() const { return m_max; }

    /// The colour of a grade, counted from 0. With fewer grades than keys the last keys are used;
    /// with more, neighbouring keys are blended.
    COLORREF Colour(int grade, int grades) const;
    COLORREF Colour(int grade) const { return Colour(grade, m_grades); }

    /// The same with the user's own colours for some grades; the undefined colour in `custom`
    /// stands for none. If there is any, the other grades blend between those and the spectrum's
    /// two ends.
    COLORREF Colour(int grade, int grades, const std::vector<COLORREF>& custom) const;
    COLORREF Colour(int grade, const std::vector<COLORREF>& custom) const {
        return Colour(grade, m_grades, custom);
    }

    /// The colour of a value; 0 outside the range, for NaN, and when the range has no length.
    COLORREF Colour(double value, double min, double max) const;
    COLORREF Colour(double value) const { return Colour(value, m_min, m_max); }

    /// The colours of the curves of a chart, counted from 0. They repeat after `NumCurveColor()`.
    static COLORREF CurveColor(int curve);
    static int NumCurveColor();

    /// The colour in which results of that dimension are drawn.
    static COLORREF UnitColor(Dimension dimension);

    /// Silver for a material without a colour of its own.
    static COLORREF Colour(MatType material);

    /// A caption: "Alice blue", or `withRgb` "RGB (240,248,255) Alice blue". Most colours have no
    /// name; "Red" and "Blue" are a little darker than the pure ones, which have none. A value with
    /// any of its top four bits set is "<undefined>".
    static CString ColourName(COLORREF colour, bool withRgb);

    /// The stored form: "ALICE_BLUE", "RGB(0x123456)" with blue first, or "NO_RGB" when undefined.
    static CString ColourString(COLORREF colour);

    /// Reads a stored form, a name or "RGB (r,g,b)", whatever its case, blanks and underscores;
    /// "gray" is "grey", and the parenthesis may be left out ("RGB 255,0,0"). `colour` is
    /// `fallback` on failure, and also for the empty text and "NO_RGB", which succeed. Each
    /// channel is a whole number from 0 to 255, and a hexadecimal form must be hexadecimal digits
    /// throughout ("RGB(0xZZ)" fails) that fit in a colour.
    static bool ColourID(const CString& text, COLORREF& colour, COLORREF fallback);

    /// Replaces `list` by the named colours in the order in which users are offered them.
    static void LoadStdColours(std::vector<COLORREF>& list, bool black, bool undefined);

    /// Halfway to black and halfway to white.
    static COLORREF Dark(COLORREF colour);
    static COLORREF Light(COLORREF colour);

    /// From the colour itself at 0 to white at 255.
    static COLORREF ColourWash(COLORREF colour, unsigned char wash);

    /// The blend that is `from` at 0 and `to` at 1. Beyond those a channel may wrap round; a `t`
    /// that is not finite gives `from`.
    static COLORREF ColourCalc(COLORREF from, COLORREF to, double t);

    /// A rainbow from deep blue at 0, through green and yellow, to red at 1.
    static COLORREF ColourCalc(double t);

private:
    /// The colour at `fraction` of the way from the first key to the last.
    COLORREF BlendKeys(double fraction) const;

    Kind m_kind;
    std::vector<COLORREF> m_keys;
    int m_grades = 0;
    double m_min = 0;
    double m_max = 0;
};

}  // namespace Data
}  // namespace Korva
