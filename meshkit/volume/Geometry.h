#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "meshkit/VolumeMesher.h"

namespace Korva::MeshKit::Volume {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Vec {
    double x = 0;
    double y = 0;
    double z = 0;

    double& operator[](std::size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](std::size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    Vec& operator+=(const Vec& v) { return *this = *this + v; }

    friend Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec operator*(const Vec& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
    friend Vec operator/(const Vec& v, double s) { return {v.x / s, v.y / s, v.z / s}; }
};

inline double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double SquaredNorm(const Vec& v) {
    return Dot(v, v);
}

inline double Norm(const Vec& v) {
    return std::sqrt(Dot(v, v));
}

/// Zero for the zero vector.
inline Vec Unit(const Vec& v) {
    const double length = Norm(v);
    return length > 0 ? v / length : v;
}

/// A unit vector that is parallel to nothing in a body drawn by a person.
inline constexpr Vec kOddDirection{0.3716028471, 0.5329146183, 0.7602061117};

struct Box {
    Vec low{kInfinity, kInfinity, kInfinity};
    Vec high{-kInfinity, -kInfinity, -kInfinity};

    void Add(const Vec& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    bool Contains(const Vec& p) const {
        return low.x <= p.x && p.x <= high.x && low.y <= p.y && p.y <= high.y && low.z <= p.z &&
               p.z <= high.z;
    }
    Vec Centre() const { return (low + high) / 2; }
    Box Grown(double by) const { return {low - Vec{by, by, by}, high + Vec{by, by, by}}; }
};

using Nodes = std::vector<Vec>;
using Faces = std::vector<Face>;

inline NodeIndex AddNode(Nodes& nodes, const Vec& position) {
    nodes.push_back(position);
    return static_cast<NodeIndex>(nodes.size() - 1);
}

/// The corners of a face, for a range-based loop.
struct Corners {
    const Face& face;

    const NodeIndex* begin() const { return face.data(); }
    const NodeIndex* end() const { return face.data() + CornerCount(face); }
};

/// Corner `k`, counting on round the face.
inline NodeIndex Corner(const Face& face, std::size_t k) {
    return face[k % CornerCount(face)];
}

/// Which corner `node` is; 4 when it is none.
inline std::size_t CornerOf(const Face& face, NodeIndex node) {
    return static_cast<std::size_t>(std::find(face.begin(), face.end(), node) - face.begin());
}

inline bool IsQuad(const Face& face) {
    return face[3] != kNoNode;
}

/// The other winding, from the same first corner.
inline Face Reversed(Face face) {
    std::swap(face[1], face[CornerCount(face) - 1]);
    return face;
}

/// The same winding, from the corner with the lowest index.
inline Face Canonical(Face face) {
    std::rotate(face.begin(), std::min_element(face.begin(), face.end()),
                face.begin() + static_cast<std::ptrdiff_t>(CornerCount(face)));
    return face;
}

/// The triangles of a quad. It is always cut from its first corner to its third.
inline std::array<Face, 2> Halves(const Face& quad) {
    return {{{quad[0], quad[1], quad[2], kNoNode}, {quad[0], quad[2], quad[3], kNoNode}}};
}

/// The faces with every quad in halves.
Faces Triangles(const Faces& faces);

/// The nodes that the faces use, in rising order.
std::vector<NodeIndex> UsedNodes(const Faces& faces);

Box Bounds(const Nodes& nodes, const Faces& faces);

Vec Centre(const Nodes& nodes, const Face& face);

/// The normal, as long as the face's area.
Vec AreaVector(const Nodes& nodes, const Face& face);

/// About the length of the face's edges.
double FaceSize(const Nodes& nodes, const Face& face);

/// Negative at a corner that is not convex. The fourth of a triangle is 1.
std::array<double, 4> CornerSines(const Nodes& nodes, const Face& face);

/// The volume inside faces whose normals point inward.
double EnclosedVolume(const Nodes& nodes, const Faces& faces);

/// The hexahedron or wedge between two faces, the normal of `base` pointing to `top`.
Solid Prism(const Face& base, const Face& top);

/// The pyramid or tetrahedron on a face whose normal points to `apex`.
Solid Cone(const Face& base, NodeIndex apex);

/// The least volume spanned by unit vectors along the edges at a corner: 1 in a brick, and not
/// positive in an element that is flat or inside out.
double ScaledJacobian(const Nodes& nodes, const Solid& solid);

/// Whether every element is the right way out, by more than rounding could account for.
bool AreValid(const Nodes& nodes, const std::vector<Solid>& solids);

/// Exact for elements with flat, parallel ends, and close for others.
double EstimateVolume(const Nodes& nodes, const Solid& solid);

}  // namespace Korva::MeshKit::Volume
