#pragma once

#include <vector>

#include "kvutil/Export.h"

namespace Korva::Util {

/// One counted cycle of a load or stress history.
struct CCycle3 {
    double amplitude = 0;  ///< Half the range.
    double mean = 0;
    double count = 1;  ///< 0.5 for a half cycle.
};

/// A cycle with its place in a second series, which is usually the times of the samples.
struct CCycle5 {
    double amplitude = 0;
    double mean = 0;
    double count = 1;
    double start = 0;   ///< The second series at the first point of the range.
    double period = 0;  ///< Twice its change over the range.
};

/// Replaces `cycles` with those of `history`, by the three-point rule of ASTM E1049. Cycles come in
/// the order in which they close, then the half cycles left over. Those of no amplitude are left
/// out. A NaN in the history gives cycles of NaN amplitude.
///
/// The history is first reduced to its turning points, as ASTM E1049 does, so that a sampled
/// signal keeps its cycles: a run of equal points counts once, and a point between a rise and a
/// rise (or a fall and a fall) is dropped. So 0, 1, 2, 0 and 0, 2, 2, 0 are both two half cycles
/// of amplitude 1, as 0, 2, 0 is. A history of turning points is counted as it stands.
KVUTIL_API void Rainflow3(const std::vector<double>& history, std::vector<CCycle3>& cycles);

/// The same count. A turning point keeps its place in `times`: of a run of equal points, that of
/// the first. Throws `std::invalid_argument` unless the two series have one length.
KVUTIL_API void Rainflow5(const std::vector<double>& history, const std::vector<double>& times,
                          std::vector<CCycle5>& cycles);

}  // namespace Korva::Util
