#pragma once

// Finite-element meshes of structural models, triangulators and convex hulls.

#include "kvutil/mesh/ConvexHull.h"
#include "kvutil/mesh/Delaunay.h"
#include "kvutil/mesh/Helpers.h"
#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/Mesh2D.h"
#include "kvutil/mesh/Mesh3D.h"
#include "kvutil/mesh/MeshEdges.h"
#include "kvutil/mesh/MeshInstruction.h"
#include "kvutil/mesh/MeshRegion.h"
#include "kvutil/mesh/Mesher.h"
#include "kvutil/mesh/Model.h"
#include "kvutil/mesh/ModelMesher.h"
#include "kvutil/mesh/Poly3D.h"
#include "kvutil/mesh/Shape2D.h"
#include "kvutil/mesh/Triangulator.h"
#include "kvutil/mesh/Vertex.h"
