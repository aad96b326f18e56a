// Welding the UVs of the corners that meet at each vertex: corners of one
// vertex with exactly equal (u, v) share one entry; corners of different
// vertices never do, so UV seams and islands stay apart.
#pragma once

#include <vector>

struct MayaUV {
    float u;
    float v;
};

// uvs: the UV table, replaced by the welded pairs.
// cornerUV: one UV id per corner slot (negative: no UV, which reads as
//   (0, 0)); may be empty when uvs holds one pair per slot. Replaced by the
//   welded ids, -1 where the slot has no vertex.
// cornerVertex: the vertex of each slot; negative for a slot without a
//   corner (a triangle's fourth).
// vertexCount: the number of vertices, or < 0 for one more than the highest.
// New ids run vertex by vertex; within a vertex, the distinct pairs are
// numbered from the corner with the highest slot down. False, with nothing
// changed, when uvs or cornerVertex is empty or an id lies outside its table.
bool weldMayaUVs(std::vector<MayaUV>& uvs, std::vector<int>& cornerUV,
                 const std::vector<int>& cornerVertex, int vertexCount);
