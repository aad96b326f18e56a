/*
 * Tests weldMayaUVs, which merges UV pairs used by corners on the same vertex when the pairs are
 * equal as floats, renumbers the corners' ids and shrinks the table. The cases show the rules: no
 * merging across vertices, NaN never equal, -0.0 equal to 0.0, -1 for corners without a vertex,
 * and a rejected input left unchanged. The last test runs random busy vertices against
 * referenceMayaWeld and requires the same ids and bits.
 */
#include "MayaUVWeld.h"
#include "MayaWeldReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

bool sameBits(const std::vector<MayaUV>& a, const std::vector<MayaUV>& b) {
    // Compares raw bytes, so -0.0 and NaN payloads must match too; the empty check keeps memcmp
    // away from the data of empty vectors.
    return a.size() == b.size() &&
           (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof(MayaUV)) == 0);
}

TEST(MayaUVWeld, TwoQuadsWithAndWithoutSeam) {
    // Quads 0 1 4 3 and 1 2 5 4 sharing the edge 1-4.
    const std::vector<int> vertices = {0, 1, 4, 3, 1, 2, 5, 4};
    std::vector<MayaUV> uvs = {{0, 0},   {.5f, 0}, {.5f, 1}, {0, 1},
                               {.5f, 0}, {1, 0},   {1, 1},   {.5f, 1}};
    std::vector<int> ids;
    // Equal pairs on the shared vertices 1 and 4 merge, leaving one entry per vertex, six in all,
    // numbered as the vertices are.
    ASSERT_TRUE(weldMayaUVs(uvs, ids, vertices, -1));
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 4, 3, 1, 2, 5, 4}));
    ASSERT_EQ(uvs.size(), 6u);
    EXPECT_EQ(uvs[4].u, .5f);
    EXPECT_EQ(uvs[4].v, 1.0f);

    std::vector<MayaUV> seam = {{0, 0},   {.5f, 0}, {.5f, 1}, {0, 1},
                                {.6f, 0}, {1, 0},   {1, 1},   {.6f, 1}};
    ids.clear();
    ASSERT_TRUE(weldMayaUVs(seam, ids, vertices, -1));
    EXPECT_EQ(seam.size(), 8u);
    // Within a vertex, the highest slot is numbered first.
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 6, 4, 1, 3, 7, 5}));
}

TEST(MayaUVWeld, EdgeCases) {
    // A strip of k quads with continuous UVs ends with 2k + 2 entries.
    const int k = 5;
    std::vector<int> vertices;
    std::vector<MayaUV> uvs;
    for (int q = 0; q < k; ++q)
        for (int v : {q, q + 1, q + k + 2, q + k + 1}) {
            vertices.push_back(v);
            // UVs are (column, row) of the strip's two rows of k + 1 vertices, so every vertex has
            // one pair.
            uvs.push_back({static_cast<float>(v % (k + 1)), static_cast<float>(v / (k + 1))});
        }
    std::vector<int> ids;
    ASSERT_TRUE(weldMayaUVs(uvs, ids, vertices, -1));
    EXPECT_EQ(uvs.size(), static_cast<size_t>(2 * k + 2));

    // Equal pairs at different vertices stay apart; the last bit of u counts;
    // a triangle's fourth slot gets -1; a slot without a UV takes (0, 0) and
    // welds with (0, 0); -0.0 equals 0.0 and the entry keeps the highest
    // slot's bits.
    const float nextToHalf = std::nextafter(.5f, 1.0f);
    std::vector<MayaUV> table = {{.5f, .5f}, {nextToHalf, .5f}, {0, 0}, {-0.0f, 0}};
    // cornerUV indexes the table, with -1 for no UV; cornerVertex gives each slot's vertex, with
    // -1 as a triangle's fourth. Vertex 2 has slots 4, 5 and 6, all equal to (0, 0), so they share
    // id 3.
    std::vector<int> cornerUV = {0, 0, 1, -1, 2, -1, 3, -1};
    const std::vector<int> cornerVertex = {0, 1, 1, -1, 2, 2, 2, -1};
    ASSERT_TRUE(weldMayaUVs(table, cornerUV, cornerVertex, -1));
    EXPECT_EQ(cornerUV, (std::vector<int>{0, 2, 1, -1, 3, 3, 3, -1}));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[2].u, .5f);
    EXPECT_EQ(table[1].u, nextToHalf);
    EXPECT_TRUE(std::signbit(table[3].u)) << "slot 6 holds -0.0 and is the highest";

    // NaN equals nothing, not even itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<MayaUV> nans = {{nan, 0}, {nan, 0}};
    std::vector<int> none;
    // With an empty id list, the two pairs belong to slots 0 and 1, both on vertex 0.
    ASSERT_TRUE(weldMayaUVs(nans, none, {0, 0}, -1));
    EXPECT_EQ(nans.size(), 2u);
}

TEST(MayaUVWeld, EmptyCornerListMeansOnePairPerSlot) {
    const std::vector<int> vertices = {0, 1, 2, 0, 2, 3};
    const std::vector<MayaUV> pairs = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    std::vector<MayaUV> a = pairs, b = pairs;
    // An empty id list must act exactly like ids 0 to 5, down to the last bit of every entry.
    std::vector<int> none, identity = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(weldMayaUVs(a, none, vertices, -1));
    ASSERT_TRUE(weldMayaUVs(b, identity, vertices, -1));
    EXPECT_EQ(none, identity);
    EXPECT_TRUE(sameBits(a, b));
}

// Five inputs are refused: no vertices, an empty table, an id past the table, a vertex past the
// given count, and fewer pairs than slots. The checks after them show that none of the calls
// changed its arguments.
TEST(MayaUVWeld, RefusesWhatDoesNotFitAndChangesNothing) {
    std::vector<MayaUV> uvs = {{1, 2}};
    std::vector<int> ids = {0};
    EXPECT_FALSE(weldMayaUVs(uvs, ids, {}, -1));
    std::vector<MayaUV> empty;
    EXPECT_FALSE(weldMayaUVs(empty, ids, {0}, -1));
    std::vector<int> outside = {1};
    EXPECT_FALSE(weldMayaUVs(uvs, outside, {0}, -1));
    EXPECT_FALSE(weldMayaUVs(uvs, ids, {3}, 2)) << "vertex beyond the given count";
    std::vector<int> none;
    EXPECT_FALSE(weldMayaUVs(uvs, none, {0, 1}, -1)) << "fewer pairs than slots";
    EXPECT_EQ(uvs.size(), 1u);
    EXPECT_EQ(ids, std::vector<int>{0});
    EXPECT_EQ(outside, std::vector<int>{1});
}

// Poles with hundreds of corners take the sorted path; every result must be
// what the plain chain walk gives, ids and bits alike.
TEST(MayaUVWeld, SameIdsAsTheChainWalkOnBusyVertices) {
    std::mt19937 random(11);
    const float choices[] = {0.0f,
                             -0.0f,
                             0.25f,
                             0.5f,
                             std::nextafter(0.5f, 1.0f),
                             1.0f,
                             std::numeric_limits<float>::quiet_NaN()};
    for (int round = 0; round < 20; ++round) {
        // With at most six vertices over 50 to 2049 slots, each vertex gets hundreds of corners.
        // About one slot in nine has no vertex and one in eleven has no UV, and the choices
        // include -0.0, neighbouring floats and NaN.
        const int vertexCount = 1 + static_cast<int>(random() % 6);
        const size_t slots = 50 + random() % 2000;
        std::vector<int> cornerVertex(slots), cornerUV(slots);
        std::vector<MayaUV> uvs(64);
        for (MayaUV& uv : uvs)
            uv = {choices[random() % 7], choices[random() % 7]};
        for (size_t i = 0; i < slots; ++i) {
            cornerVertex[i] = random() % 9 == 0 ? -1 : static_cast<int>(random() % vertexCount);
            cornerUV[i] = random() % 11 == 0 ? -1 : static_cast<int>(random() % uvs.size());
        }
        std::vector<MayaUV> expectedUVs = uvs, actualUVs = uvs;
        std::vector<int> expectedIds = cornerUV, actualIds = cornerUV;
        referenceMayaWeld(expectedUVs, expectedIds, cornerVertex);
        ASSERT_TRUE(weldMayaUVs(actualUVs, actualIds, cornerVertex, -1));
        ASSERT_EQ(actualIds, expectedIds) << "round " << round;
        ASSERT_TRUE(sameBits(actualUVs, expectedUVs)) << "round " << round;
    }
}

} // namespace
