#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// One input shape of a member, in the member's plane.
struct KVUTIL_API Shape2D {
    /// The values of `type`. Any other gives a closed loop of lines that the mesh follows.
    enum Type : int {
        kSolid = 0,     ///< A closed outline that adds material.
        kHole = 1,      ///< A closed outline that takes material away.
        kLine = 2,      ///< An open polyline that the mesh follows.
        kPolyline = 3,  ///< Likewise.
        kPoints = 4,    ///< Points that become nodes.
    };

    std::vector<Vertex_2D> points;
    int type = kSolid;
    int tag = 0;  ///< The host's own; never read.

    /// Replaces each arc (a point of kind `Vertex_2D::kArcMiddle` with its two neighbours) by a
    /// polyline whose steps are shorter than the sizes of the arc's ends and turn by less than 15
    /// degrees. Three points in a line stay as they are. The host calls this; the mesher does not.
    void ResolveArcs();
};

}  // namespace Korva::Util::Mesh
