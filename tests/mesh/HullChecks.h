#pragma once

#include <array>
#include <string>
#include <vector>

#include "kvutil/algebra/Vector.h"

// Judged with exact integer arithmetic, for every coordinate is an integer times a power of two.
namespace Korva::Testing {

using Points = std::vector<Vec3<double>>;

/// Whether the points, all finite, do not lie in one plane.
bool SpanSpace(const Points& points);

/// What keeps `faces` from being the convex hull of `points`: every face is a triangle of three
/// distinct points, named by their first index, that has every point on or behind it; the faces
/// close one surface of genus 0, each edge met once in either direction.
std::vector<std::string> HullFaults(const Points& points,
                                    const std::vector<std::array<int, 3>>& faces);

}  // namespace Korva::Testing
