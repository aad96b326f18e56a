#include "TriToQuad.h"

MVArray<int32_t>& numberEdges(XMaxMesh& mesh) {
    return mesh.cornerEdgeCodes;
}

EdgeCornerTable& buildEdgeCornerTable(XMaxMesh& mesh) {
    return mesh.edgeCorners;
}

bool convertToQevMesh(XMaxMesh&, MVQevMesh& target) {
    target.clear();
    return false;
}
