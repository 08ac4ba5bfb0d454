#include "kvutil/numerics/Rainflow.h"

#include <cmath>
#include <cstddef>

#include "kvutil/numerics/private/Require.h"

namespace Korva::Util {
namespace {

constexpr double kHalfCycle = 0.5;
constexpr double kFullCycle = 1;

/// The indices of the turning points of `history`: its ends and each peak and valley. Of a run of
/// equal points the first stands for the run, and a point on the way from a valley up to a peak
/// (or down) is dropped. A NaN is kept, with the points on either side of it.
std::vector<std::size_t> TurningPoints(const std::vector<double>& history) {
    std::vector<std::size_t> turns;
    const auto direction = [&](std::size_t from, std::size_t to) {
        return (history[to] > history[from]) - (history[to] < history[from]);
    };
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (!turns.empty() && history[i] == history[turns.back()]) continue;
        const std::size_t n = turns.size();
        if (n >= 2 && direction(turns[n - 2], turns[n - 1]) != 0 &&
            direction(turns[n - 2], turns[n - 1]) == direction(turns[n - 1], i)) {
            turns.back() = i;
        } else {
            turns.push_back(i);
        }
    }
    return turns;
}

/// Calls `record(cycle, from, to)` for each cycle, with the indices of the ends of its range.
template <class Record>
void CountCycles(const std::vector<double>& history, const Record& record) {
    const auto range = [&](std::size_t from, std::size_t to) {
        return std::abs(history[to] - history[from]);
    };
    const auto count = [&](std::size_t from, std::size_t to, double cycles) {
        const CCycle3 cycle{range(from, to) / 2, (history[from] + history[to]) / 2, cycles};
        // NaN is kept: leaving it out would pass off a count with gaps as the whole.
        if (cycle.amplitude != 0) record(cycle, from, to);
    };

    std::vector<std::size_t> open;  // the points before `latest` that are in no cycle yet
    for (const std::size_t latest : TurningPoints(history)) {
        while (open.size() >= 2) {
            const std::size_t from = open[open.size() - 2];
            const std::size_t to = open.back();
            if (range(to, latest) < range(from, to)) break;
            if (open.size() == 2) {
                count(from, to, kHalfCycle);
                open.erase(open.begin());
            } else {
                count(from, to, kFullCycle);
                open.resize(open.size() - 2);
            }
        }
        open.push_back(latest);
    }
    for (std::size_t i = 1; i < open.size(); ++i) {
        count(open[i - 1], open[i], kHalfCycle);
    }
}

}  // namespace

void Rainflow3(const std::vector<double>& history, std::vector<CCycle3>& cycles) {
    cycles.clear();
    CountCycles(history,
                [&](const CCycle3& cycle, std::size_t, std::size_t) { cycles.push_back(cycle); });
}

void Rainflow5(const std::vector<double>& history, const std::vector<double>& times,
               std::vector<CCycle5>& cycles) {
    Numerics::Require(times.size() == history.size(), "Rainflow5: the series differ in length");
    cycles.clear();
    CountCycles(history, [&](const CCycle3& cycle, std::size_t from, std::size_t to) {
        cycles.push_back(
            {cycle.amplitude, cycle.mean, cycle.count, times[from], 2 * (times[to] - times[from])});
    });
}

}  // namespace Korva::Util
