#pragma once

#include <vector>

#include <boost/container/static_vector.hpp>

#include "meshkit/planar/FaceMesh.h"

namespace Korva::MeshKit::Planar {

/// A small change of the connections: some faces give way to others within the same rim.
struct Edit {
    /// Edits leave alone nodes with so many faces that they would not fit.
    static constexpr std::size_t kMaxFaces = 8;

    boost::container::static_vector<FaceIndex, kMaxFaces> removed;
    boost::container::static_vector<Face, kMaxFaces> added;
    /// The node to put at `position`: `kNoNode` for none, or the mesh's node count for a new one.
    NodeIndex placed = kNoNode;
    Vec position;
    /// The size of a new node.
    double size = 0;

    int TriangleGain(const FaceMesh& mesh) const;
};

/// Appends the edits that replace `face`: dividing it and a neighbour in another way, merging two
/// of its nodes, and splitting one of its nodes in two. They pay no heed to shape.
void ListEdits(const FaceMesh& mesh, FaceIndex face, std::vector<Edit>& edits);

/// A guess, from the numbers of faces at each node alone, at how much the edit adds to the cost.
double EstimateCostChange(const FaceMesh& mesh, const Edit& edit);

}  // namespace Korva::MeshKit::Planar
