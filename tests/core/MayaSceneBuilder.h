// Builds Maya ASCII scenes in the statement forms the hub's exporter writes,
// from a mesh given as positions, faces and per-corner UVs: for tests, the
// benchmark and the fuzz seeds.
#pragma once

#include <string>
#include <vector>

struct MayaTestMesh {
    std::vector<float> positions;        // x, y, z per vertex
    std::vector<std::vector<int>> faces; // vertex ids, 3 or 4 per face
    std::vector<float> cornerUVs;        // u, v per face corner in face order; may be empty
};

struct MayaSceneOptions {
    const char* lineEnd = "\n";
    size_t facesPerBlock = 500;
    size_t edgesPerBlock = 165;
    size_t uvsPerBlock = 250;
    size_t verticesPerBlock = 1000;
    bool transforms = true; // ".t", ".r" and ".s" lines on the transform node
};

// Edges are numbered in the order the faces first walk them, each stored in
// the direction of that first walk.
struct MayaTestEdges {
    std::vector<int> vertices;    // two per edge
    std::vector<int> faceEntries; // four per face, INT_MIN as a triangle's fourth
};
MayaTestEdges mayaTestEdges(const MayaTestMesh& mesh);

std::string mayaSceneText(const MayaTestMesh& mesh, const MayaSceneOptions& options = {});

// A grid of cellsX x cellsY quads over [0, sizeX] x [0, sizeY] at z = 0, with
// continuous UVs when withUVs.
MayaTestMesh mayaGrid(int cellsX, int cellsY, float sizeX, float sizeY, bool withUVs);

// The smoothing flags of the ".ed[...]" blocks of a rewritten scene, in edge
// order.
std::vector<int> mayaEdgeFlags(const std::string& scene);
