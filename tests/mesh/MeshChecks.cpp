#include "tests/mesh/MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

#include "kvutil/mesh/ModelMesher.h"
#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Proximity.h"

namespace Korva::Testing {
namespace {

using namespace Util::Mesh;

struct Element {
    unsigned int id;
    std::vector<Point> corners;  ///< In metres, in the building's axes.
    Box box;

    const Point& Corner(std::size_t k) const { return corners[k % corners.size()]; }
    std::size_t EdgeCount() const { return corners.size() == 2 ? 1 : corners.size(); }

    bool Touches(const Point& p, const Point& q, double touch) const {
        for (std::size_t k = 0; k < EdgeCount(); ++k) {
            if (NearestApproach(p, q, Corner(k), Corner(k + 1)).distance < touch) return true;
        }
        if (corners.size() == 2) return false;

        Point normal = Cross(Corner(2) - Corner(0), corners.back() - Corner(1));
        normal = normal / Norm(normal);
        const auto height = [&](const Point& x) { return Dot(x - Corner(0), normal); };
        const auto onFace = [&](const Point& x) {
            for (std::size_t k = 0; k < corners.size(); ++k) {
                if (Dot(Cross(Corner(k + 1) - Corner(k), x - Corner(k)), normal) < 0) return false;
            }
            return std::abs(height(x)) < touch;
        };
        return onFace(p) || onFace(q) ||
               onFace(PlaneCrossing(p, height(p), q, height(q)).value_or(p));
    }
};

Point InBuilding(const Placement& placement, const Point& position) {
    const Point d = (position - placement.origin) / placement.unitsPerMetre;
    return {Dot(d, placement.Direction({1, 0, 0})), Dot(d, placement.Direction({0, 1, 0})),
            Dot(d, placement.Direction({0, 0, 1}))};
}

std::vector<Element> ElementsOf(const ModelBuilder& builder, const Meshes& meshes, double touch) {
    std::vector<Element> elements;
    for (const Member& member : builder.model.members) {
        if (member.cutter) continue;
        const Mesh3D& mesh = meshes.at(member.id)[0];
        for (const std::vector<int>& indices : mesh.groups.at(member.group).elements) {
            Element element{member.id, {}, {}};
            for (const int index : indices) {
                element.corners.push_back(
                    InBuilding(builder.placement, mesh.vertices[index].position));
                element.box.Include(element.corners.back());
            }
            element.box = element.box.Grown(touch);
            elements.push_back(std::move(element));
        }
    }
    return elements;
}

/// The elements that reach into each cubic metre.
std::map<std::array<int, 3>, std::vector<const Element*>> ByCell(
    const std::vector<Element>& elements) {
    const auto cell = [](double x) { return static_cast<int>(std::floor(x + 0.37)); };
    std::map<std::array<int, 3>, std::vector<const Element*>> cells;
    for (const Element& element : elements) {
        const auto& [low, high] = element.box;
        for (int x = cell(low.x); x <= cell(high.x); ++x) {
            for (int y = cell(low.y); y <= cell(high.y); ++y) {
                for (int z = cell(low.z); z <= cell(high.z); ++z) {
                    cells[{x, y, z}].push_back(&element);
                }
            }
        }
    }
    return cells;
}

/// The nodes of each member, sorted along x.
class NodeIndex {
public:
    explicit NodeIndex(const std::vector<Element>& elements) {
        for (const Element& element : elements) {
            std::vector<Point>& nodes = m_nodes[element.id];
            nodes.insert(nodes.end(), element.corners.begin(), element.corners.end());
        }
        for (auto& [id, nodes] : m_nodes) {
            std::sort(nodes.begin(), nodes.end(), ByX);
        }
    }

    /// Whether member `id` has a node within `sameNode` metres of `p`, the host's tolerance.
    bool HasNodeAt(unsigned int id, const Point& p, double sameNode) const {
        const std::vector<Point>& nodes = m_nodes.at(id);
        const auto first =
            std::lower_bound(nodes.begin(), nodes.end(), p - Point{sameNode, 0, 0}, ByX);
        const auto last = std::upper_bound(first, nodes.end(), p + Point{sameNode, 0, 0}, ByX);
        return std::any_of(first, last,
                           [&](const Point& node) { return Norm(node - p) < sameNode; });
    }

private:
    static bool ByX(const Point& a, const Point& b) { return a.x < b.x; }

    std::map<unsigned int, std::vector<Point>> m_nodes;
};

/// A place on an edge of `a` where it meets `b` wrongly. An edge whose ends are both nodes of the
/// other member runs along a common edge, or crosses the other's elements where the other has a
/// node between them, which an edge of the other then shows. An edge with one end at a node of the
/// other meets it there; it is wrong only if its other end lies on the other member too, with no
/// node of it near: a lone node. Short edges that leave a junction at a narrow angle stay within
/// the contact distance of the other member for a while, so a point between the ends, such as the
/// middle, would misjudge them. Where the edge runs along the other and leaves it at the other's
/// last node, that node is a lone node of the other on this edge, which its own edges show.
std::optional<Point> Clash(const Element& a, const Element& b, const NodeIndex& nodes, double touch,
                           double sameNode) {
    for (std::size_t k = 0; k < a.EdgeCount(); ++k) {
        const Point& p = a.Corner(k);
        const Point& q = a.Corner(k + 1);
        const bool atP = nodes.HasNodeAt(b.id, p, sameNode);
        const bool atQ = nodes.HasNodeAt(b.id, q, sameNode);
        if (!atP && !atQ && b.Touches(p, q, touch)) return (p + q) / 2.0;
        if (atP != atQ) {
            const Point& lone = atP ? q : p;
            if (b.Touches(lone, lone, touch)) return lone;
        }
    }
    return std::nullopt;
}

double TetrahedronVolume(const Point& a, const Point& b, const Point& c, const Point& d) {
    return Dot(Cross(b - a, c - a), d - a) / 6;
}

/// The faces of each kind of solid by its number of corners, counter-clockwise from inside.
const std::map<std::size_t, std::vector<std::vector<int>>> kSolidFaces = {
    {4, {{0, 1, 2}, {1, 0, 3}, {2, 1, 3}, {0, 2, 3}}},
    {5, {{0, 1, 2, 3}, {1, 0, 4}, {2, 1, 4}, {3, 2, 4}, {0, 3, 4}}},
    {6, {{0, 1, 2}, {5, 4, 3}, {1, 0, 3, 4}, {2, 1, 4, 5}, {0, 2, 5, 3}}},
    {8, {{0, 1, 2, 3}, {7, 6, 5, 4}, {1, 0, 4, 5}, {2, 1, 5, 6}, {3, 2, 6, 7}, {0, 3, 7, 4}}},
};

}  // namespace

Meshes MeshInFullMode(ModelBuilder& builder) {
    Mesher mesher;
    mesher.quick = false;
    return ModelMesher(builder.Tolerance()).Mesh(builder.model, mesher);
}

std::vector<std::string> JunctionFaults(const ModelBuilder& builder, const Meshes& meshes,
                                        double touch) {
    std::vector<std::string> faults;
    for (const auto& [id, slots] : meshes) {
        if (slots[0].incomplete || slots[1].incomplete || slots[2].incomplete) {
            faults.push_back("member " + std::to_string(id) + " is incomplete");
        }
        for (const OpenJunction& open : slots[0].openJunctions) {
            const Point at = InBuilding(builder.placement, open.position);
            std::ostringstream text;
            text << kReportedJunction << " member " << id << " open to member " << open.member
                 << " at (" << at.x << ", " << at.y << ", " << at.z << ")";
            faults.push_back(text.str());
        }
    }

    const std::vector<Element> elements = ElementsOf(builder, meshes, touch);
    const NodeIndex nodes(elements);
    std::set<std::pair<unsigned int, unsigned int>> reported;
    for (const auto& [cell, inCell] : ByCell(elements)) {
        for (const Element* a : inCell) {
            for (const Element* b : inCell) {
                if (a->id == b->id || !a->box.Meets(b->box)) continue;
                const std::optional<Point> at =
                    Clash(*a, *b, nodes, touch, builder.toleranceMetres);
                if (!at || !reported.insert(std::minmax(a->id, b->id)).second) continue;
                std::ostringstream text;
                text << "members " << a->id << " and " << b->id << " are not joined near (" << at->x
                     << ", " << at->y << ", " << at->z << ")";
                faults.push_back(text.str());
            }
        }
    }
    return faults;
}

double ContactDistance(double toleranceMetres, double unitsPerMetre) {
    constexpr double kLeast = 1e-5;
    constexpr double kGridUnits = 3;
    const double gridUnit = 1 / Util::Mesh::kGridScale / unitsPerMetre;
    return std::min(toleranceMetres / 2, std::max(kLeast, kGridUnits * gridUnit));
}

double ElementArea(const ModelBuilder& builder, const Meshes& meshes, unsigned int id) {
    return meshes.at(id)[0].SurfaceArea() / std::pow(builder.placement.unitsPerMetre, 2);
}

double ElementVolume(const Mesh3D& mesh) {
    double volume = 0;
    for (const std::vector<int>& element : mesh.groups.at(0).elements) {
        const auto corner = [&](int k) { return mesh.vertices[element[k]].position; };
        for (const std::vector<int>& face : kSolidFaces.at(element.size())) {
            // A fan about the centre, so that both neighbours see a warped face alike.
            Point centre;
            for (const int k : face) {
                centre += corner(k) / static_cast<double>(face.size());
            }
            for (std::size_t k = 0; k < face.size(); ++k) {
                volume += TetrahedronVolume(corner(face[k]), corner(face[(k + 1) % face.size()]),
                                            centre, corner(0));
            }
        }
    }
    return volume;
}

bool SameMeshes(const Meshes& a, const Meshes& b) {
    const auto sameGroup = [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.elements == y.second.elements &&
               x.second.partnerStations == y.second.partnerStations &&
               x.second.compositeSpans == y.second.compositeSpans &&
               x.second.rigidLinks.size() == y.second.rigidLinks.size();
    };
    const auto sameMesh = [&](const Mesh3D& x, const Mesh3D& y) {
        return x.vertices == y.vertices && x.openJunctions == y.openJunctions &&
               std::equal(x.groups.begin(), x.groups.end(), y.groups.begin(), y.groups.end(),
                          sameGroup);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.first == y.first &&
               std::equal(x.second.begin(), x.second.end(), y.second.begin(), sameMesh);
    });
}

namespace {

class Hash {
public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_arithmetic_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            m_value = (m_value ^ bytes[i]) * kPrime;
        }
    }

    void Add(const Point& p) {
        Add(p.x);
        Add(p.y);
        Add(p.z);
    }

    template <class T>
    void Add(const std::vector<T>& list) {
        Add(list.size());
        for (const T& item : list)
            Add(item);
    }

    std::uint64_t Value() const { return m_value; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t m_value = 0xcbf29ce484222325;
};

}  // namespace

std::uint64_t Digest(const Meshes& meshes) {
    Hash hash;
    for (const auto& [id, slots] : meshes) {
        hash.Add(id);
        for (const Util::Mesh::Mesh3D& mesh : slots) {
            for (const auto& vertex : mesh.vertices)
                hash.Add(vertex.position);
            for (const auto& junction : mesh.openJunctions) {
                hash.Add(junction.member);
                hash.Add(junction.position);
            }
            // The groups in the order of their keys, which an unordered map does not keep.
            std::map<int, const Util::Mesh::ElementGroup*> groups;
            for (const auto& [key, group] : mesh.groups)
                groups.emplace(key, &group);
            for (const auto& [key, group] : groups) {
                hash.Add(key);
                hash.Add(group->elements);
                for (const auto& link : group->rigidLinks) {
                    hash.Add(link.primaryNode);
                    for (const int node : link.nodes)
                        hash.Add(node);
                }
                hash.Add(group->partnerStations.size());
                hash.Add(group->compositeSpans.size());
            }
        }
    }
    return hash.Value();
}

}  // namespace Korva::Testing
