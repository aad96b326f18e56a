// The tolerant vertex sort: exact rules of the comparison, the order it
// gives where the comparison is consistent, and that it stays a bounded
// sort where it is not.
#include "VertexSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

namespace {

// NaN and infinity are used both as coordinates and as tolerances, to show that the sort still
// ends with a permutation when the comparison gets them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Copies the test's std::vector into the MVArray type that sortIndicesWithTolerance takes as its
// input.
MVArray<MVVec3> toArray(const std::vector<MVVec3>& points) {
    MVArray<MVVec3> array;
    array.appendRange(points.data(), points.data() + points.size());
    return array;
}

// Runs the sort under test and returns the index order as a std::vector, so that gtest can compare
// and print it.
std::vector<int32_t> sorted(const std::vector<MVVec3>& points, float tolerance) {
    // The array starts out non-empty on purpose: every caller compares the result with a
    // permutation of exactly points.size() entries, so the sort must discard these contents rather
    // than add to them.
    MVArray<int32_t> indices(3, 99); // whatever it held before is replaced
    sortIndicesWithTolerance(indices, toArray(points), tolerance);
    return std::vector<int32_t>(indices.data(), indices.dataEnd());
}

// True only if order holds n entries, each in [0, n) and none seen twice; n such entries must then
// cover every index. For example {2, 0, 1} with n = 3 passes, while {0, 0, 2} fails at the second
// 0.
bool isPermutation(const std::vector<int32_t>& order, size_t n) {
    if (order.size() != n)
        return false;
    std::vector<char> seen(n, 0);
    for (int32_t i : order) {
        if (i < 0 || static_cast<size_t>(i) >= n || seen[static_cast<size_t>(i)])
            return false;
        seen[static_cast<size_t>(i)] = 1;
    }
    return true;
}

// The order 0, 1, …, n-1, which is the result expected when every comparison falls back to the
// index.
std::vector<int32_t> identity(size_t n) {
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The sort's result written plainly on indices: runs of 32 sorted by
// insertion, then bottom-up merges of neighbouring runs, the left run
// first on ties, a pair already in order (the right run's first not
// before the left run's last) left as it is. Where the comparison is not
// an ordering this, and only this, fixes the order that comes out.
std::vector<int32_t> plainMergeSort(const std::vector<MVVec3>& points, float tolerance) {
    // Negative and NaN tolerances both become 0 here, because NaN > 0 is false; infinity is kept.
    // For example -1 and NaN both give 0, and 0.01 stays 0.01.
    const VertexToleranceLess less{points.data(), tolerance > 0.0f ? tolerance : 0.0f};
    const size_t n = points.size();
    // merged is scratch space. Each merge pass writes every position in [0, n) of it, and it is
    // then swapped in.
    std::vector<int32_t> order = identity(n), merged(n);
    // Insertion sort within each block of 32. An element moves left only while it is strictly less
    // than its neighbour, so equal elements keep their input order. With n = 33 the blocks are [0,
    // 32) and [32, 33).
    for (size_t start = 0; start < n; start += 32)
        for (size_t i = start + 1; i < std::min(start + 32, n); ++i)
            for (size_t j = i; j > start && less(order[j], order[j - 1]); --j)
                std::swap(order[j], order[j - 1]);
    // Widths 32, 64, 128 and so on; the loop stops once a single run covers all n. With n = 33
    // there is one pass, with start 0, middle 32 and end 33.
    for (size_t width = 32; width < n; width *= 2) {
        for (size_t start = 0; start < n; start += 2 * width) {
            const size_t middle = std::min(start + width, n), end = std::min(start + 2 * width, n);
            size_t a = start, b = middle, out = start;
            // The runs are merged only if the right run's first element is less than the left
            // run's last. Otherwise, or when a trailing run has no partner (b == end), the two
            // copies below lay the runs down unchanged.
            if (b < end && less(order[b], order[middle - 1]))
                while (a < middle && b < end)
                    merged[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
            // After a merge, one of the two runs is used up. These copies append what is left of
            // the left run and then of the right run, which starts middle - a places further on.
            std::copy(order.begin() + a, order.begin() + middle, merged.begin() + out);
            std::copy(order.begin() + b, order.begin() + end, merged.begin() + out + (middle - a));
        }
        order.swap(merged);
    }
    return order;
}

// v[1] is within 0.005 of v[0] on x, so y decides (0 < 5). v[2] is within the tolerance on all
// axes (0.004, 0.003, 0.009), so index 0 comes first. v[3] differs by 0.02 on x and is placed by x
// alone, even though its y and z are far lower. v[4] differs by 0.02 on z, and since -0.02 < 0 it
// comes first.
TEST(VertexToleranceLess, DecidesAxisByAxisThenByIndex) {
    const std::vector<MVVec3> v = {
        {0, 0, 0}, {0.005f, 5, 0}, {0.004f, 0.003f, -0.009f}, {0.02f, -9, -9}, {0, 0, -0.02f}};
    const VertexToleranceLess less{v.data(), 0.01f};
    EXPECT_TRUE(less(0, 1)) << "x within the tolerance: y decides";
    EXPECT_FALSE(less(1, 0));
    EXPECT_TRUE(less(0, 2)) << "all within: the lower index first";
    EXPECT_FALSE(less(2, 0));
    EXPECT_TRUE(less(0, 3)) << "x beyond the tolerance decides alone";
    EXPECT_FALSE(less(3, 0));
    EXPECT_FALSE(less(0, 4)) << "z beyond the tolerance";
    EXPECT_TRUE(less(4, 0));
    EXPECT_FALSE(less(0, 0));

    const std::vector<MVVec3> edge = {{0, 0, 0}, {0.5f, 0, 0}};
    // A difference of exactly 0.5 with t = 0.5 counts as within, so the indices decide 0 before 1.
    // With t = 0.25, x decides, and 0.5 > 0 makes less(1, 0) false.
    EXPECT_TRUE((VertexToleranceLess{edge.data(), 0.5f}(0, 1))) << "a difference of t is within";
    EXPECT_FALSE((VertexToleranceLess{edge.data(), 0.5f}(1, 0)));
    EXPECT_FALSE((VertexToleranceLess{edge.data(), 0.25f}(1, 0)));
}

TEST(VertexSort, ToleranceZeroIsTheOrderOfPositionThenIndex) {
    // The 7 values give many exact ties. -0.0 equals 0.0 in the tuple comparison, so those ties
    // also fall to the index. 1e-30 differs from 0 because the tolerance is zero.
    const float values[] = {-1.0f, -0.0f, 0.0f, 0.5f, 1.0f, 1e-30f, 3.0f};
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, 6);
        std::vector<MVVec3> points(5000);
        for (MVVec3& p : points)
            p = MVVec3(values[pick(random)], values[pick(random)], values[pick(random)]);
        std::vector<int32_t> expected = identity(points.size());
        // Adding the index to the tuple makes this a strict total order, so std::sort has exactly
        // one correct answer.
        std::sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
            const MVVec3 &p = points[a], &q = points[b];
            return std::make_tuple(p.x(), p.y(), p.z(), a) <
                   std::make_tuple(q.x(), q.y(), q.z(), b);
        });
        EXPECT_EQ(sorted(points, 0.0f), expected) << seed;
        EXPECT_EQ(sorted(points, -1.0f), expected) << "a negative tolerance counts as 0";
        EXPECT_EQ(sorted(points, kNaN), expected) << "a NaN tolerance counts as 0";
    }
}

TEST(VertexSort, ClustersComeInClusterOrderWithMembersByIndex) {
    const float tolerance = 0.01f;
    for (unsigned seed : {7u, 8u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> cell(0, 4);
        // Each offset lies in [-t/4, t/4] per axis, so two members of a cluster differ by at most
        // t/2 on every axis and always compare by index. Centres differ by at least 1 on some
        // axis, far beyond t.
        std::uniform_real_distribution<float> jitter(-tolerance / 4, tolerance / 4);
        // Centres on a grid of step 1; members within t/2 of each other.
        std::vector<MVVec3> centres;
        for (int i = 0; i < 40; ++i)
            centres.emplace_back(float(cell(random)), float(cell(random)), float(cell(random)));
        std::sort(centres.begin(), centres.end(), [](const MVVec3& a, const MVVec3& b) {
            return std::make_tuple(a.x(), a.y(), a.z()) < std::make_tuple(b.x(), b.y(), b.z());
        });
        // Removes duplicate centres from the sorted list, so each cluster index names a distinct
        // grid point. 40 centres are drawn, so the list is never empty before member is built.
        centres.erase(std::unique(centres.begin(), centres.end(),
                                  [](const MVVec3& a, const MVVec3& b) { return !(a != b); }),
                      centres.end());
        std::uniform_int_distribution<size_t> member(0, centres.size() - 1);
        std::vector<MVVec3> points;
        std::vector<std::vector<int32_t>> byCluster(centres.size());
        for (int i = 0; i < 3000; ++i) {
            const size_t c = member(random);
            byCluster[c].push_back(static_cast<int32_t>(points.size()));
            points.push_back(centres[c] + MVVec3(jitter(random), jitter(random), jitter(random)));
        }
        // Clusters appear in sorted centre order, and within a cluster the indices were pushed in
        // increasing order.
        std::vector<int32_t> expected;
        for (const auto& members : byCluster)
            expected.insert(expected.end(), members.begin(), members.end());
        EXPECT_EQ(sorted(points, tolerance), expected) << seed;
    }
}

TEST(VertexSort, InconsistentComparisonsStillGiveAPermutation) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::vector<MVVec3>> inputs;
    // Chains of near-equal points 0.6 t apart, shuffled, on each axis: the
    // comparison runs in circles.
    std::vector<MVVec3> chain;
    // Coordinates step by 0.006 = 0.6 t with t = 0.01. Neighbours a, b and b, c are within the
    // tolerance, but a and c are 0.012 apart, so "within" is not transitive.
    for (int i = 0; i < 4000; ++i)
        chain.emplace_back(0.006f * float(i % 50), 0.006f * float((i * 7) % 50), unit(random));
    std::shuffle(chain.begin(), chain.end(), random);
    inputs.push_back(chain);
    std::vector<MVVec3> withNaN = chain;
    // Every third point receives a NaN coordinate.
    for (size_t i = 0; i < withNaN.size(); i += 3)
        withNaN[i][static_cast<int>(i % 3)] = kNaN;
    inputs.push_back(withNaN);
    std::vector<MVVec3> infinities = chain;
    // The step 5 is odd, so the indices alternate in parity: 0 gets -∞, 5 gets +∞, 10 gets -∞, and
    // so on.
    for (size_t i = 0; i < infinities.size(); i += 5)
        infinities[i][0] = i % 2 ? kInf : -kInf;
    inputs.push_back(infinities);

    for (const auto& points : inputs)
        for (float tolerance : {0.01f, 0.0f, -1.0f, kNaN, kInf, 1e30f, 0.5f})
            EXPECT_TRUE(isPermutation(sorted(points, tolerance), points.size())) << tolerance;
}

// Whatever the comparison answers, the order is the plain merge sort's: for
// inputs where it is an ordering and where it runs in circles, with NaN,
// infinities and signed zeros, at sizes around the runs, the halves of
// the merges and the blocks the sort works in.
TEST(VertexSort, GivesThePlainMergeSortsOrderForAnyInput) {
    using Make = MVVec3 (*)(std::mt19937&, int);
    const std::pair<const char*, Make> kinds[] = {
        {"uniform",
         [](std::mt19937& r, int) {
             std::uniform_real_distribution<float> u(0.0f, 1.0f);
             return MVVec3(u(r), u(r), u(r));
         }},
        {"chains 0.6 t apart",
         [](std::mt19937& r, int) {
             // Seven levels per axis, 0.006 apart. At t = 0.01 adjacent levels are within the
             // tolerance and levels two apart are not; at t = 0.05 every pair is within it.
             std::uniform_int_distribution<int> step(0, 6);
             return MVVec3(0.006f * float(step(r)), 0.006f * float(step(r)),
                           0.006f * float(step(r)));
         }},
        {"descending x, NaN now and then",
         [](std::mt19937& r, int i) {
             std::uniform_real_distribution<float> u(0.0f, 1.0f);
             // x falls by 1e-3 per index, so the input is close to reversed. At every 97th index,
             // starting at 5, one axis becomes NaN.
             MVVec3 p(1.0f - 1e-3f * float(i), u(r), u(r));
             if (i % 97 == 5)
                 p[i % 3] = kNaN;
             return p;
         }},
        {"special values",
         [](std::mt19937& r, int) {
             static const float s[] = {-1.0f, -0.0f, 0.0f, 1e-30f, 0.5f, kNaN, kInf, -kInf};
             return MVVec3(s[r() % 8], s[r() % 8], s[r() % 8]);
         }},
        {"x in bands, sawtooth",
         [](std::mt19937& r, int i) {
             std::uniform_real_distribution<float> u(0.0f, 0.02f);
             // A sawtooth of period 40 in steps of 0.004, each tooth 1e-6 lower than the one
             // before; y repeats with period 7.
             return MVVec3(float(i % 40) * 0.004f - float(i / 40) * 1e-6f, float(i % 7) * 0.004f,
                           u(r));
         }},
        {"descending x with infinities",
         [](std::mt19937&, int i) {
             // -∞ at multiples of 11 (index 0 included), +∞ at the other multiples of 13, and
             // otherwise a value that falls by 0.0031 per index.
             const float x = i % 11 == 0 ? -kInf : i % 13 == 0 ? kInf : -0.0031f * float(i);
             return MVVec3(x, 0.0f, 0.0f);
         }},
    };
    // The sizes lie just below and above one run of 32 and just above a power of two: 4097, 16385
    // and 2·8192 + 33 = 16417.
    for (size_t n : {2u, 31u, 33u, 1000u, 4097u, 16385u, 2 * 8192u + 33u}) {
        // The seed depends only on n, and the kinds draw from one generator in a fixed order, so
        // every case can be reproduced.
        std::mt19937 random(static_cast<unsigned>(n));
        for (const auto& kind : kinds) {
            std::vector<MVVec3> points;
            for (size_t i = 0; i < n; ++i)
                points.push_back(kind.second(random, static_cast<int>(i)));
            for (float tolerance : {0.0f, 0.01f, 0.05f, kNaN, kInf})
                EXPECT_EQ(sorted(points, tolerance), plainMergeSort(points, tolerance))
                    << kind.first << ", " << n << " vertices, tolerance " << tolerance;
        }
    }
}

TEST(VertexSort, EqualVerticesAndHugeTolerancesKeepTheIndexOrder) {
    const std::vector<MVVec3> equal(1000, MVVec3(1, 2, 3));
    EXPECT_EQ(sorted(equal, 0.0f), identity(equal.size()));
    EXPECT_EQ(sorted(equal, 0.1f), identity(equal.size()));

    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-1000.0f, 1000.0f);
    std::vector<MVVec3> points(1000000);
    for (MVVec3& p : points)
        p = MVVec3(spread(random), spread(random), spread(random));
    // The coordinates lie within ±1000, so no difference exceeds 2000. With an infinite or 1e30
    // tolerance every pair is within it and the index decides, which gives the identity.
    EXPECT_EQ(sorted(points, kInf), identity(points.size()));
    EXPECT_EQ(sorted(points, 1e30f), identity(points.size()));
}

TEST(VertexSort, EmptyAndSingleInputs) {
    EXPECT_TRUE(sorted({}, 0.1f).empty());
    // A single vertex gives {0}, even with a NaN coordinate.
    EXPECT_EQ(sorted({MVVec3(kNaN, 0, 0)}, 0.1f), identity(1));
}

} // namespace
