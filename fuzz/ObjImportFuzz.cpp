// Fuzz target: an OBJ file through import, weld and ".qev" save. The same
// bytes also serve as the MTL beside it, so one input exercises the parse
// and the texture look-up. A file that imports must give a mesh that keeps
// its invariants, welds, saves, and reads back to the same arrays.
#include "FuzzMeshChecks.h"
#include "FuzzScratch.h"
#include "io/ObjImport.h"
#include "scene/QevMesh.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const std::string& scratch() {
    return fuzzScratchFolder("qev-objfuzz");
}

constexpr const char* target = "obj_import";

void check(bool condition, const char* what) {
    fuzzCheck(target, condition, what);
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

void checkImported(const MVQevMesh& mesh) {
    check(mesh.satisfiesInvariants(), "an imported mesh keeps the invariants");
    const int slots = mesh.faceIndices.size();
    for (int s = 0; s < slots; s += 4) {
        const int corners = mesh.faceIndices.at(s + 3) == -1 ? 3 : 4;
        for (int c = 0; c < corners; ++c)
            check(mesh.faceIndices.at(s + c) >= 0, "every corner of a face names a vertex");
    }
    check(mesh.cornerUVs.size() == mesh.cornerUVIndices.size(), "one corner UV per UV id");
    for (int s = 0; s < mesh.cornerUVIndices.size(); ++s) {
        const int32_t id = mesh.cornerUVIndices.at(s);
        check(id >= -1 && id < mesh.uvTable.size(), "UV ids inside the table");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string obj = scratch() + "in.obj";
    const std::string qev = scratch() + "out.qev";
    if (!writeFile(obj, data, size) || !writeFile(scratch() + "in.mtl", data, size))
        return 0;

    MVObjImport_QevMesh importer;
    MVQevMesh mesh;
    check(importer.loadObjFile(obj.c_str(), mesh, true), "a readable file imports");
    checkImported(mesh);
    MVQevMesh plain;
    check(importer.loadObjFile(obj.c_str(), plain, false), "a readable file imports without UVs");
    check(sameBytes(plain.faceIndices, mesh.faceIndices), "UVs do not change the faces");
    check(plain.uvTable.isEmpty() && plain.cornerUVs.isEmpty(), "no UVs when none are asked");

    checkWeld(target, mesh);
    checkSaveLoad(target, mesh, qev);
    return 0;
}
