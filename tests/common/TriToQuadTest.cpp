#include "scene/TriToQuad.h"
#include "MeshArrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

template <class T> void fill(MVArray<T>& a, std::initializer_list<T> values) {
    a.freeMemory();
    for (const T& v : values)
        a.add(v);
}

// vertexCount vertices on a line, the given corners, and a visibility bit
// per flag (no record 3 when flags is empty).
void makeMesh(XMaxMesh& mesh, int vertexCount, std::initializer_list<int32_t> corners,
              std::initializer_list<int> flags) {
    mesh.clear();
    for (int v = 0; v < vertexCount; ++v)
        mesh.vertices.add(MVVec3(float(v), 0.0f, 0.0f));
    fill(mesh.cornerVertices, corners);
    mesh.edgeVisible.assign(static_cast<int>(flags.size()), false);
    int i = 0;
    for (int f : flags)
        mesh.edgeVisible.setValue(i++, f != 0);
}

MVQevMesh converted(XMaxMesh& mesh) {
    MVQevMesh out;
    EXPECT_TRUE(convertToQevMesh(mesh, out));
    EXPECT_TRUE(out.satisfiesInvariants());
    return out;
}

// A mesh of vertexCount vertices and the given corners and visibility, and
// the face slots it converts to.
struct FacesCase {
    const char* what;
    int vertexCount;
    std::initializer_list<int32_t> corners;
    std::initializer_list<int> visible;
    std::vector<int32_t> faces;
};

// Converts the case's mesh and checks its faces; the mesh stays for more
// checks.
void expectFaces(const FacesCase& c, XMaxMesh& mesh) {
    makeMesh(mesh, c.vertexCount, c.corners, c.visible);
    const MVQevMesh out = converted(mesh);
    EXPECT_EQ(items(out.faceIndices), c.faces) << c.what;
    EXPECT_EQ(out.vertices.size(), c.vertexCount) << c.what;
    EXPECT_TRUE(out.cornerUVs.isEmpty()) << c.what;
    EXPECT_TRUE(out.polygroups.isEmpty()) << c.what;
}

// Faces from the cases of the conversion: triangles are pairs of a quad when
// they share an invisible edge and nothing else is in the way.
TEST(ConvertToQevMesh, PairsTrianglesAcrossHiddenDiagonals) {
    const FacesCase cases[] = {
        {"diagonal 1-2 hidden on both sides",
         4,
         {0, 1, 2, 2, 1, 3},
         {1, 0, 1, 0, 1, 1},
         {0, 1, 3, 2}},
        {"diagonal hidden on the first side only",
         4,
         {0, 1, 2, 2, 1, 3},
         {1, 0, 1, 1, 1, 1},
         {0, 1, 3, 2}},
        {"diagonal hidden on the second side only",
         4,
         {0, 1, 2, 2, 1, 3},
         {1, 1, 1, 0, 1, 1},
         {0, 1, 3, 2}},
        {"the other diagonal, at the third corner",
         4,
         {0, 1, 3, 0, 3, 2},
         {1, 1, 0, 0, 1, 1},
         {0, 1, 3, 2}},
        {"the diagonal at the first corner",
         4,
         {3, 0, 1, 0, 3, 2},
         {0, 1, 1, 1, 1, 1},
         {3, 2, 0, 1}},
        {"the partner written first keeps its own order",
         4,
         {2, 1, 3, 0, 1, 2},
         {0, 1, 1, 1, 0, 1},
         {2, 0, 1, 3}},
        {"fan with a doubly hidden middle triangle",
         5,
         {0, 1, 2, 0, 2, 3, 0, 3, 4},
         {1, 1, 0, 0, 1, 0, 0, 1, 1},
         {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4, -1}},
        {"hidden border edge", 3, {0, 1, 2}, {1, 0, 1}, {0, 1, 2, -1}},
        {"no visibility record", 4, {0, 1, 2, 2, 1, 3}, {}, {0, 1, 2, -1, 2, 1, 3, -1}},
        {"short visibility record: the rest is invisible",
         4,
         {0, 1, 2, 2, 1, 3},
         {1, 0, 1},
         {0, 1, 3, 2}},
        {"two hidden edges mark nothing",
         4,
         {0, 1, 2, 2, 1, 3},
         {0, 0, 1, 0, 0, 1},
         {0, 1, 2, -1, 2, 1, 3, -1}},
        {"all visible", 4, {0, 1, 2, 2, 1, 3}, {1, 1, 1, 1, 1, 1}, {0, 1, 2, -1, 2, 1, 3, -1}},
        {"a non-manifold diagonal (three corners) marks nothing",
         5,
         {0, 1, 2, 2, 1, 3, 1, 2, 4},
         {1, 0, 1, 1, 1, 1, 0, 1, 1},
         {0, 1, 2, -1, 2, 1, 3, -1, 1, 2, 4, -1}},
        {"the third triangle stays a triangle after a pair",
         5,
         {0, 1, 2, 3, 0, 4, 2, 1, 3},
         {1, 0, 1, 1, 1, 1, 1, 1, 1},
         {0, 1, 3, 2, 3, 0, 4, -1}},
    };
    for (const FacesCase& c : cases) {
        XMaxMesh mesh;
        expectFaces(c, mesh);
    }
}

TEST(ConvertToQevMesh, QuadTakesTheGroupOfItsWritingTriangle) {
    XMaxMesh mesh;
    makeMesh(mesh, 5, {0, 1, 2, 3, 0, 4, 2, 1, 3}, {1, 0, 1, 1, 1, 1, 1, 1, 1});
    fill<uint16_t>(mesh.triangleGroups, {7, 9, 8});
    EXPECT_EQ(items(converted(mesh).polygroups), (std::vector<uint16_t>{7, 9}));
    // Without visibility every triangle keeps its own group.
    mesh.clearEdges();
    mesh.edgeVisible.free();
    EXPECT_EQ(items(converted(mesh).polygroups), (std::vector<uint16_t>{7, 9, 8}));
}

TEST(ConvertToQevMesh, UVsFollowTheirCorners) {
    XMaxMesh mesh;
    makeMesh(mesh, 5, {0, 1, 2, 3, 0, 4, 2, 1, 3}, {1, 0, 1, 1, 1, 1, 1, 1, 1});
    for (int k = 0; k < 9; ++k)
        mesh.textureVertices.add(MVUV(float(k), float(10 * k)));
    // Texture vertex 8 - c at corner c: distinct from the vertex numbers.
    fill(mesh.textureCorners, {8, 7, 6, 5, 4, 3, 2, 1, 0});
    const MVQevMesh out = converted(mesh);
    ASSERT_EQ(items(out.faceIndices), (std::vector<int32_t>{0, 1, 3, 2, 3, 0, 4, -1}));
    // The quad: corners 0, 1, the partner's third corner 8, corner 2.
    const std::vector<int32_t> expected = {8, 7, 0, 6, 5, 4, 3, -1};
    EXPECT_EQ(items(out.cornerUVIndices), expected);
    for (int s = 0; s < 8; ++s) {
        const MVUV uv = expected[s] < 0 ? MVUV::zero : mesh.textureVertices.at(expected[s]);
        EXPECT_EQ(out.cornerUVs.at(s), uv) << s;
    }
    EXPECT_EQ(out.uvTable.size(), 9);

    // The same without visibility: slot 4t + i takes corner 3t + i.
    mesh.clearEdges();
    mesh.edgeVisible.free();
    EXPECT_EQ(items(converted(mesh).cornerUVIndices),
              (std::vector<int32_t>{8, 7, 6, -1, 5, 4, 3, -1, 2, 1, 0, -1}));
}

TEST(ConvertToQevMesh, EdgesAreNumberedByTheirSmallerVertex) {
    XMaxMesh mesh;
    makeMesh(mesh, 4, {0, 1, 2, 2, 1, 3}, {1, 0, 1, 0, 1, 1});
    // Vertex 0's chain (corner 0) meets 1, then 2; vertex 1's (corners 4,
    // then 1) meets 3, then 2, then 2 again; vertex 2's (3, then 2) meets 3.
    EXPECT_EQ(items(numberEdges(mesh)), (std::vector<int32_t>{0, 6, 3, 7, 4, 9}));
    EXPECT_EQ(mesh.edgeCount, 5);
    const EdgeCornerTable& table = buildEdgeCornerTable(mesh);
    EXPECT_EQ(items(table.offsets), (std::vector<int32_t>{0, 1, 2, 3, 5, 6}));
    EXPECT_EQ(items(table.corners), (std::vector<int32_t>{0, 2, 4, 1, 3, 5}));
}

// A second conversion reuses the edge data and gives the same mesh; a new
// read starts again from nothing.
TEST(ConvertToQevMesh, SecondConversionGivesTheSameMesh) {
    XMaxMesh mesh;
    makeMesh(mesh, 5, {0, 1, 2, 0, 2, 3, 3, 2, 4}, {1, 0, 1, 0, 1, 1, 1, 1, 1});
    const MVQevMesh first = converted(mesh);
    const std::vector<int32_t> codes = items(mesh.cornerEdgeCodes);
    const MVQevMesh second = converted(mesh);
    EXPECT_EQ(items(second.faceIndices), items(first.faceIndices));
    EXPECT_EQ(items(mesh.cornerEdgeCodes), codes);

    mesh.clear();
    EXPECT_EQ(mesh.edgeCount, 0);
    EXPECT_TRUE(mesh.cornerEdgeCodes.isEmpty());
    EXPECT_FALSE(mesh.edgeCorners.isBuilt());
}

// Degenerate corners (both ends on one vertex) have no edge: they never
// join a table, a mark or a face.
TEST(ConvertToQevMesh, DegenerateCornersHaveNoEdge) {
    const FacesCase cases[] = {
        {"a lone degenerate triangle", 1, {0, 0, 0}, {0, 1, 1}, {0, 0, 0, -1}},
        {"a lone degenerate triangle, all hidden", 1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, -1}},
        // Taken as edge 0, the degenerate corner would pair with the border
        // edge 0-1 of the first triangle and the second triangle would be lost.
        {"no false pair with edge 0",
         5,
         {0, 1, 2, 3, 3, 4},
         {0, 1, 1, 0, 1, 1},
         {0, 1, 2, -1, 3, 3, 4, -1}},
        {"a triangle holding one edge twice", 2, {0, 1, 0}, {0, 1, 1}, {0, 1, 0, -1}},
        {"one edge twice beside a real pair",
         4,
         {0, 1, 2, 2, 1, 3, 0, 3, 0},
         {1, 0, 1, 0, 1, 1, 0, 1, 1},
         {0, 1, 3, 2, 0, 3, 0, -1}},
        {"a degenerate neighbour holds the edge twice: three corners, no pair",
         3,
         {0, 1, 2, 2, 1, 1},
         {1, 0, 1, 0, 1, 1},
         {0, 1, 2, -1, 2, 1, 1, -1}},
    };
    for (const FacesCase& c : cases) {
        XMaxMesh mesh;
        expectFaces(c, mesh);
        const EdgeCornerTable& table = mesh.edgeCorners;
        for (int32_t j : items(table.corners))
            EXPECT_GE(mesh.cornerEdgeCodes.at(j), 0) << c.what;
    }
}

// Outside input that names what is not there is refused before any work.
TEST(ConvertToQevMesh, InconsistentMeshesAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(XMaxMesh&);
    };
    const Case cases[] = {
        {"vertex index past the vertices", [](XMaxMesh& m) { m.cornerVertices.at(4) = 4; }},
        {"negative vertex index", [](XMaxMesh& m) { m.cornerVertices.at(0) = -1; }},
        {"texture index past the texture vertices",
         [](XMaxMesh& m) { m.textureCorners.at(5) = 6; }},
        {"record 7 shorter than the corners", [](XMaxMesh& m) { m.textureCorners.removeLast(); }},
        {"record 4 shorter than the triangles", [](XMaxMesh& m) { m.triangleGroups.removeLast(); }},
    };
    for (const Case& c : cases) {
        XMaxMesh mesh;
        makeMesh(mesh, 4, {0, 1, 2, 2, 1, 3}, {1, 0, 1, 0, 1, 1});
        fill(mesh.textureCorners, {0, 1, 2, 3, 4, 5});
        for (int k = 0; k < 6; ++k)
            mesh.textureVertices.add(MVUV(float(k), 0.0f));
        fill<uint16_t>(mesh.triangleGroups, {1, 2});
        c.spoil(mesh);
        MVQevMesh out;
        out.faceIndices.assign(4, 0);
        out.vertices.add(MVVec3());
        EXPECT_FALSE(convertToQevMesh(mesh, out)) << c.what;
        EXPECT_TRUE(out.faceIndices.isEmpty()) << c.what;
        EXPECT_TRUE(out.vertices.isEmpty()) << c.what;
        // The lazy steps number nothing on corners that name no vertex.
        if (!mesh.isConsistent() && mesh.cornerVertices.at(0) < 0) {
            EXPECT_TRUE(numberEdges(mesh).isEmpty());
            EXPECT_FALSE(buildEdgeCornerTable(mesh).isBuilt());
        }
    }
}

TEST(ConvertToQevMesh, CornersPastTheLastWholeTriangleAreIgnored) {
    XMaxMesh mesh;
    makeMesh(mesh, 4, {0, 1, 2, 2, 1, 3, 99, -7}, {1, 0, 1, 0, 1, 1, 0, 0});
    fill<uint16_t>(mesh.triangleGroups, {4, 5});
    const MVQevMesh out = converted(mesh);
    EXPECT_EQ(items(out.faceIndices), (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(mesh.cornerEdgeCodes.size(), 6);
}

// --- property: quad meshes split into triangles come back as their quads ---

using Face = std::vector<std::array<int32_t, 2>>; // (vertex, texture vertex) per corner

// Rotated so that the smallest corner comes first: equal up to rotation.
Face canonical(Face f) {
    std::rotate(f.begin(), std::min_element(f.begin(), f.end()), f.end());
    return f;
}

// A closed w x h torus of quads in which some quads are two visible
// triangles already (faces of their own); every quad is split on a random
// diagonal hidden on one or both sides; triangles are shuffled and rotated;
// every triangle gets a random group, and a quad expects the group of the
// triangle that comes first.
struct SplitTorus {
    std::vector<Face> faces;
    std::vector<uint16_t> faceGroups;
    XMaxMesh mesh;

    SplitTorus(int w, int h, std::mt19937& rng) {
        auto vertexAt = [&](int x, int y) { return ((y + h) % h) * w + (x + w) % w; };
        for (int v = 0; v < w * h; ++v)
            mesh.vertices.add(MVVec3(float(v % w), float(v / w), 0.0f));
        struct Tri {
            std::array<std::array<int32_t, 2>, 3> corner;
            std::array<bool, 3> visible;
            uint16_t group;
            size_t face;
        };
        std::vector<Tri> tris;
        int32_t uv = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Face q;
                for (int v : {vertexAt(x, y), vertexAt(x + 1, y), vertexAt(x + 1, y + 1),
                              vertexAt(x, y + 1)})
                    q.push_back({v, uv++});
                const int d = int(rng() % 2); // diagonal from corner d to d + 2
                Tri a{{q[d], q[d + 1], q[(d + 2) % 4]},
                      {true, true, false},
                      uint16_t(rng() % 5),
                      faces.size()};
                Tri b{{q[d], q[(d + 2) % 4], q[(d + 3) % 4]},
                      {false, true, true},
                      uint16_t(rng() % 5),
                      faces.size()};
                if (rng() % 8 == 0) {
                    // Two real triangles: all edges visible.
                    a.visible = b.visible = {true, true, true};
                    faces.push_back({a.corner.begin(), a.corner.end()});
                    b.face = faces.size();
                    faces.push_back({b.corner.begin(), b.corner.end()});
                } else {
                    const int hidden = int(rng() % 3); // 0: both sides, 1: a only, 2: b only
                    if (hidden == 1)
                        b.visible[0] = true;
                    if (hidden == 2)
                        a.visible[2] = true;
                    faces.push_back(q);
                }
                tris.push_back(a);
                tris.push_back(b);
            }
        std::shuffle(tris.begin(), tris.end(), rng);
        std::vector<bool> written(faces.size(), false);
        faceGroups.assign(faces.size(), 0);
        for (const Tri& t : tris)
            if (!written[t.face]) {
                written[t.face] = true;
                faceGroups[t.face] = t.group;
            }
        for (Tri& t : tris) {
            const int r = int(rng() % 3);
            std::rotate(t.corner.begin(), t.corner.begin() + r, t.corner.end());
            std::rotate(t.visible.begin(), t.visible.begin() + r, t.visible.end());
        }
        mesh.edgeVisible.assign(3 * int(tris.size()), false);
        for (int32_t k = 0; k < uv; ++k)
            mesh.textureVertices.add(MVUV(float(k), 0.5f));
        for (const Tri& t : tris) {
            for (int i = 0; i < 3; ++i) {
                mesh.edgeVisible.setValue(mesh.cornerVertices.size(), t.visible[i]);
                mesh.cornerVertices.add(t.corner[i][0]);
                mesh.textureCorners.add(t.corner[i][1]);
            }
            mesh.triangleGroups.add(t.group);
        }
    }
};

TEST(ConvertToQevMesh, SplitQuadMeshesComeBackAsTheirQuads) {
    std::mt19937 rng(17);
    for (int round = 0; round < 40; ++round) {
        SplitTorus torus(3 + int(rng() % 9), 3 + int(rng() % 9), rng);
        const MVQevMesh out = converted(torus.mesh);
        ASSERT_EQ(out.faceCount(), int(torus.faces.size())) << round;
        std::vector<std::pair<Face, uint16_t>> expected, got;
        for (size_t f = 0; f < torus.faces.size(); ++f)
            expected.push_back({canonical(torus.faces[f]), torus.faceGroups[f]});
        for (int f = 0; f < out.faceCount(); ++f) {
            Face face;
            for (int s = 4 * f; s < 4 * f + 4; ++s)
                if (out.faceIndices.at(s) != -1)
                    face.push_back({out.faceIndices.at(s), out.cornerUVIndices.at(s)});
                else
                    EXPECT_EQ(out.cornerUVIndices.at(s), -1);
            got.push_back({canonical(face), out.polygroups.at(f)});
        }
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << round;
        const MVQevMesh again = converted(torus.mesh);
        EXPECT_EQ(items(again.faceIndices), items(out.faceIndices)) << round;
    }
}

} // namespace
