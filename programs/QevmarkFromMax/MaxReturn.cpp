/*
 * Turns one 3ds Max export back into a mesh file. returnMaxObject reads the ".xmax" into an
 * XMaxMesh held in an inner scope and converts it into an MVQevMesh; leaving that scope destroys
 * the XMaxMesh before the rest runs. It then drops the indexed UV arrays, reorders quad corners,
 * swaps the axes, flips V and saves.
 */
#include "MaxReturn.h"

#include "FixUps.h"
#include "io/XMaxFile.h"
#include "scene/QevMesh.h"
#include "scene/TriToQuad.h"

#include <utility>

void rotateQuadCorners(MVQevMesh& mesh) {
    const int faces = mesh.faceIndices.size() / 4;
    const int32_t* index = mesh.faceIndices.data();
    // Only arrays with exactly one entry per corner slot are reordered; any other length is left
    // untouched, so indexing by 4 * f stays inside them.
    const bool withUVs = mesh.cornerUVs.size() == mesh.faceIndices.size();
    const bool withUVIndices = mesh.cornerUVIndices.size() == mesh.faceIndices.size();
    for (int f = 0; f < faces; ++f) {
        // A -1 in the fourth slot marks a triangle, which keeps its order.
        if (index[4 * f + 3] == -1)
            continue;
        int32_t* slot = mesh.faceIndices.data() + 4 * f;
        // Example: quad (5, 6, 7, 8) becomes (7, 8, 5, 6).
        std::swap(slot[0], slot[2]);
        std::swap(slot[1], slot[3]);
        if (withUVs) {
            MVUV* uv = mesh.cornerUVs.data() + 4 * f;
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
        if (withUVIndices) {
            int32_t* k = mesh.cornerUVIndices.data() + 4 * f;
            std::swap(k[0], k[2]);
            std::swap(k[1], k[3]);
        }
    }
}

void maxToHubAxes(MVQevMesh& mesh) {
    for (MVVec3* v = mesh.vertices.data(); v != mesh.vertices.dataEnd(); ++v) {
        // y is saved first because c[1] is overwritten; (1, 2, 3) becomes (1, 3, -2).
        const float y = v->c[1];
        v->c[1] = v->c[2];
        v->c[2] = -y;
    }
}

MaxReturnResult returnMaxObject(const TextString& xmaxPath, const TextString& qevPath) {
    MVQevMesh mesh;
    {
        XMaxMesh xmax;
        // An empty triangle mesh is rejected here, before any conversion.
        if (!readXMax(xmax, xmaxPath) || xmax.triangleCount() == 0)
            return MaxReturnResult::unreadable;
        if (!convertToQevMeshReleasing(xmax, mesh))
            return MaxReturnResult::unreadable;
    }
    // The mesh file keeps the corner UVs only.
    mesh.cornerUVIndices.freeMemory();
    mesh.uvTable.freeMemory();
    rotateQuadCorners(mesh);
    maxToHubAxes(mesh);
    flipTextureV(mesh.cornerUVs);
    // A failed save maps to unwritable, a failed read or conversion above to unreadable.
    return mesh.saveToQevFile(qevPath, false) ? MaxReturnResult::written
                                              : MaxReturnResult::unwritable;
}
