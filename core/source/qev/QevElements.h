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

// All that moving a face's UVs needs of the face: whether it is a triangle.
// One bit per face, face i in word i / 64 at bit i % 64, so that the UV
// pass need not read the faces again (1.25 MB for 10M faces).
using QevTriangleBits = uint64_t;

constexpr size_t qevTriangleWords(size_t faces) {
    return (faces + 63) / 64;
}

// Reverses the winding of count faces of a face block of faceTag, keeping
// each face's first corner. When triangles is given, also sets the bits of
// faces first .. first + count - 1 that are triangles (the bits start clear).
void reverseQevFaces(unsigned char* faces, size_t count, int32_t faceTag,
                     QevTriangleBits* triangles, size_t first);

// Only the bits, of faces that are not reversed here.
void markQevTriangles(const unsigned char* faces, size_t count, int32_t faceTag,
                      QevTriangleBits* triangles, size_t first);

// Moves the four (u, v) pairs of count faces as reverseQevFaces moves their
// corners; the faces' bits start at bit first of triangles (unused for
// BLOCK_TRIANGLES, whose faces are all triangles).
void reverseQevFaceUVs(unsigned char* uvs, size_t count, int32_t faceTag,
                       const QevTriangleBits* triangles, size_t first);
