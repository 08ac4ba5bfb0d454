#include <kvutil/mesh.h>
#include <kvutil/text.h>

namespace {

/// This needs the program that is installed beside the libraries.
bool MeshesATetrahedron() {
    Korva::Util::Mesh::MeshInstruction3D body;
    body.vertices = {{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{0, 1, 0}, 1}, {{0, 0, 1}, 1}};
    body.boundaryFaces = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    Korva::Util::Mesh::Mesher mesher;
    mesher.AllocateMesh3D(body.key);
    mesher.GenerateMesh(body);
    return !mesher.GetMesh3D(body.key).groups.at(0).elements.empty();
}

}  // namespace

int main() {
    return Korva::StringFrom(strtod2("2.50", nullptr)) == L"2.5" && MeshesATetrahedron() ? 0 : 1;
}
