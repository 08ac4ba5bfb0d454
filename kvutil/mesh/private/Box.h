#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util::Mesh {

/// A box along the model's axes, empty at first. It only ever saves work: what lies apart by its
/// test would be found to lie apart by the exact one.
struct Box {
    Vec3<double> low{Infinity(), Infinity(), Infinity()};
    Vec3<double> high{-Infinity(), -Infinity(), -Infinity()};

    static Box Everything() { return {Box{}.high, Box{}.low}; }

    static Box Round(const Vec3<double>& a, const Vec3<double>& b) {
        Box box{a, a};
        box.Include(b);
        return box;
    }

    void Include(const Vec3<double>& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }

    Box Grown(double margin) const {
        const Vec3<double> step{margin, margin, margin};
        return {low - step, high + step};
    }

    bool Meets(const Box& other) const {
        return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y &&
               other.low.y <= high.y && low.z <= other.high.z && other.low.z <= high.z;
    }

    bool Contains(const Vec3<double>& p) const { return Meets({p, p}); }
};

/// The index pairs i < j, in ascending order, whose boxes meet and that are `wanted`, which is
/// asked from many threads.
std::vector<std::pair<int, int>> MeetingPairs(const std::vector<Box>& boxes,
                                              const std::function<bool(int, int)>& wanted = {});

}  // namespace Korva::Util::Mesh
