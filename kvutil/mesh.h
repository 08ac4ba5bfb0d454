#pragma once

// Finite-element meshes of structural models, triangulators and convex hulls.

#include "kvutil/mesh/Mesh2D.h"
#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/MeshEdges.h"
#include "kvutil/mesh/Poly3D.h"
#include "kvutil/mesh/Shape2D.h"
#include "kvutil/mesh/Vertex.h"
