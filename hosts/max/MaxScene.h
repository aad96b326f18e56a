// The stand-in 3ds Max's scene object: what its OBJ import makes of a sent
// object, the artist's edit, and the triangle mesh its side script writes
// back as a ".xmax" file. OS-free.
#pragma once

#include "StandInExport.h"

#include <cstdint>
#include <string>
#include <vector>

// 3ds Max's own form: triangles with a visibility flag per triangle edge.
struct MaxTriMesh {
    std::vector<float> positions;   // x y z per vertex, Z up
    std::vector<int32_t> corners;   // 3 vertex indices per triangle
    std::vector<uint8_t> visible;   // per corner: its edge to the next corner shows
    std::vector<uint16_t> groups;   // per triangle (material id)
    std::vector<int32_t> smoothing; // per triangle
    std::vector<float> uvs;         // u v per texture vertex
    std::vector<int32_t> uvCorners; // per corner, parallel to corners; empty without UVs
    std::string mapRecords;         // the map-name records to append, as sent

    size_t triangleCount() const { return corners.size() / 3; }
};

// 3ds Max's OBJ import: Y up becomes Z up ((x, y, z) -> (x, -z, y)); each
// quad (a, b, c, d) becomes (c, d, a) and (c, a, b) with the diagonal a-c
// hidden in both, a triangle stays one with every edge shown. The layer's
// arrays are released as they are taken over. False when a face has more
// than four corners or lacks UVs that other faces have.
bool importObjAsMax(LayerMesh& layer, MaxTriMesh& mesh, std::string& error);

// The artist's edit: every vertex one unit up (+1 on Z).
void moveUp(MaxTriMesh& mesh);

// Writes the mesh as the side script does: records 7, 3, 5, 6, 1, 4, 2
// (7 and 6 only with UVs), then the map records, in large blocks. Replaced
// whole or left as it was.
bool writeXMax(const std::string& path, const MaxTriMesh& mesh);

// Writes only the given records (tags 1 to 7 by name) in the given order:
// for fixtures. Same bytes per record as writeXMax.
bool writeXMaxRecords(const std::string& path, const MaxTriMesh& mesh,
                      const std::vector<int>& tags);
