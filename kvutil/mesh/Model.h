#pragma once

#include <map>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// What `ModelMesher::Mesh` works on.
class KVUTIL_API Model {
public:
    std::vector<Member> members;
    /// By id: the corners of the faces of volume members.
    std::map<unsigned int, Vertex_3D> nodes;

    /// Appends a copy.
    void AddMember(const Member& member) { members.push_back(member); }
};

}  // namespace Korva::Util::Mesh
