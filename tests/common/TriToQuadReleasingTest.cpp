// The releasing conversion (the way back from 3ds Max) must give exactly
// the faces, UVs and groups of the keeping one, on meshes that hit every
// branch of the pairing, and leave nothing of the mesh's arrays behind.
#include "MeshArrays.h"
#include "scene/TriToQuad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A grid of quads, each split on either diagonal, with random visibility
// (hidden diagonals, stray hidden edges, conflicts), a few degenerate
// triangles, texture corners and groups as asked.
void randomMesh(XMaxMesh& mesh, unsigned seed, bool withUVs, bool withGroups, bool withVisibility) {
    std::mt19937 random(seed);
    const int side = 6;
    mesh.clear();
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            mesh.vertices.add(MVVec3(float(x), float(y), 0.0f));
            mesh.textureVertices.add(MVUV(x / 8.0f, y / 8.0f));
        }
    std::vector<int> visible;
    auto triangle = [&](int a, int b, int c, int va, int vb, int vc) {
        for (int v : {a, b, c}) {
            mesh.cornerVertices.add(v);
            mesh.textureCorners.add(v);
        }
        visible.insert(visible.end(), {va, vb, vc});
        mesh.triangleGroups.add(uint16_t(random() % 4));
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = y * (side + 1) + x, b = a + 1, c = b + side + 1, d = a + side + 1;
            const int noise = int(random() % 8);
            if (noise == 0) // a stray hidden edge: a conflict or a lone mark
                triangle(a, b, c, 0, 1, 0), triangle(a, c, d, 0, 1, 1);
            else if (noise == 1)
                triangle(b, c, d, 1, 1, 0), triangle(b, d, a, 0, 1, 1);
            else if (noise == 2)
                triangle(a, a, c, 1, 1, 0), triangle(a, c, d, 0, 1, 1); // degenerate
            else
                triangle(c, d, a, 1, 1, 0), triangle(c, a, b, 0, 1, 1);
        }
    if (withVisibility) {
        mesh.edgeVisible.assign(int(visible.size()), false);
        for (size_t i = 0; i < visible.size(); ++i)
            mesh.edgeVisible.setValue(int(i), visible[i] != 0);
    }
    if (!withUVs) {
        mesh.textureVertices.freeMemory();
        mesh.textureCorners.freeMemory();
    }
    if (!withGroups)
        mesh.triangleGroups.freeMemory();
    mesh.smoothingMasks.assign(mesh.triangleCount(), 1);
}

TEST(ConvertToQevMeshReleasing, GivesTheFacesOfTheKeepingConversionAndReleasesTheMesh) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const bool withUVs = seed % 2 != 0, withGroups = seed % 3 != 0,
                   withVisibility = seed % 5 != 0;
        XMaxMesh kept, released;
        randomMesh(kept, seed, withUVs, withGroups, withVisibility);
        randomMesh(released, seed, withUVs, withGroups, withVisibility);
        MVQevMesh want, got;
        ASSERT_TRUE(convertToQevMesh(kept, want));
        ASSERT_TRUE(convertToQevMeshReleasing(released, got)) << seed;
        EXPECT_TRUE(got.satisfiesInvariants()) << seed;
        EXPECT_EQ(items(got.faceIndices), items(want.faceIndices)) << seed;
        EXPECT_EQ(items(got.cornerUVIndices), items(want.cornerUVIndices)) << seed;
        EXPECT_EQ(floats(got.cornerUVs), floats(want.cornerUVs)) << seed;
        EXPECT_EQ(floats(got.uvTable), floats(want.uvTable)) << seed;
        EXPECT_EQ(items(got.polygroups), items(want.polygroups)) << seed;
        EXPECT_EQ(got.vertices.size(), want.vertices.size()) << seed;
        for (int size : {released.vertices.size(), released.cornerVertices.size(),
                         released.textureVertices.size(), released.textureCorners.size(),
                         released.smoothingMasks.size(), released.cornerEdgeCodes.size(),
                         released.edgeVisible.size(), int(released.triangleGroups.size())})
            EXPECT_EQ(size, 0) << seed;
        EXPECT_FALSE(released.edgeCorners.isBuilt()) << seed;
    }
}

TEST(ConvertToQevMeshReleasing, InconsistentMeshGivesNothing) {
    XMaxMesh mesh;
    randomMesh(mesh, 3, true, true, true);
    mesh.cornerVertices.data()[4] = 999;
    MVQevMesh out;
    out.vertices.add(MVVec3(1, 2, 3));
    EXPECT_FALSE(convertToQevMeshReleasing(mesh, out));
    EXPECT_TRUE(out.vertices.isEmpty());
    EXPECT_TRUE(out.faceIndices.isEmpty());
}

} // namespace
