// Welding of vertices at exactly equal positions. The vertices are sorted
// by (x, y, z, index) with an LSD radix sort over order-preserving integer
// keys: n log n comparisons would cost several times more on the tens of
// millions of vertices that sculpts reach, and integer keys give a total
// order, so the sort cannot be misled by a NaN.
#include "QevMesh.h"

#include <cstring>
#include <memory>

namespace {

// Keys at or above this one stand for NaN: after every number, by bits.
constexpr uint32_t nanKeyBase = 0xFF000002u;

// An unsigned key that orders like float "<" (-0 and +0 equal), with the
// NaNs after +infinity: positive NaNs by their bits, then negative ones.
uint32_t sortKey(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    const uint32_t magnitude = b & 0x7FFFFFFFu;
    if (magnitude > 0x7F800000u) {
        const uint32_t rank =
            (b & 0x80000000u) ? 0x7FFFFFu + (magnitude - 0x7F800001u) : magnitude - 0x7F800001u;
        return nanKeyBase + rank;
    }
    if (magnitude == 0)
        b = 0;
    const uint32_t ordered = (b & 0x80000000u) ? ~b : (b | 0x80000000u);
    return ordered - 0x007FFFFFu; // -infinity becomes 0, +infinity nanKeyBase - 1
}

struct WeldKey {
    uint32_t key[3]; // x, y, z
    int32_t index;
};

// Byte digits: twelve passes, each with a histogram small enough to stay in
// the first-level cache (wider digits measured slower on large meshes).
constexpr int digitBits = 8;
constexpr int digitsPerKey = 4;
constexpr int passes = 3 * digitsPerKey;
constexpr uint32_t buckets = 1u << digitBits;

// Digit d counts from the least significant: z's low bits first.
inline uint32_t digit(const WeldKey& e, int d) {
    return (e.key[2 - d / digitsPerKey] >> (digitBits * (d % digitsPerKey))) & (buckets - 1);
}

// Stable LSD radix sort over the histograms counted while the keys were
// made: equal positions keep their ascending index order. Returns the
// buffer that holds the result.
WeldKey* radixSort(WeldKey* items, WeldKey* spare, size_t n, uint32_t* counts) {
    for (int d = 0; d < passes; ++d) {
        uint32_t* count = counts + d * buckets;
        if (count[digit(items[0], d)] == n)
            continue; // every item has the same digit here
        uint32_t sum = 0;
        for (uint32_t b = 0; b < buckets; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; ++i)
            spare[count[digit(items[i], d)]++] = items[i];
        std::swap(items, spare);
    }
    return items;
}

bool samePosition(const WeldKey& a, const WeldKey& b) {
    return a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2] &&
           a.key[0] < nanKeyBase && a.key[1] < nanKeyBase && a.key[2] < nanKeyBase;
}

// Group of each old vertex: the rank of its position among the distinct
// positions in sorted order. Returns the number of groups.
int groupVertices(const MVArray<MVVec3>& vertices, int32_t* toNewVertex) {
    const size_t n = static_cast<size_t>(vertices.size());
    std::unique_ptr<WeldKey[]> items(new WeldKey[n]);
    std::unique_ptr<WeldKey[]> spare(new WeldKey[n]);
    std::unique_ptr<uint32_t[]> counts(new uint32_t[passes * buckets]());
    const MVVec3* v = vertices.data();
    for (size_t i = 0; i < n; ++i) {
        const WeldKey e{{sortKey(v[i].x()), sortKey(v[i].y()), sortKey(v[i].z())},
                        static_cast<int32_t>(i)};
        items[i] = e;
        for (int d = 0; d < passes; ++d)
            ++counts[d * buckets + digit(e, d)];
    }
    const WeldKey* sorted = radixSort(items.get(), spare.get(), n, counts.get());
    int32_t group = -1;
    for (size_t s = 0; s < n; ++s) {
        if (s == 0 || !samePosition(sorted[s], sorted[s - 1]))
            ++group;
        toNewVertex[sorted[s].index] = group;
    }
    return group + 1;
}

} // namespace

int MVQevMesh::mergeEqualVertices() {
    const int n = vertices.size();
    if (n == 0)
        return 0;
    std::unique_ptr<int32_t[]> toNewVertex(new int32_t[static_cast<size_t>(n)]);
    const int u = groupVertices(vertices, toNewVertex.get());

    // Within a group the member with the highest old index gives the value
    // (members differ at most in the sign of a zero).
    MVArray<MVVec3> newVertices;
    newVertices.resizeForOverwrite(u);
    MVVec3* out = newVertices.data();
    const MVVec3* in = vertices.data();
    for (int i = 0; i < n; ++i)
        out[toNewVertex[i]] = in[i];
    vertices.swap(newVertices);
    newVertices.freeMemory();

    for (int32_t* slot = faceIndices.data(); slot != faceIndices.dataEnd(); ++slot)
        if (*slot >= 0 && *slot < n)
            *slot = toNewVertex[*slot];
    return n - u;
}
