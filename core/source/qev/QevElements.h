// The changes a rewrite makes to the elements of a binary mesh file, on
// whole elements in memory (little-endian, as the file stores them).
#pragma once

#include "QevRewrite.h"

#include <cstddef>
#include <cstdint>

// Per direction: which axes are mirrored, whether Y and Z trade places, and
// the pivot.
struct QevVertexMap {
    bool import = false;
    double sign[3] = {1.0, 1.0, 1.0};
    int axis[3] = {0, 1, 2};
    double pivot[3] = {0.0, 0.0, 0.0};
};

QevVertexMap makeQevVertexMap(const QevRewriteSettings& settings);

// count vertices of three float32; each new coordinate is computed in double
// from the old vertex and rounded to float32.
void transformQevVertices(unsigned char* vertices, size_t count, const QevVertexMap& map);

// Reverses the winding of count faces of a face block of faceTag, keeping
// each face's first corner.
void reverseQevFaces(unsigned char* faces, size_t count, int32_t faceTag);

// Moves the four (u, v) pairs of count faces as reverseQevFaces moves their
// corners. faces holds the same faces as they were before reversal (unused
// for BLOCK_TRIANGLES, whose faces are all triangles).
void reverseQevFaceUVs(unsigned char* uvs, const unsigned char* faces, size_t count,
                       int32_t faceTag);
