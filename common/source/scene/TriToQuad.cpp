#include "TriToQuad.h"

#include <cstdint>

namespace {

// The following and the preceding corner of the same triangle.
inline int nextCorner(int c) {
    return c % 3 == 2 ? c - 2 : c + 1;
}
inline int prevCorner(int c) {
    return c % 3 == 0 ? c + 2 : c - 1;
}

bool cornersNameVertices(const XMaxMesh& mesh) {
    const int corners = 3 * mesh.triangleCount();
    const uint32_t bound = static_cast<uint32_t>(mesh.vertices.size());
    const int32_t* vertexOf = mesh.cornerVertices.data();
    bool inside = true;
    for (int c = 0; c < corners; ++c)
        inside &= static_cast<uint32_t>(vertexOf[c]) < bound;
    return inside;
}

// Edges visited by the walk over the corners of one vertex, from its highest
// corner down: the next corner's vertex before the previous corner's at each
// corner. Each non-degenerate corner gets its even code while its own vertex
// is walked and its odd code while the other end is. link is scratch of one
// entry per corner; the caller may reuse its storage afterwards.
void numberEdgesOfCorners(XMaxMesh& mesh, MVArray<int32_t>& link) {
    const int corners = 3 * mesh.triangleCount();
    const int vertexCount = mesh.vertices.size();
    const int32_t* vertexOf = mesh.cornerVertices.data();

    MVArray<int32_t> head(vertexCount, -1);
    link.resizeForOverwrite(corners);
    int32_t* headOf = head.data();
    int32_t* below = link.data();
    for (int c = 0; c < corners; ++c) {
        below[c] = headOf[vertexOf[c]];
        headOf[vertexOf[c]] = c;
    }

    mesh.cornerEdgeCodes.assign(corners, -1);
    int32_t* code = mesh.cornerEdgeCodes.data();
    MVArray<int32_t> edgeIds(vertexCount, -1);
    int32_t* edgeId = edgeIds.data();
    int32_t edges = 0;
    for (int v = 0; v < vertexCount; ++v) {
        const int32_t start = edges;
        for (int32_t c = headOf[v]; c != -1; c = below[c]) {
            const int32_t w = vertexOf[nextCorner(c)];
            if (v < w) {
                if (edgeId[w] < start)
                    edgeId[w] = edges++;
                code[c] = 2 * edgeId[w];
            }
            const int p = prevCorner(c);
            const int32_t u = vertexOf[p];
            if (v < u) {
                if (edgeId[u] < start)
                    edgeId[u] = edges++;
                code[p] = 2 * edgeId[u] + 1;
            }
        }
    }
    mesh.edgeCount = edges;
}

// Whether the edge of a corner with this code is marked; a degenerate corner
// (code -1) has no edge.
inline bool onMarkedEdge(int32_t code, const MVBoolArray& marked) {
    return code >= 0 && marked.test(code >> 1);
}

// Marks every edge that is the one invisible edge of a triangle and has
// exactly two corners, then clears the marks of every triangle whose corners
// touch marked edges more than once, so that each triangle takes part in at
// most one pairing. Returns the marks.
MVBoolArray markQuadDiagonals(const XMaxMesh& mesh) {
    const int triangles = mesh.triangleCount();
    const int32_t* code = mesh.cornerEdgeCodes.data();
    const EdgeCornerTable& table = mesh.edgeCorners;
    MVBoolArray marked(mesh.edgeCount, false);
    for (int t = 0; t < triangles; ++t) {
        int invisible = 0, corner = -1;
        for (int c = 3 * t; c < 3 * t + 3; ++c)
            if (!mesh.edgeVisible.test(c)) {
                ++invisible;
                corner = c;
            }
        if (invisible == 1 && code[corner] >= 0 && table.cornerCountOf(code[corner] >> 1) == 2)
            marked.set(code[corner] >> 1);
    }
    // Counted per corner: a triangle holding one marked edge twice clears it.
    for (int t = 0; t < triangles; ++t) {
        const int32_t* own = code + 3 * t;
        const int touches = int(onMarkedEdge(own[0], marked)) + int(onMarkedEdge(own[1], marked)) +
                            int(onMarkedEdge(own[2], marked));
        if (touches >= 2)
            for (int i = 0; i < 3; ++i)
                if (own[i] >= 0)
                    marked.unset(own[i] >> 1);
    }
    return marked;
}

// Face slots, UVs and groups sized for faces, or left empty when the mesh
// has none of them.
void sizeTarget(const XMaxMesh& mesh, int faces, MVQevMesh& target) {
    target.faceIndices.assign(4 * faces, -1);
    if (!mesh.textureVertices.isEmpty()) {
        target.cornerUVs.assign(4 * faces, MVUV::zero);
        target.cornerUVIndices.assign(4 * faces, -1);
        target.uvTable = mesh.textureVertices;
    }
    if (!mesh.triangleGroups.isEmpty())
        target.polygroups.resizeForOverwrite(faces);
}

// Writes corner c of the mesh into face slot s: its vertex and, when the
// target has UVs, its texture vertex.
struct SlotWriter {
    const int32_t* vertexOf;
    const int32_t* textureOf;
    const MVUV* textureVertex;
    int32_t* slotVertex;
    int32_t* slotUVIndex;
    MVUV* slotUV;

    SlotWriter(const XMaxMesh& mesh, MVQevMesh& target)
        : vertexOf(mesh.cornerVertices.data()), textureOf(mesh.textureCorners.data()),
          textureVertex(mesh.textureVertices.data()), slotVertex(target.faceIndices.data()),
          slotUVIndex(target.cornerUVIndices.data()), slotUV(target.cornerUVs.data()) {}

    void write(int s, int c) const {
        slotVertex[s] = vertexOf[c];
        if (slotUV) {
            const int32_t k = textureOf[c];
            slotUVIndex[s] = k;
            slotUV[s] = textureVertex[k];
        }
    }
};

// Every triangle a face of its own.
void writeTriangles(const XMaxMesh& mesh, MVQevMesh& target) {
    const int triangles = mesh.triangleCount();
    sizeTarget(mesh, triangles, target);
    const SlotWriter out(mesh, target);
    for (int t = 0; t < triangles; ++t)
        for (int i = 0; i < 3; ++i)
            out.write(4 * t + i, 3 * t + i);
    if (!target.polygroups.isEmpty())
        for (int t = 0; t < triangles; ++t)
            target.polygroups.data()[t] = mesh.triangleGroups.data()[t];
}

// The walk over the triangles in ascending order. A triangle writes its
// three corners; after a corner on a marked edge comes the partner
// triangle's third corner, and the partner (always the higher-numbered of
// the two) is passed over when its turn comes.
void writeFaces(const XMaxMesh& mesh, const MVBoolArray& marked, MVQevMesh& target) {
    const int triangles = mesh.triangleCount();
    const int faces = triangles - marked.countSet();
    sizeTarget(mesh, faces, target);
    const SlotWriter out(mesh, target);
    const int32_t* code = mesh.cornerEdgeCodes.data();
    const int32_t* edgeEnd = mesh.edgeCorners.offsets.data() + 1;
    const int32_t* edgeCorner = mesh.edgeCorners.corners.data();
    uint16_t* group = target.polygroups.data();
    MVBoolArray absorbed(triangles, false);
    int slot = 0, face = 0;
    for (int t = 0; t < triangles; ++t) {
        if (absorbed.test(t))
            continue;
        for (int j = 3 * t; j < 3 * t + 3; ++j) {
            out.write(slot++, j);
            if (onMarkedEdge(code[j], marked)) {
                const int32_t partner = edgeCorner[edgeEnd[code[j] >> 1] - 1];
                out.write(slot++, prevCorner(partner));
                absorbed.set(partner / 3);
            }
        }
        slot = (slot + 3) & ~3;
        if (group)
            group[face] = mesh.triangleGroups.data()[t];
        ++face;
    }
}

} // namespace

MVArray<int32_t>& numberEdges(XMaxMesh& mesh) {
    if (mesh.cornerEdgeCodes.isEmpty() && cornersNameVertices(mesh)) {
        MVArray<int32_t> link;
        numberEdgesOfCorners(mesh, link);
    }
    return mesh.cornerEdgeCodes;
}

EdgeCornerTable& buildEdgeCornerTable(XMaxMesh& mesh) {
    EdgeCornerTable& table = mesh.edgeCorners;
    if (table.isBuilt())
        return table;
    // The corner chains of the numbering take as much storage as the table's
    // corners: it is handed on rather than released and faulted in again.
    MVArray<int32_t> scratch;
    if (mesh.cornerEdgeCodes.isEmpty() && cornersNameVertices(mesh))
        numberEdgesOfCorners(mesh, scratch);
    const MVArray<int32_t>& codes = mesh.cornerEdgeCodes;
    const int corners = codes.size();
    const int32_t* code = codes.data();
    int withEdge = 0;
    for (int j = 0; j < corners; ++j)
        withEdge += code[j] >= 0;
    table.init(mesh.edgeCount, 0, 0);
    table.corners.swap(scratch);
    table.corners.resizeForOverwrite(withEdge);
    // A counting sort of the corners by edge; degenerate corners stay out.
    int32_t* offset = table.offsets.data();
    for (int j = 0; j < corners; ++j)
        if (code[j] >= 0)
            ++offset[(code[j] >> 1) + 1];
    int32_t running = 0;
    for (int e = 1; e <= mesh.edgeCount; ++e) {
        const int32_t count = offset[e];
        offset[e] = running;
        running += count;
    }
    int32_t* corner = table.corners.data();
    for (int j = 0; j < corners; ++j)
        if (code[j] >= 0)
            corner[offset[(code[j] >> 1) + 1]++] = j;
    return table;
}

bool convertToQevMesh(XMaxMesh& mesh, MVQevMesh& target) {
    target.clear();
    if (!mesh.isConsistent())
        return false;
    target.vertices = mesh.vertices;
    if (mesh.edgeVisible.isEmpty()) {
        writeTriangles(mesh, target);
        return true;
    }
    // Edge data left from other corners (changed without clearEdges) is
    // never indexed with this mesh's corners.
    if (mesh.cornerEdgeCodes.size() != 3 * mesh.triangleCount())
        mesh.clearEdges();
    buildEdgeCornerTable(mesh);
    writeFaces(mesh, markQuadDiagonals(mesh), target);
    return true;
}

namespace {

// Per corner, the partner corner whose triangle joins this corner's triangle
// on this corner's marked edge, else -1; built in the edge codes' storage,
// which is then taken out of the mesh with the edge-corner table released.
MVArray<int32_t> takePartnerCorners(XMaxMesh& mesh, int& marks) {
    numberEdges(mesh);
    buildEdgeCornerTable(mesh);
    const MVBoolArray marked = markQuadDiagonals(mesh);
    marks = marked.countSet();
    int32_t* code = mesh.cornerEdgeCodes.data();
    const int32_t* edgeEnd = mesh.edgeCorners.offsets.data() + 1;
    const int32_t* edgeCorner = mesh.edgeCorners.corners.data();
    const int corners = mesh.cornerEdgeCodes.size();
    for (int j = 0; j < corners; ++j)
        code[j] = onMarkedEdge(code[j], marked) ? edgeCorner[edgeEnd[code[j] >> 1] - 1] : -1;
    MVArray<int32_t> partner;
    partner.swap(mesh.cornerEdgeCodes);
    mesh.clearEdges();
    return partner;
}

// The walk of writeFaces on partner corners: visit(slot, corner) for every
// slot of every face, face by face (onFace(face, triangle) first).
template <typename Visit, typename OnFace>
void walkPartners(int triangles, const MVArray<int32_t>& partner, Visit visit, OnFace onFace) {
    const int32_t* with = partner.isEmpty() ? nullptr : partner.data();
    MVBoolArray absorbed(triangles, false);
    int slot = 0, face = 0;
    for (int t = 0; t < triangles; ++t) {
        if (absorbed.test(t))
            continue;
        onFace(face++, t);
        for (int j = 3 * t; j < 3 * t + 3; ++j) {
            visit(slot++, j);
            if (with && with[j] >= 0) {
                visit(slot++, prevCorner(with[j]));
                absorbed.set(with[j] / 3);
            }
        }
        slot = (slot + 3) & ~3;
    }
}

} // namespace

bool convertToQevMeshReleasing(XMaxMesh& mesh, MVQevMesh& target) {
    target.clear();
    if (!mesh.isConsistent())
        return false;
    mesh.smoothingMasks.freeMemory();
    const int triangles = mesh.triangleCount();
    int marks = 0;
    MVArray<int32_t> partner;
    if (!mesh.edgeVisible.isEmpty()) {
        mesh.clearEdges();
        partner = takePartnerCorners(mesh, marks);
    }
    mesh.edgeVisible.free();
    const int faces = triangles - marks;
    target.vertices.swap(mesh.vertices);

    // Faces and groups, then the corners' vertices and the groups go.
    target.faceIndices.assign(4 * faces, -1);
    if (!mesh.triangleGroups.isEmpty())
        target.polygroups.resizeForOverwrite(faces);
    {
        int32_t* slotVertex = target.faceIndices.data();
        const int32_t* vertexOf = mesh.cornerVertices.data();
        uint16_t* group = target.polygroups.isEmpty() ? nullptr : target.polygroups.data();
        const uint16_t* groupOf = mesh.triangleGroups.data();
        walkPartners(
            triangles, partner, [&](int s, int c) { slotVertex[s] = vertexOf[c]; },
            [&](int f, int t) {
                if (group)
                    group[f] = groupOf[t];
            });
    }
    mesh.cornerVertices.freeMemory();
    mesh.triangleGroups.freeMemory();

    // Then the UVs, with the texture vertices moved in as the UV table.
    if (!mesh.textureVertices.isEmpty()) {
        target.uvTable.swap(mesh.textureVertices);
        target.cornerUVs.assign(4 * faces, MVUV::zero);
        target.cornerUVIndices.assign(4 * faces, -1);
        const int32_t* textureOf = mesh.textureCorners.data();
        const MVUV* table = target.uvTable.data();
        MVUV* slotUV = target.cornerUVs.data();
        int32_t* slotUVIndex = target.cornerUVIndices.data();
        walkPartners(
            triangles, partner,
            [&](int s, int c) {
                slotUVIndex[s] = textureOf[c];
                slotUV[s] = table[textureOf[c]];
            },
            [](int, int) {});
    }
    mesh.textureCorners.freeMemory();
    return true;
}
