#include "meshkit/volume/Frame.h"

namespace Korva::MeshKit::Volume {
namespace {

/// How many of the vectors are tried as the commonest direction.
constexpr int kSamples = 48;

/// Faces stretched less than this get cubes; more than the second, no longer bricks.
constexpr double kLeastStretch = 1.5;
constexpr double kMostStretch = 20;

/// The direction, either way, that the greatest length of `vectors` shares. Zero for none.
Vec CommonestDirection(const std::vector<Vec>& vectors) {
    std::vector<double> lengths;
    double total = 0;
    for (const Vec& v : vectors) {
        total += lengths.emplace_back(Norm(v));
    }
    Vec best;
    double untilSample = 0;
    for (std::size_t sample = 0; sample < vectors.size(); ++sample) {
        untilSample -= lengths[sample];
        if (untilSample >= 0) continue;
        untilSample = total / kSamples;

        const Vec direction = vectors[sample] / lengths[sample];
        Vec sum;
        for (std::size_t i = 0; i < vectors.size(); ++i) {
            const double along = Dot(vectors[i], direction);
            if (std::abs(along) > kParallelCosine * lengths[i]) {
                sum += vectors[i] * std::copysign(1, along);
            }
        }
        if (SquaredNorm(sum) > SquaredNorm(best)) best = sum;
    }
    return Unit(best);
}

std::array<Vec, 3> FitAxes(const Nodes& nodes, const Faces& faces) {
    std::vector<Vec> areas;
    for (const Face& face : faces) {
        areas.push_back(AreaVector(nodes, face));
    }
    const Vec first = CommonestDirection(areas);
    for (Vec& area : areas) {
        const Vec across = area - first * Dot(area, first);
        area = std::abs(Dot(Unit(area), first)) > kParallelCosine ? Vec() : across;
    }
    Vec second = CommonestDirection(areas);
    if (SquaredNorm(second) == 0)
        second = Cross(first, std::abs(first.x) < 0.5 ? Vec{1} : Vec{0, 1});
    const Vec third = Unit(Cross(first, second));
    return {first, Cross(third, first), third};
}

/// The mean length of the edges that run along each axis; zero where none does.
Vec EdgeLengths(const Nodes& nodes, const Faces& faces, const Frame& frame) {
    constexpr double kAlongCosine = 0.95;
    Vec sums, weights;
    for (const Face& face : faces) {
        const double area = Norm(AreaVector(nodes, face));
        for (std::size_t k = 0; k < CornerCount(face); ++k) {
            const Vec edge = frame.ToLocal(nodes[Corner(face, k + 1)] - nodes[face[k]]);
            for (std::size_t axis = 0; axis < 3; ++axis) {
                if (std::abs(edge[axis]) < kAlongCosine * Norm(edge)) continue;
                sums[axis] += area;
                weights[axis] += area / Norm(edge);
            }
        }
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (weights[axis] > 0) sums[axis] /= weights[axis];
    }
    return sums;
}

/// By area, so that a few refined spots do not set the size of the whole.
double MeanFaceSize(const Nodes& nodes, const Faces& faces) {
    double area = 0, areaOverSize = 0;
    for (const Face& face : faces) {
        const double faceArea = Norm(AreaVector(nodes, face));
        if (faceArea == 0) continue;
        area += faceArea;
        areaOverSize += faceArea / FaceSize(nodes, face);
    }
    return area / areaOverSize;
}

}  // namespace

Frame FitFrame(const Nodes& nodes, const Faces& faces) {
    Frame frame{FitAxes(nodes, faces)};
    const Vec lengths = EdgeLengths(nodes, faces, frame);
    const auto [shortest, longest] = std::minmax({lengths.x, lengths.y, lengths.z});
    if (shortest > 0 && longest > kLeastStretch * shortest) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            frame.units[axis] = std::min(lengths[axis] / shortest, kMostStretch);
        }
    }
    frame.units = frame.units * MeanFaceSize(frame.ToLocal(nodes), faces);
    return frame;
}

}  // namespace Korva::MeshKit::Volume
