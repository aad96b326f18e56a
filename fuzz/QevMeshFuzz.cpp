// Fuzz target: a ".qev" file through load, weld, UV table and save. A file
// that loads must give a mesh that keeps its invariants, saves, and reads
// back to exactly the same arrays.
#include "FuzzMeshChecks.h"
#include "FuzzScratch.h"
#include "scene/QevMesh.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const std::string& scratch() { return fuzzScratchFolder("qev-fuzz"); }

constexpr const char* target = "qev_mesh";

void check(bool condition, const char* what) {
    fuzzCheck(target, condition, what);
}

void checkUVTable(const MVQevMesh& mesh) {
    if (mesh.cornerUVs.isEmpty())
        return;
    check(mesh.cornerUVIndices.size() == mesh.faceIndices.size(), "one UV id per corner slot");
    for (int s = 0; s < mesh.cornerUVIndices.size(); ++s) {
        const int32_t id = mesh.cornerUVIndices.at(s);
        check(id >= -1 && id < mesh.uvTable.size(), "UV id inside the table");
        check((id == -1) == (mesh.faceIndices.at(s) == -1), "UV id exactly where a vertex is");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = scratch() + "in.qev";
    const std::string out = scratch() + "out.qev";
    FILE* f = fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    MVQevMesh mesh;
    if (!mesh.loadFromQevFile(in.c_str()))
        return 0;
    check(mesh.satisfiesInvariants(), "a loaded mesh keeps the invariants");
    checkWeld(target, mesh);
    mesh.buildUVTable();
    checkUVTable(mesh);
    checkSaveLoad(target, mesh, out);
    return 0;
}
