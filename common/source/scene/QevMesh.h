// MVQevMesh: the one in-memory mesh of the library. Vertices, four vertex
// indices per face (-1 in an empty slot; -1 in the fourth marks a triangle),
// one UV per corner slot, one polygroup per face, hard-edge bits, the map
// paths, and a UV table built on demand.
//
// Invariants every operation relies on: faceIndices holds a multiple of four
// entries, each -1 or a valid vertex index; cornerUVs and cornerUVIndices are
// empty or exactly as long as faceIndices; polygroups is empty or holds one
// entry per face. A load that would break them fails, and a mesh that breaks
// them is never written.
#pragma once

#include "BoolArray.h"
#include "MVArray.h"
#include "TextString.h"
#include "Vec.h"

#include <cstdint>

class MVQevMesh {
  public:
    MVArray<MVVec3> vertices;
    MVArray<int32_t> faceIndices;
    MVArray<MVUV> cornerUVs;
    MVArray<uint16_t> polygroups;
    MVBoolArray hardEdges;
    TextString texturePath;
    TextString normalMapPath;
    TextString displacementMapPath;
    float displacementAmount = 0.0f;
    MVArray<MVUV> uvTable;
    MVArray<int32_t> cornerUVIndices;
    MVBoundingBox boundingBox;

    MVQevMesh() = default;
    // The box of a copy starts empty.
    MVQevMesh(const MVQevMesh& other);
    // Every field but the box, which keeps its value.
    MVQevMesh& operator=(const MVQevMesh& other);

    int faceCount() const { return faceIndices.size() / 4; }

    // Empties everything but displacementAmount and resets the box.
    void clear();
    // Reads a ".qev" file. False, with the mesh left empty, for a file that
    // cannot be opened, has no "Qevb" header, holds a malformed or cut block,
    // or whose contents break the invariants. displacementAmount changes only
    // on a successful load that has a displacement block.
    bool loadFromQevFile(const TextString& path);
    // Writes header, vertices, faces, corner UVs (when present), polygroups
    // (when present), the texture path (when asked and set; "\" written as
    // "/") and the end block. The file is written beside the target and
    // moved into place only when every block went through; false (the old
    // file untouched) otherwise, or when the mesh breaks the invariants.
    bool saveToQevFile(const TextString& path, bool writeTexture) const;
    bool satisfiesInvariants() const;

    // Welds vertices at exactly equal positions (-0 equals +0; a position
    // holding a NaN is never welded). Afterwards vertex k is the k-th
    // distinct position in ascending (x, y, z) order. Returns the number of
    // vertices removed.
    int mergeEqualVertices();
    // Builds uvTable and cornerUVIndices from cornerUVs when uvTable is
    // empty: ids numbered vertex by vertex, within a vertex from its highest
    // corner slot down, one id per distinct UV at that vertex.
    MVArray<MVUV>& buildUVTable();
    MVArray<int32_t>& getUVIndices();
    MVBoundingBox& getBoundingBox();
    // Not computed: reports the check "false" and returns.
    void computeSmoothingGroups(MVArray<uint32_t>& groups);

    // perm has one entry per corner slot, each naming a slot of the same
    // face: slot s takes what slot perm[s] held. A perm of another length or
    // naming another face's slot changes nothing.
    void permuteCorners(const MVArray<int32_t>& perm);
    // 0 when both meshes have the same faces up to a rotation of each face's
    // corners (perm then maps the rotated slots), else 2.
    int compareTopology(const MVQevMesh& other, MVArray<int32_t>& perm) const;
    // 0 when the UV ids agree slot by slot, 8 when only this mesh has UVs, 16
    // when only the other has, 24 when they disagree.
    int compareUVs(MVQevMesh& other);
};
