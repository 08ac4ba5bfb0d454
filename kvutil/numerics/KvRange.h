#pragma once

#include "kvutil/Export.h"

/// Turns the extremes of some data into an axis with round ends and steps.
///
/// `min` and `max` hold the extremes on entry and the ends of the axis on return. The axis takes in
/// zero if `includeZero` is set or the data span more than two thirds of their largest magnitude.
/// Data that are all zero, infinite or NaN are taken to run from 0 to 1; any other data, however
/// small their unit, have an axis of their own. The ends and steps are the doubles nearest to their
/// round decimals, as their texts read (1e-5, not 9.999999999999999e-06), and the ends always cover
/// the data: data that end on a round value end there, and data beyond it by the least amount, as
/// 0.1 + 0.2 is beyond 0.3, go on to the next. At the ends of the range of doubles, where no round
/// value is finite, an end is the largest double; where a step would be below the least, it is
/// the length of the axis. So every finite data give finite ends apart, and finite positive steps.
class KVUTIL_API KvRange {
public:
    /// An axis for a chart, with the steps of its `major` and `minor` ticks. `fine` allows more
    /// kinds of round number. With `snap` both ends are the next round values beyond the data;
    /// without it the outer end is a rounder one further out, and the inner end may go to zero.
    static void ChartRange(double& min, double& max, double& major, double& minor, bool fine,
                           bool snap, bool includeZero);
    static void ChartRange(float& min, float& max, float& major, float& minor, bool fine, bool snap,
                           bool includeZero);

    /// A range for a contour plot, with the `interval` for roughly `count` contours: between about
    /// half and twice that many, with zero or without. Without zero the ends are rounded on the
    /// scale of the data's span, so that the contours fall across the data.
    static void ContourRange(double& min, double& max, double& interval, int count,
                             bool includeZero);

protected:
    static void ChartRangeInclZero(double& min, double& max, double& major, double& minor,
                                   bool fine, bool snap);
    static void ChartRangeExclZero(double& min, double& max, double& major, double& minor,
                                   bool fine, bool snap);
    static void ContourRangeInclZero(double& min, double& max, double& interval, int count);
    static void ContourRangeExclZero(double& min, double& max, double& interval, int count);

    /// The interval that gives roughly `n` contours from 0 to a `mantissa` of 1, 2, 5 or 10, and
    /// the step to which the ends are rounded. Both are 1 for any other mantissa.
    static void Increment(double mantissa, int n, double& interval, double& snapStep);

    /// The power of ten at or below `x`; for an exact power below 1, the next one down.
    static double Scale(double x);
};
