// The faces of a Maya ASCII mesh as the rewrites hold them, and the writers
// of the face statements that both rewrites regenerate.
#pragma once

#include "MayaOutput.h"

#include <climits>
#include <cstddef>
#include <vector>

// The fourth edge entry of a triangle. No edge entry can take this value:
// its edge would be number INT_MAX, and edge entries are range-checked.
constexpr int mayaNoCorner = INT_MIN;

// Four entries per face. An edge entry e >= 0 is edge e walked from its
// first vertex to its second, e < 0 is edge ~e walked backwards.
struct MayaFaceTable {
    std::vector<int> edges;
    // Empty, or four UV ids per face in the order of the edge entries (the
    // corner where each edge entry starts); -1 as a triangle's fourth.
    std::vector<int> uvIds;

    size_t faceCount() const { return edges.size() / 4; }
    bool isTriangle(size_t face) const { return edges[face * 4 + 3] == mayaNoCorner; }
};

// "f N e1 .. eN" with p at the "f": N is 3 or 4 and every edge entry fits an
// int; edges[3] is mayaNoCorner for a triangle. p ends after the last entry.
bool readMayaFace(const char*& p, const char* end, int edges[4], int& corners);

// "mu S N u1 .. uN" with p at the "mu": N equals corners and every UV id fits
// an int; uvIds[3] is -1 for a triangle. p ends after the last id.
bool readMayaFaceUVs(const char*& p, const char* end, int corners, int uvIds[4]);

// "\tsetAttr -s N \".fc\";\n"
void writeMayaFaceCount(MayaOutput& out, const MayaFaceTable& faces);

// The faces in blocks of up to 500, each block one header line and one line
// of entries. reversed walks every face the other way round (first corner
// kept); withUVs adds each face's "mu" part and needs four UV ids per face.
void writeMayaFaceBlocks(MayaOutput& out, const MayaFaceTable& faces, bool reversed, bool withUVs);

// Room to reserve for a block of `count` entries of at least `minimumBytes`
// bytes each when `remaining` bytes of the file are left: a count that
// promises more than the file holds reserves no more than the file can fill.
size_t mayaReserveCount(long long count, long long remaining, long long minimumBytes);
