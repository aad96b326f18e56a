// Checks shared by the fuzz targets that end with a mesh: a failed check
// names its target and what broke, then aborts so the fuzzer keeps the input.
#pragma once

#include "TextString.h"
#include "scene/QevMesh.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline void fuzzCheck(const char* target, bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "%s fuzz: %s\n", target, what);
        abort();
    }
}

template <class T> bool sameBytes(const MVArray<T>& a, const MVArray<T>& b) {
    return a.size() == b.size() &&
           (a.size() == 0 || memcmp(a.data(), b.data(), sizeof(T) * a.size()) == 0);
}

// Welding removes exactly the vertices it reports and keeps the invariants.
inline void checkWeld(const char* target, MVQevMesh& mesh) {
    const int before = mesh.vertices.size();
    const int removed = mesh.mergeEqualVertices();
    fuzzCheck(target, removed >= 0 && mesh.vertices.size() == before - removed, "weld count");
    fuzzCheck(target, mesh.satisfiesInvariants(), "a welded mesh keeps the invariants");
}

// A valid mesh saves to path and reads back to exactly the arrays and the
// texture path ("\" as "/") that were saved.
inline void checkSaveLoad(const char* target, const MVQevMesh& mesh, const std::string& path) {
    fuzzCheck(target, mesh.saveToQevFile(path.c_str(), true), "a valid mesh saves");
    MVQevMesh back;
    fuzzCheck(target, back.loadFromQevFile(path.c_str()), "a saved mesh loads");
    fuzzCheck(target, sameBytes(back.vertices, mesh.vertices), "vertices round-trip");
    fuzzCheck(target, sameBytes(back.faceIndices, mesh.faceIndices), "faces round-trip");
    fuzzCheck(target, sameBytes(back.cornerUVs, mesh.cornerUVs), "corner UVs round-trip");
    fuzzCheck(target, sameBytes(back.polygroups, mesh.polygroups), "polygroups round-trip");
    TextString written = mesh.texturePath;
    written.replaceChars("\\", '/');
    fuzzCheck(target,
              back.texturePath.isEmpty() ? mesh.texturePath.isEmpty()
                                         : strcmp(back.texturePath.text(), written.text()) == 0,
              "texture path round-trips");
}
