#include "XMaxFile.h"

#include "io/BinaryFile.h"

#include <cstdint>

void XMaxMesh::clear() {
    vertices.freeMemory();
    cornerVertices.freeMemory();
    edgeVisible.free();
    textureVertices.freeMemory();
    textureCorners.freeMemory();
    triangleGroups.freeMemory();
    smoothingMasks.freeMemory();
    textureMap.release();
    normalMap.release();
    displacementMap.release();
    clearEdges();
}

void XMaxMesh::clearEdges() {
    edgeCount = 0;
    cornerEdgeCodes.freeMemory();
    edgeCorners.clear();
}

namespace {

// Every index of the first count entries lies in 0..limit-1.
bool indicesBelow(const MVArray<int32_t>& indices, int count, int limit) {
    const int32_t* p = indices.data();
    // One unsigned comparison catches negative indices as well.
    const uint32_t bound = static_cast<uint32_t>(limit);
    bool inside = true;
    for (int i = 0; i < count; ++i)
        inside &= static_cast<uint32_t>(p[i]) < bound;
    return inside;
}

// Face slots (4 per triangle) and edge codes (2 per edge + 1, at most one
// edge per corner) must fit int32.
constexpr int64_t maxTriangles = (INT32_MAX - 1) / 6;

// One record's payload after its tag; false when it is cut or malformed.
bool readRecord(BinaryFile& file, int32_t tag, XMaxMesh& mesh) {
    switch (tag) {
    case 1:
        return file.read(mesh.vertices);
    case 2:
        return file.read(mesh.cornerVertices);
    case 3:
        return file.read(mesh.edgeVisible);
    case 4:
        return file.read(mesh.triangleGroups);
    case 5:
        return file.read(mesh.smoothingMasks);
    case 6:
        return file.read(mesh.textureVertices);
    case 7:
        return file.read(mesh.textureCorners);
    case 8:
        return file.read(mesh.textureMap);
    case 9:
        return file.read(mesh.normalMap);
    case 10:
        return file.read(mesh.displacementAmount) && file.read(mesh.displacementMap);
    default:
        // A tag this reader does not know has no payload.
        return true;
    }
}

} // namespace

bool XMaxMesh::isConsistent() const {
    const int triangles = triangleCount();
    if (triangles > maxTriangles)
        return false;
    const int corners = 3 * triangles;
    if (!indicesBelow(cornerVertices, corners, vertices.size()))
        return false;
    if (!textureVertices.isEmpty() &&
        (textureCorners.size() < corners ||
         !indicesBelow(textureCorners, corners, textureVertices.size())))
        return false;
    return triangleGroups.isEmpty() || triangleGroups.size() >= triangles;
}

bool readXMax(XMaxMesh& mesh, const TextString& path) {
    mesh.clear();
    BinaryFile file;
    if (!file.open(path, "rb"))
        return false;
    for (;;) {
        int32_t tag = 0;
        // The end of the file, or one to three bytes left over.
        if (file.remaining() < 4 || !file.read(tag))
            break;
        if (!readRecord(file, tag, mesh))
            return false;
    }
    file.close();
    return mesh.isConsistent();
}
