// Fuzz target: a ".xmax" file through read, triangle-to-quad conversion and
// ".qev" save and load. Whatever the read gave, the conversion either refuses
// the mesh or gives one that keeps the mesh invariants; a file that reads
// must convert, with between half the triangles and all of them as faces,
// UV ids exactly where vertices are, the same result a second time, and a
// mesh that saves and reads back.
#include "FuzzMeshChecks.h"
#include "FuzzScratch.h"
#include "io/XMaxFile.h"
#include "scene/TriToQuad.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const std::string& scratch() {
    return fuzzScratchFolder("xmax-fuzz");
}

constexpr const char* target = "xmax";

void check(bool condition, const char* what) {
    fuzzCheck(target, condition, what);
}

void checkFaces(const XMaxMesh& in, const MVQevMesh& mesh) {
    const int triangles = in.triangleCount();
    check(mesh.satisfiesInvariants(), "a converted mesh keeps the invariants");
    check(mesh.vertices.size() == in.vertices.size(), "every vertex kept");
    check(2 * mesh.faceCount() >= triangles && mesh.faceCount() <= triangles,
          "faces between half the triangles and all of them");
    for (int f = 0; f < mesh.faceCount(); ++f)
        for (int s = 4 * f; s < 4 * f + 3; ++s)
            check(mesh.faceIndices.at(s) != -1, "only the fourth slot may be empty");
    if (!mesh.cornerUVIndices.isEmpty())
        for (int s = 0; s < mesh.faceIndices.size(); ++s) {
            const int32_t id = mesh.cornerUVIndices.at(s);
            check(id >= -1 && id < mesh.uvTable.size(), "UV id inside the table");
            check((id == -1) == (mesh.faceIndices.at(s) == -1), "UV id exactly where a vertex is");
        }
    check(mesh.polygroups.size() == (in.triangleGroups.isEmpty() ? 0 : mesh.faceCount()),
          "one group per face when the file has groups");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = scratch() + "in.xmax";
    const std::string out = scratch() + "out.qev";
    FILE* f = fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    if (size > 0)
        fwrite(data, 1, size, f);
    fclose(f);

    XMaxMesh xmax;
    const bool read = readXMax(xmax, in.c_str());
    MVQevMesh mesh;
    const bool converted = convertToQevMesh(xmax, mesh);
    check(converted == xmax.isConsistent(), "exactly the consistent meshes convert");
    check(!read || converted, "a mesh that reads converts");
    if (!converted) {
        check(mesh.faceIndices.isEmpty() && mesh.vertices.isEmpty(), "a refused mesh stays empty");
        return 0;
    }
    checkFaces(xmax, mesh);
    MVQevMesh again;
    check(convertToQevMesh(xmax, again), "a second conversion succeeds");
    check(sameBytes(again.faceIndices, mesh.faceIndices) &&
              sameBytes(again.cornerUVs, mesh.cornerUVs) &&
              sameBytes(again.polygroups, mesh.polygroups),
          "a second conversion gives the same mesh");
    checkSaveLoad(target, mesh, out);
    return 0;
}
