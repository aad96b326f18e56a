// The stand-in Photoshop's 3D layer: the OBJ a layer was made from, and
// Photoshop's own OBJ export of it (triangulated, renumbered, with a painted
// texture in its MTL). OS-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Flat arrays, no allocation per element: a 10M-quad layer takes about
// 700 MB, never its text.
struct LayerMesh {
    std::vector<float> positions;     // x y z per vertex
    std::vector<float> uvs;           // u v per texture vertex
    std::vector<int32_t> cornerV;     // 0-based vertex of every face corner
    std::vector<int32_t> cornerVt;    // 0-based texture vertex, -1 for none
    std::vector<uint32_t> faceStart;  // first corner of each face, then the end
    std::vector<uint16_t> faceGroups; // n of the last "usemtl Mat<n>" before each face, else 0
    uint16_t currentGroup = 0;        // while reading

    size_t vertexCount() const { return positions.size() / 3; }
    size_t uvCount() const { return uvs.size() / 2; }
    size_t faceCount() const { return faceStart.empty() ? 0 : faceStart.size() - 1; }
};

// Reads "v x y z", "vt u v", "usemtl Mat<n>" and "f" lines of 3 or more corners ("a", "a/b",
// "a/b/c", "a//c", negative indices counted back), CR LF or LF; every other
// statement is passed over. False with a reason when the file cannot be
// read, a number or an index is bad, or it has no face.
bool readLayerObj(const std::string& path, LayerMesh& mesh, std::string& error);

// Writes the layer as Photoshop exports it: every face fanned into
// triangles (a b c d gives a b c and a c d), vertices and texture vertices
// renumbered in the order the faces use them first when walked from the last
// face to the first, "mtllib <obj name>.mtl" and "usemtl <layer>_painted";
// the MTL beside it maps "<layer>_painted.png", written as a small PNG in the
// same folder. Each file is replaced whole or left as it was.
bool writeTriangulatedExport(const LayerMesh& mesh, const std::string& objPath,
                             const std::string& layerName, uint64_t& triangles, std::string& error);
