// The UV table: one id per distinct UV at each vertex. Ids are numbered
// vertex by vertex and, within a vertex, in the order in which its corner
// slots are met from the highest slot down; equal UVs (exact "==") at one
// vertex share an id, equal UVs at different vertices do not.
//
// Each vertex's corners are gathered into one flat list first (a counting
// sort by vertex). A vertex with few corners compares them pairwise; one with
// many (a cone apex, the centre of a fan) looks its UVs up in a hash table,
// so that a million corners at one vertex cost what they cost elsewhere.
#include "QevMesh.h"

#include "GrowCapacity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Pairwise comparison is fastest up to about this many corners.
constexpr int32_t smallDegree = 16;

struct CornerLists {
    std::unique_ptr<uint32_t[]> start; // per vertex, n + 1 entries
    std::unique_ptr<int32_t[]> slots;  // per vertex, its slots from the highest down
    int32_t largestDegree = 0;
};

CornerLists gatherCorners(const int32_t* faces, size_t c, size_t n) {
    CornerLists lists;
    lists.start.reset(new uint32_t[n + 1]());
    for (size_t i = 0; i < c; ++i)
        if (faces[i] >= 0 && static_cast<size_t>(faces[i]) < n)
            ++lists.start[static_cast<size_t>(faces[i]) + 1];
    for (size_t v = 0; v < n; ++v) {
        const int32_t degree = static_cast<int32_t>(lists.start[v + 1]);
        if (degree > lists.largestDegree)
            lists.largestDegree = degree;
        lists.start[v + 1] += lists.start[v];
    }
    lists.slots.reset(new int32_t[lists.start[n]]);
    std::unique_ptr<uint32_t[]> next(new uint32_t[n]);
    memcpy(next.get(), lists.start.get(), n * sizeof(uint32_t));
    for (size_t i = c; i-- > 0;)
        if (faces[i] >= 0 && static_cast<size_t>(faces[i]) < n)
            lists.slots[next[faces[i]]++] = static_cast<int32_t>(i);
    return lists;
}

// The UV's bits with -0 as +0, so that equal bits mean "==" (NaN aside).
uint64_t uvKey(const MVUV& uv) {
    uint32_t u, v;
    memcpy(&u, &uv.c[0], 4);
    memcpy(&v, &uv.c[1], 4);
    if ((u & 0x7FFFFFFFu) == 0)
        u = 0;
    if ((v & 0x7FFFFFFFu) == 0)
        v = 0;
    return (static_cast<uint64_t>(u) << 32) | v;
}

bool hasNaN(const MVUV& uv) {
    return uv.c[0] != uv.c[0] || uv.c[1] != uv.c[1];
}

// Open addressing over the distinct UVs of one vertex: each entry is the
// corner slot that brought its UV first (-1 when free), whose UV and id the
// corner arrays already hold. Four bytes an entry keep the table of a vertex
// with a million corners at 8 MB; the table is sized and cleared per vertex
// (at most four entries per corner), so every vertex costs its own degree.
struct UVHash {
    std::vector<int32_t> slots;
    uint32_t mask = 0;

    explicit UVHash(int32_t largestDegree) { slots.resize(sizeFor(largestDegree)); }
    // The smallest power of two of at least 16 and twice the degree; the
    // doubling is checked so that it can never wrap around.
    static size_t sizeFor(int32_t degree) {
        const size_t wanted = 2 * static_cast<size_t>(degree);
        const size_t limit = std::min<size_t>(std::vector<int32_t>().max_size(), UINT32_MAX);
        size_t size = 16;
        while (size < wanted)
            if (!doubleCapacity(size, limit))
                throw std::bad_alloc();
        return size;
    }
    void startVertex(int32_t degree) {
        const size_t size = sizeFor(degree);
        std::fill(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(size), -1);
        mask = static_cast<uint32_t>(size - 1);
    }
    // The slot that brought key first at this vertex, or -1 after storing
    // slot for it.
    int32_t findOrAdd(uint64_t key, int32_t slot, const MVUV* uvs) {
        // Float bits are highly regular: mix every bit into the index.
        uint64_t h = key ^ (key >> 33);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        for (uint32_t i = static_cast<uint32_t>(h) & mask;; i = (i + 1) & mask) {
            const int32_t first = slots[i];
            if (first == -1) {
                slots[i] = slot;
                return -1;
            }
            if (uvKey(uvs[first]) == key)
                return first;
        }
    }
};

struct UVNumbering {
    const MVUV* uvs;
    int32_t* ids;
    int32_t count = 0;

    int32_t newId() { return count++; }
    void numberFew(const int32_t* slots, int32_t degree) {
        for (int32_t a = 0; a < degree; ++a) {
            if (ids[slots[a]] != -1)
                continue;
            const int32_t id = newId();
            const MVUV& uv = uvs[slots[a]];
            ids[slots[a]] = id;
            for (int32_t b = a + 1; b < degree; ++b)
                if (uvs[slots[b]] == uv)
                    ids[slots[b]] = id;
        }
    }
    void numberMany(const int32_t* slots, int32_t degree, UVHash& hash) {
        hash.startVertex(degree);
        for (int32_t a = 0; a < degree; ++a) {
            const int32_t slot = slots[a];
            const MVUV& uv = uvs[slot];
            int32_t first = -1;
            if (!hasNaN(uv)) // a NaN equals nothing, not even itself
                first = hash.findOrAdd(uvKey(uv), slot, uvs);
            ids[slot] = first != -1 ? ids[first] : newId();
        }
    }
};

} // namespace

MVArray<MVUV>& MVQevMesh::buildUVTable() {
    if (!uvTable.isEmpty() || cornerUVs.isEmpty() || cornerUVs.size() != faceIndices.size())
        return uvTable;
    const size_t c = static_cast<size_t>(faceIndices.size());
    const size_t n = static_cast<size_t>(vertices.size());
    const CornerLists lists = gatherCorners(faceIndices.data(), c, n);
    cornerUVIndices.assign(static_cast<int>(c), -1);
    UVNumbering numbering{cornerUVs.data(), cornerUVIndices.data()};
    std::unique_ptr<UVHash> hash;
    if (lists.largestDegree > smallDegree)
        hash.reset(new UVHash(lists.largestDegree));
    for (size_t v = 0; v < n; ++v) {
        const int32_t* slots = lists.slots.get() + lists.start[v];
        const int32_t degree = static_cast<int32_t>(lists.start[v + 1] - lists.start[v]);
        if (degree <= smallDegree)
            numbering.numberFew(slots, degree);
        else
            numbering.numberMany(slots, degree, *hash);
    }
    // Sized once: growing it entry by entry would copy it over and over. The
    // highest slot of each id gives its value.
    uvTable.resizeForOverwrite(numbering.count);
    MVUV* table = uvTable.data();
    const int32_t* ids = cornerUVIndices.data();
    const MVUV* uvs = cornerUVs.data();
    for (size_t i = 0; i < c; ++i)
        if (ids[i] != -1)
            table[ids[i]] = uvs[i];
    return uvTable;
}
