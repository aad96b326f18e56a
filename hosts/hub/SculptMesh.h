// The object that the hub stand-in sends on the round trip: a bumpy torus of
// quads, UV-mapped with seams, in polygroups, as a sculpt looks. Every
// vertex, face, corner UV and group is a function of its index, so meshes
// of ten million faces are written and checked without being held.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SculptVertex {
    float x, y, z;
};
struct SculptUV {
    float u, v;
};

class SculptMesh {
  public:
    // About targetFaces quads (at least 9), never more than kMaxFaces.
    explicit SculptMesh(int64_t targetFaces);
    static constexpr int64_t kMaxFaces = 50000000;

    int64_t faceCount() const { return int64_t(rings_) * sides_; }
    int64_t vertexCount() const { return faceCount(); }
    int rings() const { return rings_; }
    int sides() const { return sides_; }

    SculptVertex vertex(int64_t index) const;
    // The four vertex indices of a face, in winding order.
    void face(int64_t index, int32_t corners[4]) const;
    SculptUV cornerUV(int64_t face, int corner) const;
    uint16_t polygroup(int64_t face) const;

  private:
    int rings_; // around the torus's axis
    int sides_; // around its tube
};

// Writes the mesh as a ".qev" file as Ardune does: vertices, faces, corner
// UVs, polygroups and the colour texture path. False with errorText set
// when any byte could not be written.
bool writeSculptQev(const SculptMesh& mesh, const std::string& path, const std::string& texturePath,
                    std::string& errorText);

// What came back, measured against the sent mesh.
struct SculptComparison {
    bool readable = false;
    std::string problem; // the first reason the file is not the mesh
    int64_t vertices = 0;
    int64_t faces = 0;
    int64_t quads = 0;
    int64_t faceMismatches = 0;  // faces whose indices differ
    double maxPositionError = 0; // largest coordinate difference
    double maxUVError = 0;       // largest u or v difference
    bool hasUVs = false;
    int64_t polygroupMismatches = -1; // -1: no polygroup block
    int distinctPolygroups = 0;
    std::string texturePath;
};

// Reads a ".qev" file block by block and compares it with the mesh, whose
// first movedVertices vertices the artist may have moved by the same offset.
SculptComparison compareWithSculpt(const SculptMesh& mesh, const std::string& path,
                                   SculptVertex moved = {0, 0, 0},
                                   int64_t movedVertices = INT64_MAX);
