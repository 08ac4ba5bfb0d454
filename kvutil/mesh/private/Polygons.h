#pragma once

#include <vector>

#include <clipper.hpp>

#include "kvutil/mesh/Vertex.h"

// Boolean operations on the grid. All pass on Clipper's exception for coordinates out of range.

namespace Korva::Util::Mesh {

ClipperLib::Path Positions(const std::vector<Vertex_2D>& polygon);

/// What `polygon` encloses by the rule `fill`, as simple loops: outlines counter-clockwise and
/// holes clockwise. In this form, lists of polygons are united by joining the lists.
ClipperLib::Paths Oriented(const ClipperLib::Path& polygon, ClipperLib::PolyFillType fill);

/// Combines two sets of oriented loops into strictly simple polygons. Vertices and edges within the
/// tolerance of each other are made to coincide first, so that rounding leaves no slivers.
void CombinePolygons(ClipperLib::ClipType operation, ClipperLib::Paths subject,
                     ClipperLib::Paths clip, long long toleranceSquared,
                     ClipperLib::PolyTree& result);

/// Where a corner of one of the loops touches an edge, gives that edge a vertex too. Clipper drops
/// such vertices, as it does any in the middle of a straight edge.
void JoinTouchingLoops(ClipperLib::Paths& loops, long long toleranceSquared);

/// The pieces of `lines` that lie inside `boundary` by the even-odd rule.
ClipperLib::Paths ClipLines(const ClipperLib::Paths& lines, const ClipperLib::Paths& boundary);

/// Whether `inner`, which does not cross `outer`, lies inside it.
bool Encloses(const ClipperLib::Path& outer, const ClipperLib::Path& inner);

/// Whether `point` is nearer than `distance` to an edge of `polygon`.
bool NearBoundary(ClipperLib::IntPoint point, const std::vector<Vertex_2D>& polygon,
                  double distance);

}  // namespace Korva::Util::Mesh
