// Fuzz target: a ".qev" file through load, weld, UV table and save. A file
// that loads must give a mesh that keeps its invariants, saves, and reads
// back to exactly the same arrays.
#include "FuzzScratch.h"
#include "scene/QevMesh.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string& scratch() { return fuzzScratchFolder("qev-fuzz"); }

void check(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "qev_mesh fuzz: %s\n", what);
        abort();
    }
}

template <class T> bool sameBytes(const MVArray<T>& a, const MVArray<T>& b) {
    return a.size() == b.size() &&
           (a.size() == 0 || memcmp(a.data(), b.data(), sizeof(T) * a.size()) == 0);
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
    const int before = mesh.vertices.size();
    const int removed = mesh.mergeEqualVertices();
    check(removed >= 0 && mesh.vertices.size() == before - removed, "weld count");
    check(mesh.satisfiesInvariants(), "a welded mesh keeps the invariants");
    mesh.buildUVTable();
    checkUVTable(mesh);

    check(mesh.saveToQevFile(out.c_str(), true), "a valid mesh saves");
    MVQevMesh back;
    check(back.loadFromQevFile(out.c_str()), "a saved mesh loads");
    check(sameBytes(back.vertices, mesh.vertices), "vertices round-trip");
    check(sameBytes(back.faceIndices, mesh.faceIndices), "faces round-trip");
    check(sameBytes(back.cornerUVs, mesh.cornerUVs), "corner UVs round-trip");
    check(sameBytes(back.polygroups, mesh.polygroups), "polygroups round-trip");
    TextString written = mesh.texturePath;
    written.replaceChars("\\", '/');
    check(back.texturePath.isEmpty() ? mesh.texturePath.isEmpty()
                                     : strcmp(back.texturePath.text(), written.text()) == 0,
          "texture path round-trips");
    return 0;
}
