// The ".xmax" exchange file of the 3ds Max road and the triangle mesh read
// from it.
//
// The file is a sequence of records up to its end, each an int32 tag and its
// payload, in the BinaryFile encodings (counted arrays without padding, text
// records padded to four bytes):
//   1 vertices (MVVec3 array)        5 smoothing mask per triangle (int32)
//   2 vertex of each corner (int32)  6 texture vertices (MVUV array)
//   3 edge visibility, one byte per corner (non-zero: visible)
//   4 group per triangle (uint16)    7 texture vertex of each corner (int32)
//   8 texture map, 9 normal map (text), 10 displacement amount (float32) and
//   map (text).
// Triangle t uses corners 3t, 3t + 1, 3t + 2. Records come in any order; a
// repeated record replaces the earlier one. Any other tag carries no
// payload: the next four bytes are the next tag.
#pragma once

#include "BoolArray.h"
#include "MVArray.h"
#include "TextString.h"
#include "Vec.h"
#include "scene/EdgeCornerTable.h"

#include <cstdint>

// One triangle mesh as read from a ".xmax" file, plus the edge data that the
// triangle-to-quad conversion derives from it (scene/TriToQuad.h). Owns all
// its storage; not copied.
class XMaxMesh {
  public:
    MVArray<MVVec3> vertices;         // record 1
    MVArray<int32_t> cornerVertices;  // record 2
    MVBoolArray edgeVisible;          // record 3: the edge from corner c to the next
    MVArray<MVUV> textureVertices;    // record 6
    MVArray<int32_t> textureCorners;  // record 7
    MVArray<uint16_t> triangleGroups; // record 4
    MVArray<int32_t> smoothingMasks;  // record 5
    TextString textureMap;            // record 8
    TextString normalMap;             // record 9
    TextString displacementMap;       // record 10, its text
    float displacementAmount = 0.0f;  // record 10, its number

    // Edge data, empty until numbered (scene/TriToQuad.h).
    int32_t edgeCount = 0;
    MVArray<int32_t> cornerEdgeCodes;
    EdgeCornerTable edgeCorners;

    XMaxMesh() = default;
    XMaxMesh(const XMaxMesh&) = delete;
    XMaxMesh& operator=(const XMaxMesh&) = delete;

    // Releases every record (displacementAmount keeps its value) and the edge
    // data.
    void clear();
    // Forgets the edge numbering and the edge-corner table.
    void clearEdges();

    // Whole triangles; corners past the last whole triangle are ignored.
    int triangleCount() const { return cornerVertices.size() / 3; }
    // Whether the records describe one convertible mesh: every corner of a
    // whole triangle names a vertex; with texture vertices, record 7 covers
    // those corners and names texture vertices; a non-empty record 4 covers
    // every triangle; and the mesh is small enough for int32 face slots and
    // edge codes.
    bool isConsistent() const;
};

// Fills mesh from the file at path. False when the file does not open, when a
// record is cut short or malformed (a negative count, a count beyond the
// bytes left, a missing pad byte), or when the records read do not describe a
// consistent mesh (XMaxMesh::isConsistent); what was read stays in the mesh,
// but such a mesh must not be converted. True for a file read to its end,
// also an empty one.
bool readXMax(XMaxMesh& mesh, const TextString& path);
