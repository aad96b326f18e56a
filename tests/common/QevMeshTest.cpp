/*
 * Checks MVQevMesh's vertex welding, UV table building, copying, clearing, topology comparison and
 * UV comparison, against small hand-traced meshes and against plain reference versions written
 * here. meshOf builds meshes from a position list plus face slots in groups of four, with -1
 * filling the fourth slot of a triangle. mergeEqualVertices must return how many vertices it
 * removed, leave the survivors in sorted order and renumber every face slot. buildUVTable is
 * checked slot by slot against referenceUVTable. bitsOf lets the tests compare exact float bits,
 * so signed zeros and NaN payloads count.
 */
#include "scene/QevMesh.h"
#include "MeshArrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Copies the float's bit pattern out unchanged, so tests can tell -0 from 0 and one NaN from
// another where float == cannot.
uint32_t bitsOf(float f) {
    uint32_t b;
    memcpy(&b, &f, 4);
    return b;
}

// Builds a mesh with no UVs from positions and face slots, kept in the order given; slots are not
// checked against the vertex count.
MVQevMesh meshOf(std::initializer_list<MVVec3> vertices, std::initializer_list<int32_t> slots) {
    MVQevMesh mesh;
    for (const MVVec3& v : vertices)
        mesh.vertices.add(v);
    for (int32_t s : slots)
        mesh.faceIndices.add(s);
    return mesh;
}

TEST(MergeEqualVertices, WeldsEqualPositionsIntoSortedOrder) {
    // Vertices 0 and 2 are equal. After sorting, (0,0,0) becomes index 0 and (1,0,0) index 1, so
    // slots 0, 1 and 2 map to 1, 0 and 1, and the -1 slot stays as it is.
    MVQevMesh mesh = meshOf({{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {0, 1, 2, -1});
    EXPECT_EQ(mesh.mergeEqualVertices(), 1);
    ASSERT_EQ(mesh.vertices.size(), 2);
    EXPECT_FALSE(mesh.vertices.at(0) != MVVec3(0, 0, 0));
    EXPECT_FALSE(mesh.vertices.at(1) != MVVec3(1, 0, 0));
    EXPECT_EQ(items(mesh.faceIndices), (std::vector<int32_t>{1, 0, 1, -1}));

    MVQevMesh zeros = meshOf({{0, 0, 0}, {-0.0f, 0, 0}}, {});
    // 0 and -0 compare equal as floats, so they weld into one vertex.
    EXPECT_EQ(zeros.mergeEqualVertices(), 1);
    EXPECT_TRUE(std::signbit(zeros.vertices.at(0).x())); // the highest old index gives the value

    MVQevMesh none;
    // An empty mesh welds nothing and returns 0.
    EXPECT_EQ(none.mergeEqualVertices(), 0);
}

TEST(MergeEqualVertices, NaNsSortLastByTheirBitsAndAreNeverMerged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The sorted order is -inf (old 6), then (1,0,0) (old 1 and 7), (1,NaN,0) (old 4) and inf (old
    // 5), then the NaNs. Old 0 and old 2 have equal bits but stay apart in index order, and old 3
    // comes last; reading off the new index of each old slot gives the face list checked below.
    MVQevMesh mesh = meshOf({{nan, 0, 0},
                             {1, 0, 0},
                             {nan, 0, 0},
                             {-nan, 0, 0},
                             {1, nan, 0},
                             {inf, 0, 0},
                             {-inf, 0, 0},
                             {1, 0, 0}},
                            {0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(mesh.mergeEqualVertices(), 1); // only the two (1, 0, 0)
    ASSERT_EQ(mesh.vertices.size(), 7);
    EXPECT_EQ(mesh.vertices.at(0).x(), -inf);
    EXPECT_FALSE(mesh.vertices.at(1) != MVVec3(1, 0, 0));
    EXPECT_TRUE(std::isnan(mesh.vertices.at(2).y())); // (1, NaN, 0) after (1, 0, 0)
    EXPECT_EQ(mesh.vertices.at(3).x(), inf);
    EXPECT_TRUE(std::isnan(mesh.vertices.at(4).x()));
    EXPECT_TRUE(std::isnan(mesh.vertices.at(6).x()));
    EXPECT_TRUE(std::signbit(mesh.vertices.at(6).x())); // negative NaN bits sort higher
    EXPECT_EQ(items(mesh.faceIndices), (std::vector<int32_t>{4, 1, 5, 6, 2, 3, 0, 1}));
}

// The reference: a comparison sort by x, y, z with float "<" and then by
// index, exactly as the welding is defined for numbers. A NaN, which float
// "<" cannot order, goes after every number: positive NaNs by their bits,
// then negative NaNs by their magnitude bits; it never equals anything.
int nanRank(float f) {
    // A value equal to itself is a number and ranks 0; a NaN ranks 1 with its sign bit clear and 2
    // with it set, placing negative NaNs after positive ones.
    if (f == f)
        return 0;
    return std::signbit(f) ? 2 : 1;
}

// Orders by rank first, then numbers by float <. So -0 and 0 tie and fall through to the next
// axis, and NaNs of one sign compare by their bits with the sign masked off.
bool referenceLess(float a, float b) {
    if (nanRank(a) != nanRank(b))
        return nanRank(a) < nanRank(b);
    if (nanRank(a) == 0)
        return a < b;
    return (bitsOf(a) & 0x7FFFFFFFu) < (bitsOf(b) & 0x7FFFFFFFu);
}

// Returns, for each original index, its group number in sorted order, and sets groups to the
// count. Expects at least one vertex, because the final increment turns the last id into a count.
std::vector<int> referenceGroups(const std::vector<MVVec3>& v, int& groups) {
    std::vector<int> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties on all three axes are broken by original index, so equal vertices sit together in a run
    // in index order.
    std::sort(order.begin(), order.end(), [&v](int a, int b) {
        for (int axis = 0; axis < 3; ++axis) {
            if (referenceLess(v[a][axis], v[b][axis]))
                return true;
            if (referenceLess(v[b][axis], v[a][axis]))
                return false;
        }
        return a < b;
    });
    std::vector<int> group(v.size());
    groups = 0;
    // A new group starts wherever a sorted vertex differs from the one before it under MVVec3's
    // !=, so a run of equal vertices shares one id.
    for (size_t s = 0; s < order.size(); ++s) {
        if (s > 0 && v[order[s]] != v[order[s - 1]])
            ++groups;
        group[order[s]] = groups;
    }
    ++groups;
    return group;
}

TEST(MergeEqualVertices, MatchesTheComparisonSort) {
    // A fixed seed, so every run draws the same vertices.
    std::mt19937 random(11);
    const float values[] = {-1e30f,
                            -2.5f,
                            -1,
                            -0.0f,
                            0,
                            1e-40f,
                            0.5f,
                            1,
                            3,
                            1e30f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    for (int round = 0; round < 60; ++round) {
        // n runs from 1 to 3000.
        const int n = 1 + static_cast<int>(random() % 3000);
        // Some rounds share one x (or one x and y) among most vertices, so
        // that long runs of equal leading coordinates are ordered too.
        const int shared = round % 3;
        // round % 7 is taken before the multiply, so spread runs 1, 301, ... 1801; with spread 1
        // the grid value below is always 0.
        const int spread = 1 + round % 7 * 300; // few distinct values: many duplicates
        MVQevMesh mesh;
        std::vector<MVVec3> v;
        for (int i = 0; i < n; ++i) {
            MVVec3 p;
            // Axes below shared get 0.25 seven times in eight. Otherwise a coin picks either a
            // special value from the table or a multiple of 1/7 centred on zero.
            for (int axis = 0; axis < 3; ++axis)
                p[axis] =
                    axis < shared && random() % 8 != 0 ? 0.25f
                    : random() % 2
                        ? values[random() % 14]
                        : static_cast<float>(static_cast<int>(random() % spread) - spread / 2) /
                              7.0f;
            if (i > 0 && random() % 4 == 0)
                p = v[random() % v.size()]; // an exact duplicate of an earlier vertex
            v.push_back(p);
            mesh.vertices.add(p);
            // Each vertex is referenced once, by its own slot, so slot i of the result must hold
            // vertex i's group.
            mesh.faceIndices.add(i);
        }
        // Pads with -1 so the slot count is a multiple of four.
        while (mesh.faceIndices.size() % 4)
            mesh.faceIndices.add(-1);
        int groups = 0;
        const std::vector<int> expected = referenceGroups(v, groups);
        ASSERT_EQ(mesh.mergeEqualVertices(), n - groups);
        ASSERT_EQ(mesh.vertices.size(), groups);
        // Later vertices overwrite earlier ones in each group, so the expected bits are those of
        // the highest old index, as in the signed-zero case above; for example, 0 at index 2 and
        // -0 at index 5 leave -0.
        std::vector<uint32_t> expectedBits(static_cast<size_t>(3 * groups));
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(mesh.faceIndices.at(i), expected[i]);
            for (int axis = 0; axis < 3; ++axis)
                expectedBits[3 * expected[i] + axis] = bitsOf(v[i][axis]);
        }
        for (int g = 0; g < groups; ++g)
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_EQ(bitsOf(mesh.vertices.at(g)[axis]), expectedBits[3 * g + axis]);
    }
}

// The UV table exactly as defined: per vertex, its corner slots from the
// highest down; each slot not yet numbered starts a new id shared with every
// later slot of equal UV.
void referenceUVTable(const MVQevMesh& mesh, std::vector<int32_t>& ids, std::vector<MVUV>& table) {
    // Every slot starts at id -1; a slot whose face index is -1 is never in any vertex's chain, so
    // it keeps -1.
    const int c = mesh.faceIndices.size();
    ids.assign(static_cast<size_t>(c), -1);
    table.clear();
    for (int v = 0; v < mesh.vertices.size(); ++v) {
        std::vector<int> chain;
        // Walks the slots from the top down, so the chain lists this vertex's slots highest first.
        for (int i = c - 1; i >= 0; --i)
            if (mesh.faceIndices.at(i) == v)
                chain.push_back(i);
        // Ids are handed out in vertex order, then in chain order within a vertex; MVUV == only
        // ever joins slots of the same vertex.
        for (size_t a = 0; a < chain.size(); ++a) {
            if (ids[chain[a]] != -1)
                continue;
            const int32_t k = static_cast<int32_t>(table.size());
            table.push_back(MVUV());
            ids[chain[a]] = k;
            for (size_t b = a + 1; b < chain.size(); ++b)
                if (mesh.cornerUVs.at(chain[b]) == mesh.cornerUVs.at(chain[a]))
                    ids[chain[b]] = k;
        }
    }
    // Filling in slot order means the highest slot of each id writes last, and that is the slot
    // that opened the id; the table keeps its exact bits.
    for (int i = 0; i < c; ++i)
        if (ids[i] != -1)
            table[ids[i]] = mesh.cornerUVs.at(i);
}

TEST(BuildUVTable, EqualUVsAtDifferentVerticesAreNotShared) {
    // Three vertices, each used by one slot; slot 3 is the unused -1 corner but still carries the
    // default UV.
    MVQevMesh mesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, -1});
    const MVUV a(0.1f, 0.2f), b(0.3f, 0.4f);
    for (const MVUV& uv : {a, b, a, MVUV()})
        mesh.cornerUVs.add(uv);
    // Slots 0 and 2 hold the same UV a but belong to vertices 0 and 2, so each gets its own id,
    // giving three entries.
    ASSERT_EQ(mesh.buildUVTable().size(), 3);
    EXPECT_EQ(items(mesh.cornerUVIndices), (std::vector<int32_t>{0, 1, 2, -1}));
    EXPECT_TRUE(mesh.uvTable.at(2) == a);

    mesh.cornerUVs.at(1) = MVUV(9, 9); // a table already built stays
    EXPECT_EQ(mesh.buildUVTable().size(), 3);
    EXPECT_TRUE(mesh.uvTable.at(1) == b);
    // getUVIndices covers all four slots, the -1 corner included.
    EXPECT_EQ(mesh.getUVIndices().size(), 4);
}

TEST(BuildUVTable, MatchesTheDefinitionAtLowAndHighDegreeVertices) {
    std::mt19937 random(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Holds both signed zeros on each axis and a NaN, so bit-level equality and NaN UVs are
    // exercised.
    const MVUV palette[] = {MVUV(0, 0), MVUV(-0.0f, 0), MVUV(0, -0.0f), MVUV(0.5f, 0.5f),
                            MVUV(1, 0), MVUV(0, 1),     MVUV(nan, 0),   MVUV(0.25f, 0.75f)};
    for (int round = 0; round < 30; ++round) {
        MVQevMesh mesh;
        const int n = 2 + static_cast<int>(random() % 40);
        // All vertices sit at the origin; only their indices matter here.
        mesh.vertices.resize(n, MVVec3());
        const int faces = 1 + static_cast<int>(random() % 300);
        for (int f = 0; f < faces; ++f)
            for (int k = 0; k < 4; ++k) {
                // Vertex 0 is a hub that most faces touch: high degree.
                const int v = random() % 3 == 0 ? 0 : static_cast<int>(random() % n);
                // Only the fourth slot is ever -1, one time in four. Its UV is still added, so
                // cornerUVs stays as long as faceIndices.
                mesh.faceIndices.add(k == 3 && random() % 4 == 0 ? -1 : v);
                const bool wide = random() % 2;
                // Wide UVs spread over 50 u values, so many slots of one vertex differ from each
                // other.
                mesh.cornerUVs.add(wide ? MVUV(static_cast<float>(random() % 50), 0.5f)
                                        : palette[random() % 8]);
            }
        std::vector<int32_t> ids;
        std::vector<MVUV> table;
        referenceUVTable(mesh, ids, table);
        mesh.buildUVTable();
        ASSERT_EQ(items(mesh.cornerUVIndices), ids) << round;
        ASSERT_EQ(mesh.uvTable.size(), static_cast<int>(table.size()));
        for (size_t k = 0; k < table.size(); ++k) {
            // Compared by bits, so a -0 against 0 mismatch is caught.
            EXPECT_EQ(bitsOf(mesh.uvTable.at(static_cast<int>(k)).u()), bitsOf(table[k].u()));
            EXPECT_EQ(bitsOf(mesh.uvTable.at(static_cast<int>(k)).v()), bitsOf(table[k].v()));
        }
    }
}

TEST(BuildUVTable, NothingWithoutUVs) {
    // One vertex used by three slots, with no cornerUVs at all.
    MVQevMesh mesh = meshOf({{0, 0, 0}}, {0, 0, 0, -1});
    EXPECT_TRUE(mesh.buildUVTable().isEmpty());
    EXPECT_TRUE(mesh.cornerUVIndices.isEmpty());
}

TEST(QevMesh, CopiesBoxesAndClear) {
    MVQevMesh mesh = meshOf({{0, 0, 0}, {2, 1, -1}}, {0, 1, 0, -1});
    mesh.displacementAmount = 3;
    // getBoundingBox returns the box spanning the vertices: per axis, the smaller and the larger
    // of (0,0,0) and (2,1,-1).
    const MVBoundingBox& box = mesh.getBoundingBox();
    EXPECT_FALSE(box.max != MVVec3(2, 1, 0));
    EXPECT_FALSE(box.min != MVVec3(0, 0, -1));
    // The copy takes the geometry but not the box, which starts out invalid.
    MVQevMesh copy(mesh);
    EXPECT_FALSE(copy.boundingBox.isValid());
    EXPECT_EQ(copy.vertices.size(), 2);
    MVQevMesh assigned;
    // Extending an empty box by one point leaves its min at (5,5,5).
    assigned.getBoundingBox().extend(MVVec3(5, 5, 5));
    assigned = mesh;
    EXPECT_FALSE(assigned.boundingBox.min != MVVec3(5, 5, 5)); // kept its own box
    EXPECT_EQ(assigned.faceIndices.size(), 4);
    // clear empties the geometry and the box but leaves displacementAmount at 3.
    mesh.clear();
    EXPECT_TRUE(mesh.vertices.isEmpty());
    EXPECT_FALSE(mesh.boundingBox.isValid());
    EXPECT_EQ(mesh.displacementAmount, 3.0f);
}

TEST(QevMesh, CompareTopologyFindsRotatedFaces) {
    // Two faces: a quad 0 1 2 3 and a triangle 0 1 2 whose fourth slot is -1.
    const MVQevMesh mesh =
        meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 0, 1, 2, -1});
    MVQevMesh same = mesh;
    // perm starts with a stray entry; a match against an identical mesh returns 0 and empties it.
    MVArray<int32_t> perm;
    perm.add(99);
    EXPECT_EQ(mesh.compareTopology(same, perm), 0);
    EXPECT_TRUE(perm.isEmpty());

    // The same faces with their corners rotated: the quad now starts at vertex 1 and the triangle
    // at vertex 2.
    MVQevMesh rotated =
        meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, 2, 3, 0, 2, 0, 1, -1});
    ASSERT_EQ(mesh.compareTopology(rotated, perm), 0);
    // perm[i] is the slot of the other mesh holding slot i's vertex. Mesh slot 0 (vertex 0) is
    // rotated slot 3, slot 4 (vertex 0) is slot 5, and the -1 slot stays at 7.
    EXPECT_EQ(items(perm), (std::vector<int32_t>{3, 0, 1, 2, 5, 6, 4, 7}));

    // 1 0 2 3 is no rotation of 0 1 2 3, so the meshes differ: the result is 2 and perm is
    // emptied.
    MVQevMesh other =
        meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, 0, 2, 3, 0, 1, 2, -1});
    EXPECT_EQ(mesh.compareTopology(other, perm), 2);
    EXPECT_TRUE(perm.isEmpty());
    MVQevMesh triangleForQuad =
        meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, -1, 0, 1, 2, -1});
    EXPECT_EQ(mesh.compareTopology(triangleForQuad, perm), 2);
    perm.add(1);
    // Against an empty mesh the result is also 2, but perm is not touched.
    EXPECT_EQ(mesh.compareTopology(MVQevMesh(), perm), 2);
    EXPECT_EQ(perm.size(), 1); // left as it was

    // permuteCorners with that perm turns this mesh's faces into the other's.
    MVQevMesh turned = mesh;
    // back is the inverse of perm: new slot i takes old slot back[i]. So new slot 0 takes old slot
    // 1 (vertex 1), and new slot 4 takes old slot 6 (vertex 2).
    MVArray<int32_t> back;
    for (int s : {1, 2, 3, 0, 6, 4, 5, 7})
        back.add(s);
    turned.permuteCorners(back);
    EXPECT_EQ(items(turned.faceIndices), items(rotated.faceIndices));
    MVArray<int32_t> escaping = back;
    escaping.at(0) = 4; // names a slot of the next face: refused
    // None of the entries are applied, so the slots stay as rotated.
    turned.permuteCorners(escaping);
    EXPECT_EQ(items(turned.faceIndices), items(rotated.faceIndices));
}

TEST(QevMesh, CompareUVs) {
    // Neither mesh has UVs yet, and that counts as equal.
    MVQevMesh a = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, -1});
    MVQevMesh b = a;
    EXPECT_EQ(a.compareUVs(b), 0);
    for (const MVUV& uv : {MVUV(0, 0), MVUV(1, 0), MVUV(0, 1), MVUV()})
        a.cornerUVs.add(uv);
    // The answer depends on direction: 8 when only this mesh has UVs, 16 when only the other does.
    EXPECT_EQ(a.compareUVs(b), 8);
    EXPECT_EQ(b.compareUVs(a), 16);
    for (const MVUV& uv : {MVUV(5, 5), MVUV(6, 6), MVUV(7, 7), MVUV()})
        b.cornerUVs.add(uv);
    EXPECT_EQ(a.compareUVs(b), 0); // other values, same sharing
    // Two vertices: vertex 0 sits in slots 0, 2 and 5, and vertex 1 in slots 1, 4 and 6.
    MVQevMesh c = meshOf({{0, 0, 0}, {1, 0, 0}}, {0, 1, 0, -1, 1, 0, 1, -1});
    MVQevMesh d = c;
    for (const MVUV& uv :
         {MVUV(0, 0), MVUV(1, 0), MVUV(0, 0), MVUV(), MVUV(1, 0), MVUV(0, 0), MVUV(1, 0), MVUV()})
        c.cornerUVs.add(uv);
    // The same as c except slot 6, which gives vertex 1 a second UV, (2,0), so d has one more id
    // than c.
    for (const MVUV& uv :
         {MVUV(0, 0), MVUV(1, 0), MVUV(0, 0), MVUV(), MVUV(1, 0), MVUV(0, 0), MVUV(2, 0), MVUV()})
        d.cornerUVs.add(uv);
    EXPECT_EQ(c.compareUVs(d), 0);  // d splits what c shares: each d id maps to one c id
    EXPECT_EQ(d.compareUVs(c), 24); // c's shared id maps to two of d's
}

} // namespace
