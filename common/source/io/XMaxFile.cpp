#include "XMaxFile.h"

void XMaxMesh::clear() {
    clearEdges();
}

void XMaxMesh::clearEdges() {
    edgeCount = 0;
    cornerEdgeCodes.freeMemory();
    edgeCorners.clear();
}

bool XMaxMesh::isConsistent() const {
    return false;
}

bool readXMax(XMaxMesh& mesh, const TextString&) {
    mesh.clear();
    return false;
}
