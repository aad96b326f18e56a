// Welding of vertices at exactly equal positions. The vertices are sorted
// by (x, y, z, index) in two steps: a stable LSD radix sort of narrow
// (x key, index) records, then, within each run of equal x, an ordering by
// (y, z, index). Sculpt positions rarely share an x, so most vertices never
// see the second step, and the sort moves 8 bytes per vertex over three
// passes: on the VMs we run on, fresh memory and passes over it are most of
// the cost. Integer keys give a total order, so a NaN cannot mislead it.
#include "QevMesh.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

struct XRecord {
    uint32_t key; // of x
    int32_t index;
};

// Three passes of 11, 11 and 10 bits; each histogram stays in the
// first-level cache.
constexpr int passes = 3;
constexpr int digitBits = 11;
constexpr uint32_t buckets = 1u << digitBits;

inline uint32_t digit(uint32_t key, int pass) {
    return (key >> (digitBits * pass)) & (buckets - 1);
}

// Stable LSD radix sort by key over the histograms counted while the
// records were made: equal keys keep their ascending index order. Returns
// the buffer that holds the result.
XRecord* radixSort(XRecord* items, XRecord* spare, size_t n, uint32_t* counts) {
    for (int pass = 0; pass < passes; ++pass) {
        uint32_t* count = counts + pass * buckets;
        if (count[digit(items[0].key, pass)] == n)
            continue; // every item has the same digit here
        uint32_t sum = 0;
        for (uint32_t b = 0; b < buckets; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; ++i)
            spare[count[digit(items[i].key, pass)]++] = items[i];
        std::swap(items, spare);
    }
    return items;
}

// The (y, z) keys of a vertex as one number that orders like them.
uint64_t yzKey(const MVVec3& p) {
    return (static_cast<uint64_t>(sortKey(p.y())) << 32) | sortKey(p.z());
}

bool hasNaNKey(uint32_t xKey, uint64_t yz) {
    return xKey >= nanKeyBase || (yz >> 32) >= nanKeyBase ||
           static_cast<uint32_t>(yz) >= nanKeyBase;
}

struct YZRecord {
    uint64_t yz;
    int32_t index;
    bool operator<(const YZRecord& o) const { return yz != o.yz ? yz < o.yz : index < o.index; }
};

// Orders a run of records of equal x by (y, z, index) and numbers its
// groups from group + 1 on. Returns the last group number given.
int32_t groupRun(const XRecord* run, size_t length, const MVVec3* v, std::vector<YZRecord>& scratch,
                 int32_t group, int32_t* toNewVertex) {
    scratch.resize(length);
    for (size_t k = 0; k < length; ++k)
        scratch[k] = YZRecord{yzKey(v[run[k].index]), run[k].index};
    if (length <= 16) { // insertion sort: runs are mostly a few duplicates
        for (size_t k = 1; k < length; ++k)
            for (size_t j = k; j > 0 && scratch[j] < scratch[j - 1]; --j)
                std::swap(scratch[j], scratch[j - 1]);
    } else {
        std::sort(scratch.begin(), scratch.end());
    }
    const bool xIsNaN = run[0].key >= nanKeyBase;
    for (size_t k = 0; k < length; ++k) {
        if (k == 0 || xIsNaN || scratch[k].yz != scratch[k - 1].yz || hasNaNKey(0, scratch[k].yz))
            ++group;
        toNewVertex[scratch[k].index] = group;
    }
    return group;
}

// Group of each old vertex: the rank of its position among the distinct
// positions in sorted order. Returns the number of groups; the map from old
// index to group is written into the sort buffer that no longer holds
// records (an 8-byte record per vertex leaves room for a 4-byte group), so
// the weld needs no third buffer. toNewVertex points into holder.
int groupVertices(const MVArray<MVVec3>& vertices, std::unique_ptr<XRecord[]>& holder,
                  int32_t*& toNewVertex) {
    const size_t n = static_cast<size_t>(vertices.size());
    std::unique_ptr<XRecord[]> items(new XRecord[n]);
    std::unique_ptr<uint32_t[]> counts(new uint32_t[passes * buckets]());
    const MVVec3* v = vertices.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t key = sortKey(v[i].x());
        items[i] = XRecord{key, static_cast<int32_t>(i)};
        for (int pass = 0; pass < passes; ++pass)
            ++counts[pass * buckets + digit(key, pass)];
    }
    std::unique_ptr<XRecord[]> spare(new XRecord[n]);
    const XRecord* sorted = radixSort(items.get(), spare.get(), n, counts.get());
    if (sorted == spare.get())
        items.swap(spare);
    holder = std::move(spare);
    toNewVertex = reinterpret_cast<int32_t*>(holder.get());

    std::vector<YZRecord> scratch;
    int32_t group = -1;
    for (size_t s = 0; s < n;) {
        size_t end = s + 1;
        while (end < n && sorted[end].key == sorted[s].key)
            ++end;
        if (end - s == 1)
            toNewVertex[sorted[s].index] = ++group;
        else
            group = groupRun(sorted + s, end - s, v, scratch, group, toNewVertex);
        s = end;
    }
    return group + 1;
}

} // namespace
int MVQevMesh::mergeEqualVertices() {
    const int n = vertices.size();
    if (n == 0)
        return 0;
    std::unique_ptr<XRecord[]> holder;
    int32_t* toNewVertex = nullptr;
    const int u = groupVertices(vertices, holder, toNewVertex);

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
