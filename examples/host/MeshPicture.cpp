/*
 * Turns the meshes into drawings made of SVG polygons. Faces flattens the meshes into one list of
 * faces in model coordinates, each with a style class and a middle point. Draw sorts the list by
 * that middle and projects it through a View, so that later faces cover earlier ones. DrawBuilding
 * passes the whole list on, while DrawFloor first cuts it down to one level and afterwards writes
 * the names of the grid lines on top.
 */
#include "MeshPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Example {
namespace {

using namespace Korva::Util::Mesh;
using Point = Korva::Vec3<double>;

constexpr int kWidth = 700;

constexpr const wchar_t* kStyle =
    L"<style>"
    L"polygon{stroke-linejoin:round;stroke-width:.4}"
    L".slab{fill:#eef4fa;stroke:#6485a6}.slab.shaded{fill:#d3e0ee}"
    L".wall{fill:#f6d9ae;stroke:#a3712c}.wall.shaded{fill:#e3b877}"
    L".edge{fill:none;stroke:#23303d;stroke-width:1}"
    L".column{stroke:#23303d;stroke-width:3}"
    L".beam{stroke:#1f5c99;stroke-width:1.6}"
    L".link{stroke:#c0392b;stroke-width:1}"
    L".cut{stroke:#c98a1b;stroke-width:5}"
    L".grid{fill:none;stroke:#66727f}"
    L".name{font:13px sans-serif;text-anchor:middle;fill:#23303d}"
    L"</style>";

/// A parallel projection.
struct View {
    Point right;  ///< unit vectors of the model
    Point up;
    Point centre;  ///< what appears in the middle
    double pixelsPerMetre;
    int height;

    double X(const Point& p) const {
        return kWidth / 2.0 + Dot(p - centre, right) * pixelsPerMetre;
    }
    // SVG's y grows downwards, hence the minus: at 28 pixels per metre, a point 1 m above the
    // centre lands 28 pixels higher on the page.
    double Y(const Point& p) const { return height / 2.0 - Dot(p - centre, up) * pixelsPerMetre; }
};

/// An element, a rigid link or an outline of a slab.
struct Face {
    const wchar_t* style;
    std::vector<Point> corners;
    Point middle;
};

bool IsAt(double z, const Point& point) {
    return std::abs(point.z - z) < 0.001;
}

const wchar_t* Style(int group, const ElementGroup& content) {
    // Walls that run along y have their normal along x, and the shading tells them from the walls
    // at right angles to them.
    if (group == kWall) return content.planeNormal.x != 0 ? L"wall shaded" : L"wall";
    if (group == kSlab) return IsAt(2 * kStoreyHeight, content.origin) ? L"slab shaded" : L"slab";
    return group == kColumn ? L"column" : L"beam";
}

void AddFaces(std::vector<Face>& faces, const Mesh3D& mesh) {
    const auto add = [&](const wchar_t* style, const std::vector<int>& corners) {
        Face& face = faces.emplace_back(Face{style, {}, {}});
        for (const int corner : corners) {
            face.corners.push_back(mesh.vertices[corner].position);
            face.middle += face.corners.back() / static_cast<double>(corners.size());
        }
    };
    const auto& [group, content] = *mesh.groups.begin();
    for (const std::vector<int>& element : content.elements) {
        add(Style(group, content), element);
    }
    // The outlines are added after the elements of their slab, and the stable sort in Draw keeps
    // them on top where the keys are equal.
    if (group != kSlab) return;
    for (const auto* outlines : {&content.edges.areas, &content.edges.voids}) {
        for (const std::vector<int>& outline : *outlines) {
            add(L"edge", outline);
        }
    }
    for (const GroupRigidLink& link : content.rigidLinks) {
        for (const int node : link.nodes) {
            add(L"link", {link.primaryNode, node});
        }
    }
}

std::vector<Face> Faces(const Meshes& meshes) {
    std::vector<Face> faces;
    for (const Mesh3D& mesh : meshes) {
        AddFaces(faces, mesh);
    }
    return faces;
}

/// Paints from the ground up: what stands in a storey from back to front, then the slab over it,
/// then the lines in that slab.
Picture Draw(std::vector<Face> faces, const View& view) {
    const Point towardsEye = Cross(view.right, view.up);
    // The key is a level, then an order within it. A slab element at z = 4 gets (1, 0) and a beam
    // element there (1, 1). A wall element with its middle at z = 5.8 gets (1.5, depth), between
    // the slabs at 4 and 8. Rounding first lets a middle of 3.9999 count as level 1.
    std::ranges::stable_sort(faces, {}, [&](const Face& face) {
        const double storeys = face.middle.z / kStoreyHeight;
        return IsAt(std::round(storeys) * kStoreyHeight, face.middle)
                   ? std::pair(std::round(storeys), face.corners.size() == 2 ? 1.0 : 0.0)
                   : std::pair(std::floor(storeys) + 0.5, Dot(face.middle, towardsEye));
    });

    Picture picture{kWidth, view.height, kStyle};
    for (const Face& face : faces) {
        picture.content.AppendFormat(L"<polygon class='%s' points='", face.style);
        for (const Point& corner : face.corners) {
            picture.content.AppendFormat(L"%.1f,%.1f ", view.X(corner), view.Y(corner));
        }
        picture.content += L"'/>";
    }
    return picture;
}

}  // namespace

Picture DrawBuilding(const Meshes& meshes) {
    const double turn = 0.55;  // radians, from the front towards the curved end
    const double tilt = 0.33;  // and above the horizon
    const Point right{std::cos(turn), std::sin(turn), 0};
    const Point up{-right.y * std::sin(tilt), right.x * std::sin(tilt), std::cos(tilt)};
    return Draw(Faces(meshes), {right, up, {9.2, 7.5, 6.2}, 26.5, 540});
}

Picture DrawFloor(const Meshes& meshes) {
    std::vector<Face> faces;
    for (Face& face : Faces(meshes)) {
        if (IsAt(kStoreyHeight, face.middle)) {
            faces.push_back(face);
        } else if (face.middle.z > kStoreyHeight) {
            // Of a wall that stands on the floor, the foot is drawn.
            std::erase_if(face.corners, [](const Point& p) { return !IsAt(kStoreyHeight, p); });
            // A wall element with an edge on the floor keeps two corners, while a column element
            // keeps one and is dropped. Doors show as gaps, since the wall has holes there. The
            // new middle lies on the floor, so Draw ranks the line with those over the slab.
            if (face.corners.size() == 2) faces.push_back({L"cut", face.corners, face.corners[0]});
        }
    }
    // At 28 pixels per metre the width shows 25 m, from x = -3.3 to 21.7. That holds the names at
    // -1.8 and the slab's curved end at 20.7; a larger grid needs new numbers here.
    const View view{{1, 0, 0}, {0, 1, 0}, {9.2, 6.8, 0}, 28, 530};
    Picture picture = Draw(std::move(faces), view);

    const auto name = [&](wchar_t letter, const Point& at) {
        picture.content.AppendFormat(
            L"<circle class='grid' cx='%.1f' cy='%.1f' r='11'/>"
            L"<text class='name' x='%.1f' y='%.1f' dy='4.5'>%c</text>",
            view.X(at), view.Y(at), view.X(at), view.Y(at), letter);
    };
    const double margin = -1.8;
    for (int i = 0; i <= kBaysAlong; ++i) {
        name(L'A' + i, {i * kBayWidth, margin, 0});
    }
    for (int j = 0; j <= kBaysAcross; ++j) {
        name(L'1' + j, {margin, j * kBayDepth, 0});
    }
    return picture;
}

}  // namespace Example
