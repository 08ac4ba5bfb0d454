#pragma once

#include <cstddef>
#include <memory>

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

/// Answers questions about a set of faces, at least one, from a tree of their triangles.
class FaceSearch {
public:
    FaceSearch(const Nodes& nodes, const Faces& faces);
    ~FaceSearch();

    /// Whether, exactly, a triangle has no area or two meet other than in shared nodes and edges.
    bool CrossesItself() const;

    /// Whether `point` lies inside the faces, which must be closed. Their winding plays no part.
    bool Encloses(const Vec& point) const;

    /// Whether the normal of face number `face` points to the inside of the closed faces.
    bool LooksInward(std::size_t face) const;

    double Distance(const Vec& point) const;

    bool Touches(const Box& box) const;

private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
};

}  // namespace Korva::MeshKit::Volume
