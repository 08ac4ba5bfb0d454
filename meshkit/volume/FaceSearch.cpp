/*
 * Answers questions about a surface of triangles and quads: whether it crosses itself, encloses a
 * point or touches a box, which way a face looks, and how far off it is. The constructor cuts the
 * faces into triangles and puts them into a CGAL tree for the later queries. Sides are told by
 * casting a ray and counting hits, where an odd count means inside. The crossing test takes pairs
 * with meeting boxes and knows neighbours by their node numbers.
 */
#include "meshkit/volume/FaceSearch.h"

#include <iterator>
#include <vector>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Box_intersection_d/Box_with_info_d.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/box_intersection_d.h>

namespace Korva::MeshKit::Volume {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Shape = Kernel::Triangle_3;
using ShapeIterator = std::vector<Shape>::const_iterator;
using ShapeTree = CGAL::AABB_tree<
    CGAL::AABB_traits<Kernel, CGAL::AABB_triangle_primitive<Kernel, ShapeIterator>>>;

Kernel::Point_3 ToSite(const Vec& p) {
    return {p.x, p.y, p.z};
}

Vec ToVec(const Kernel::Point_3& p) {
    return {p.x(), p.y(), p.z()};
}

Vec Normal(const Shape& shape) {
    return Cross(ToVec(shape[1]) - ToVec(shape[0]), ToVec(shape[2]) - ToVec(shape[0]));
}

/// Whether the unshared corners of `b` lie well beyond one edge of `a`, and its shared corners on
/// that edge. Neighbours in one plane are the usual case, and the slowest for exact predicates.
bool IsClearlyBeyond(const Shape& a, const Face& aNodes, const Shape& b, const Face& bNodes) {
    // Relative to the distance from the start of the edge: a corner 100 away must be more than
    // 0.0001 beyond.
    constexpr double kMargin = 1e-6;
    const Vec normal = Normal(a);
    for (int k = 0; k < 3; ++k) {
        const Vec from = ToVec(a[k]);
        const Vec outward = Unit(Cross(ToVec(a[k + 1]) - from, normal));
        const auto isBeyond = [&](const Kernel::Point_3& corner, double sign) {
            const Vec offset = ToVec(corner) - from;
            return sign * Dot(offset, outward) > kMargin * Norm(offset);
        };
        // The third corner of `a` must be clearly on the inner side, or `a` is too slim for
        // `outward` to decide anything.
        bool isClear = isBeyond(a[k + 2], -1);
        for (int j = 0; j < 3 && isClear; ++j) {
            isClear =
                bNodes[j] == aNodes[k] || bNodes[j] == aNodes[(k + 1) % 3] || isBeyond(b[j], 1);
        }
        if (isClear) return true;
    }
    return false;
}

bool TrianglesCross(const Shape& a, const Face& aNodes, const Shape& b, const Face& bNodes) {
    if (IsClearlyBeyond(a, aNodes, b, bNodes) || IsClearlyBeyond(b, bNodes, a, aNodes))
        return false;

    std::array<int, 3> inA{}, inB{};
    std::size_t shared = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t corner = CornerOf(bNodes, aNodes[k]);
        if (corner >= 3) continue;
        inA[shared] = k;
        inB[shared++] = static_cast<int>(corner);
    }
    if (shared == 0) return CGAL::do_intersect(a, b);
    // The shared corner touches in any case. If the triangles also meet elsewhere, the edge
    // opposite that corner in one of them reaches the other, so testing these two edges is enough.
    if (shared == 1) {
        return CGAL::do_intersect(a, Kernel::Segment_3(b[inB[0] + 1], b[inB[0] + 2])) ||
               CGAL::do_intersect(b, Kernel::Segment_3(a[inA[0] + 1], a[inA[0] + 2]));
    }
    // The same three nodes twice are one triangle lying on another.
    if (shared == 3) return true;
    const auto &p = a[inA[0]], &q = a[inA[1]];
    // The tip is the index left over: with 0 and 2 shared it is 3 - 0 - 2 = 1. Triangles with a
    // common edge overlap only if they are folded flat, both tips on one side of it.
    const auto &tipA = a[3 - inA[0] - inA[1]], &tipB = b[3 - inB[0] - inB[1]];
    return CGAL::coplanar(p, q, tipA, tipB) &&
           CGAL::coplanar_orientation(p, q, tipA, tipB) == CGAL::POSITIVE;
}

}  // namespace

struct FaceSearch::Tree {
    Faces triangles;
    std::vector<Shape> shapes;
    std::vector<std::size_t> firstTriangleOfFace;
    ShapeTree tree;
    /// Long enough to leave the faces' bounds from anywhere inside them.
    double reach = 0;

    /// The triangles that a ray meets.
    std::vector<ShapeIterator> Hits(const Vec& from, const Vec& direction) const {
        std::vector<ShapeIterator> hits;
        const Kernel::Segment_3 ray(ToSite(from), ToSite(from + direction * reach));
        if (!ray.is_degenerate()) tree.all_intersected_primitives(ray, std::back_inserter(hits));
        return hits;
    }
};

FaceSearch::FaceSearch(const Nodes& nodes, const Faces& faces) : m_tree(std::make_unique<Tree>()) {
    std::size_t count = 0;
    for (const Face& face : faces) {
        // A triangle, a quad and a triangle start at 0, 1 and 3. This relies on Triangles cutting
        // the faces in their given order.
        m_tree->firstTriangleOfFace.push_back(count);
        count += CornerCount(face) - 2;
    }
    m_tree->triangles = Triangles(faces);
    for (const Face& t : m_tree->triangles) {
        m_tree->shapes.emplace_back(ToSite(nodes[t[0]]), ToSite(nodes[t[1]]), ToSite(nodes[t[2]]));
    }
    // The tree keeps iterators into `shapes`, so that vector must be complete here and must not
    // grow later.
    m_tree->tree.insert(m_tree->shapes.cbegin(), m_tree->shapes.cend());
    const Box bounds = Bounds(nodes, faces);
    m_tree->reach = 2 * Norm(bounds.high - bounds.low);
}

FaceSearch::~FaceSearch() = default;

bool FaceSearch::CrossesItself() const {
    const std::vector<Shape>& shapes = m_tree->shapes;
    // A triangle without area has no plane for the tests below to work with, so it counts as a
    // crossing.
    if (std::any_of(shapes.begin(), shapes.end(),
                    [](const Shape& s) { return s.is_degenerate(); })) {
        return true;
    }
    using ShapeBox = CGAL::Box_intersection_d::Box_with_info_d<double, 3, std::size_t>;
    std::vector<ShapeBox> boxes;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        boxes.emplace_back(shapes[i].bbox(), i);
    }
    bool crosses = false;
    // The algorithm reorders the boxes, so each carries the index of its triangle. It runs on
    // after a crossing is found, but further pairs are then skipped cheaply.
    CGAL::box_self_intersection_d(
        boxes.begin(), boxes.end(), [&](const ShapeBox& a, const ShapeBox& b) {
            crosses = crosses || TrianglesCross(shapes[a.info()], m_tree->triangles[a.info()],
                                                shapes[b.info()], m_tree->triangles[b.info()]);
        });
    return crosses;
}

// A ray through a shared edge hits both triangles there and spoils the parity, so its direction
// must not line up with the surface.
bool FaceSearch::Encloses(const Vec& point) const {
    return m_tree->Hits(point, kOddDirection).size() % 2 == 1;
}

bool FaceSearch::LooksInward(std::size_t face) const {
    const ShapeIterator shape =
        m_tree->shapes.begin() + static_cast<std::ptrdiff_t>(m_tree->firstTriangleOfFace[face]);
    const Vec centre = (ToVec((*shape)[0]) + ToVec((*shape)[1]) + ToVec((*shape)[2])) / 3;
    // The unit normal outweighs the added half as long as `kOddDirection` is shorter than 2, so
    // the ray leaves on the side to which the normal points.
    auto hits = m_tree->Hits(centre, Unit(Unit(Normal(*shape)) + kOddDirection / 2));
    // The ray starts on this very triangle, whose own hit would flip the parity.
    std::erase(hits, shape);
    return hits.size() % 2 == 1;
}

double FaceSearch::Distance(const Vec& point) const {
    return std::sqrt(m_tree->tree.squared_distance(ToSite(point)));
}

// Only the surface counts: a box wholly inside the body touches nothing.
bool FaceSearch::Touches(const Box& box) const {
    return m_tree->tree.do_intersect(
        CGAL::Bbox_3(box.low.x, box.low.y, box.low.z, box.high.x, box.high.y, box.high.z));
}

}  // namespace Korva::MeshKit::Volume
