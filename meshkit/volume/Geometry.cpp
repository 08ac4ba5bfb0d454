/*
 * Measures faces and elements, and builds elements from faces. Everything rests on one convention
 * of winding: a face's normal points into the element built on it, which makes the triple product
 * of the edges at each visited corner positive. The quality and volume of elements both come from
 * the same walk over those corners.
 */
#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {
namespace {

/// Calls `visit` with the three edges, right-handed, at each corner other than an apex.
template <class Visit>
void ForEachCorner(const Nodes& nodes, const Solid& solid, Visit visit) {
    const std::size_t count = CornerCount(solid);
    const bool isPrism = count >= 6;
    const std::size_t sides = isPrism ? count / 2 : count - 1;
    const auto edge = [&](std::size_t from, std::size_t to) {
        return nodes[solid[to]] - nodes[solid[from]];
    };
    for (std::size_t k = 0; k < sides; ++k) {
        const std::size_t next = (k + 1) % sides;
        const std::size_t previous = (k + sides - 1) % sides;
        // In a pyramid or tetrahedron the apex follows the base, so index `sides` is the upper end
        // at every base corner.
        const std::size_t above = isPrism ? sides + k : sides;
        visit(edge(k, next), edge(k, previous), edge(k, above));
        // At the top the third edge points back down, so the other two swap places to keep the
        // product positive.
        if (isPrism)
            visit(edge(above, sides + previous), edge(above, sides + next), edge(above, k));
    }
}

}  // namespace

Faces Triangles(const Faces& faces) {
    Faces triangles;
    for (const Face& face : faces) {
        if (IsQuad(face)) {
            const auto halves = Halves(face);
            triangles.insert(triangles.end(), halves.begin(), halves.end());
        } else {
            triangles.push_back(face);
        }
    }
    return triangles;
}

std::vector<NodeIndex> UsedNodes(const Faces& faces) {
    std::vector<NodeIndex> used;
    for (const Face& face : faces) {
        // The two temporaries are harmless, as both pointers lead into `face` itself.
        used.insert(used.end(), Corners{face}.begin(), Corners{face}.end());
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

// Without faces the box stays inside out, from plus to minus infinity, and contains no point.
Box Bounds(const Nodes& nodes, const Faces& faces) {
    Box box;
    for (const Face& face : faces) {
        for (const NodeIndex node : Corners{face}) {
            box.Add(nodes[node]);
        }
    }
    return box;
}

Vec Centre(const Nodes& nodes, const Face& face) {
    Vec sum;
    for (const NodeIndex node : Corners{face}) {
        sum += nodes[node];
    }
    return sum / static_cast<double>(CornerCount(face));
}

Vec AreaVector(const Nodes& nodes, const Face& face) {
    // Half the cross product of the diagonals. In a triangle corner 3 wraps round to corner 0,
    // which leaves two of its edges and the same formula.
    return Cross(nodes[face[2]] - nodes[face[0]], nodes[Corner(face, 3)] - nodes[face[1]]) / 2;
}

double FaceSize(const Nodes& nodes, const Face& face) {
    // A triangle counts double, as half of a quad: with legs of 1 its area is 0.5 and its size 1,
    // like a unit square's.
    return std::sqrt(Norm(AreaVector(nodes, face)) * (IsQuad(face) ? 1 : 2));
}

std::array<double, 4> CornerSines(const Nodes& nodes, const Face& face) {
    const std::size_t count = CornerCount(face);
    const Vec normal = Unit(AreaVector(nodes, face));
    std::array<double, 4> sines{1, 1, 1, 1};
    for (std::size_t k = 0; k < count; ++k) {
        const Vec& corner = nodes[face[k]];
        sines[k] = Dot(normal, Cross(Unit(nodes[Corner(face, k + 1)] - corner),
                                     Unit(nodes[Corner(face, k + count - 1)] - corner)));
    }
    return sines;
}

double EnclosedVolume(const Nodes& nodes, const Faces& faces) {
    double volume = 0;
    for (const Face& face : faces) {
        // Sums cones from one node of the surface to each face. In a unit cube the three faces at
        // that node add nothing and the other three 1/3 each, which makes 1.
        volume += Dot(AreaVector(nodes, face), nodes[faces[0][0]] - Centre(nodes, face)) / 3;
    }
    return volume;
}

Solid Prism(const Face& base, const Face& top) {
    if (!IsQuad(base)) return {base[0], base[1], base[2], top[0], top[1], top[2], kNoNode, kNoNode};
    return {base[0], base[1], base[2], base[3], top[0], top[1], top[2], top[3]};
}

Solid Cone(const Face& base, NodeIndex apex) {
    Solid solid{base[0], base[1], base[2], base[3], kNoNode, kNoNode, kNoNode, kNoNode};
    // For a triangle this overwrites the empty fourth corner; for a quad it is the fifth.
    solid[CornerCount(base)] = apex;
    return solid;
}

double ScaledJacobian(const Nodes& nodes, const Solid& solid) {
    double least = 1;
    ForEachCorner(nodes, solid, [&](const Vec& a, const Vec& b, const Vec& c) {
        const double volume = Dot(Cross(Unit(a), Unit(b)), Unit(c));
        // A NaN would lose every comparison in std::min and go unnoticed, so it counts as a flat
        // corner.
        least = std::min(least, std::isnan(volume) ? 0 : volume);
    });
    return least;
}

bool AreValid(const Nodes& nodes, const std::vector<Solid>& solids) {
    constexpr double kRounding = 1e-13;
    return std::all_of(solids.begin(), solids.end(), [&](const Solid& solid) {
        return ScaledJacobian(nodes, solid) > kRounding;
    });
}

// A tetrahedron with three unit edges at right angles gives 1 at each of its 3 base corners, and 3
// / 18 is its volume of 1/6. Only counts of 4, 5, 6 and 8 have a divisor.
double EstimateVolume(const Nodes& nodes, const Solid& solid) {
    // By corner count: the corners visited, times the elements that fill one corner's brick.
    constexpr std::array<double, 9> kDivisors{0, 0, 0, 0, 3 * 6, 4 * 3, 6 * 2, 0, 8 * 1};
    double sum = 0;
    ForEachCorner(nodes, solid,
                  [&](const Vec& a, const Vec& b, const Vec& c) { sum += Dot(Cross(a, b), c); });
    return sum / kDivisors[CornerCount(solid)];
}

}  // namespace Korva::MeshKit::Volume
