/*
 * Builds a plane vertex from fractional grid coordinates, leaving its `kind` at 0.
 */
#include "kvutil/mesh/Vertex.h"

#include "kvutil/mesh/private/Grid.h"

namespace Korva::Util::Mesh {

Vertex_2D::Vertex_2D(double x, double y, double meshSize)
    : position(Truncate(x), Truncate(y)), meshSize(meshSize) {}

}  // namespace Korva::Util::Mesh
