#include <iostream>

#include <kvutil/steel.h>
#include <kvutil/units.h>

int main() {
    using namespace Korva;

    // Quantities are held in SI units: here a span of 6 m under 20 kN/m.
    const double span = 6, shear = 20e3 * span / 2;
    CBeamMoment beam(span);
    beam.SetSubSpans({0, 1});
    beam.SetMoment(0, /*start*/ 0, shear, /*end*/ 0, -shear);

    // They are converted only when they are written.
    Data::CUnit metric, imperial;
    metric.SetUnitkNm();
    imperial.SetUnitKipft();
    for (const Data::CUnit& units : {metric, imperial}) {
        const Util::CFormat format(4, units, Dimension::MOMENT, /*includeUnit=*/true);
        std::cout << Platform::ToUtf8(StringFrom(beam.Moment(span / 2), format)) << '\n';
    }  // 90.00kNm, 66.38kip-ft
}
