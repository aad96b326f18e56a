#include "MayaUVWeld.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Slots grouped by vertex: the slots of vertex v are slots[start[v] ..
// start[v + 1]), from the highest slot index down.
struct VertexSlots {
    std::vector<int> start;
    std::vector<int> slots;
};

VertexSlots groupSlots(const std::vector<int>& cornerVertex, int vertexCount) {
    VertexSlots group;
    // Counts, then the end of each vertex's run; filling each run from its end
    // with rising slots leaves start[v] at the run's beginning and the run in
    // falling slot order.
    group.start.assign(static_cast<size_t>(vertexCount) + 1, 0);
    for (int v : cornerVertex)
        if (v >= 0)
            ++group.start[static_cast<size_t>(v)];
    for (size_t v = 1; v <= static_cast<size_t>(vertexCount); ++v)
        group.start[v] += group.start[v - 1];
    group.slots.resize(static_cast<size_t>(group.start[static_cast<size_t>(vertexCount)]));
    for (size_t i = 0; i < cornerVertex.size(); ++i) {
        const int v = cornerVertex[i];
        if (v >= 0)
            group.slots[static_cast<size_t>(--group.start[static_cast<size_t>(v)])] =
                static_cast<int>(i);
    }
    return group;
}

// Every slot's own pair, read through its old UV id rather than copied; a
// slot without a UV has (0, 0).
struct SlotPairs {
    const std::vector<MayaUV>& uvs;
    const std::vector<int>& cornerUV;

    MayaUV operator[](size_t slot) const {
        const int id = cornerUV.empty() ? static_cast<int>(slot) : cornerUV[slot];
        return id >= 0 ? uvs[static_cast<size_t>(id)] : MayaUV{0.0f, 0.0f};
    }
};

bool samePair(const MayaUV& a, const MayaUV& b) {
    return a.u == b.u && a.v == b.v;
}

// Equal floats give equal keys (0.0 and -0.0 alike); a NaN gets a key too,
// but is kept apart by samePair.
uint32_t floatKey(float f) {
    if (f == 0.0f)
        return 0;
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Small vertices: compare each unnumbered corner with the corners after it.
void numberFew(const int* slots, int count, const SlotPairs& pairs, std::vector<int>& ids,
               int& next) {
    for (int a = 0; a < count; ++a) {
        const int sa = slots[a];
        if (ids[static_cast<size_t>(sa)] >= 0)
            continue;
        const int id = next++;
        ids[static_cast<size_t>(sa)] = id;
        for (int b = a + 1; b < count; ++b) {
            const int sb = slots[b];
            if (ids[static_cast<size_t>(sb)] < 0 &&
                samePair(pairs[static_cast<size_t>(sa)], pairs[static_cast<size_t>(sb)]))
                ids[static_cast<size_t>(sb)] = id;
        }
    }
}

// Busy vertices (poles, fans): sort the corners by pair so that equal pairs
// meet, then number the classes in chain order. `order` is scratch.
void numberMany(const int* slots, int count, const SlotPairs& pairs, std::vector<int>& ids,
                int& next, std::vector<int>& order, std::vector<int>& representative) {
    order.resize(static_cast<size_t>(count));
    representative.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        order[static_cast<size_t>(k)] = k;
    auto pairOf = [&](int k) { return pairs[static_cast<size_t>(slots[k])]; };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const uint32_t ua = floatKey(pairOf(a).u), ub = floatKey(pairOf(b).u);
        if (ua != ub)
            return ua < ub;
        const uint32_t va = floatKey(pairOf(a).v), vb = floatKey(pairOf(b).v);
        if (va != vb)
            return va < vb;
        return a < b;
    });
    // The first corner of each run of equal pairs is its earliest in chain
    // order: every corner takes that one as its class's representative.
    for (size_t k = 0; k < order.size(); ++k) {
        const int here = order[k];
        const bool sameAsBefore = k > 0 && samePair(pairOf(order[k - 1]), pairOf(here));
        representative[static_cast<size_t>(here)] =
            sameAsBefore ? representative[static_cast<size_t>(order[k - 1])] : here;
    }
    for (int k = 0; k < count; ++k) {
        const int rep = representative[static_cast<size_t>(k)];
        ids[static_cast<size_t>(slots[k])] =
            rep == k ? next++ : ids[static_cast<size_t>(slots[rep])];
    }
}

bool idsFit(const std::vector<MayaUV>& uvs, const std::vector<int>& cornerUV,
            const std::vector<int>& cornerVertex, int& vertexCount) {
    if (uvs.empty() || cornerVertex.empty())
        return false;
    if (cornerUV.empty() ? uvs.size() < cornerVertex.size()
                         : cornerUV.size() != cornerVertex.size())
        return false;
    for (int id : cornerUV)
        if (id >= 0 && static_cast<size_t>(id) >= uvs.size())
            return false;
    const int highest = *std::max_element(cornerVertex.begin(), cornerVertex.end());
    if (vertexCount < 0)
        vertexCount = std::max(highest, -1) + 1;
    return highest < vertexCount;
}

} // namespace

bool weldMayaUVs(std::vector<MayaUV>& uvs, std::vector<int>& cornerUV,
                 const std::vector<int>& cornerVertex, int vertexCount) {
    if (!idsFit(uvs, cornerUV, cornerVertex, vertexCount))
        return false;
    const size_t count = cornerVertex.size();

    const SlotPairs pairs{uvs, cornerUV};

    const VertexSlots group = groupSlots(cornerVertex, vertexCount);
    std::vector<int> ids(count, -1);
    std::vector<int> order, representative;
    int next = 0;
    constexpr int fewCorners = 16;
    for (size_t v = 0; v < static_cast<size_t>(vertexCount); ++v) {
        const int* slots = group.slots.data() + group.start[v];
        const int corners = group.start[v + 1] - group.start[v];
        if (corners <= fewCorners)
            numberFew(slots, corners, pairs, ids, next);
        else
            numberMany(slots, corners, pairs, ids, next, order, representative);
    }

    // Each new entry takes the pair of its highest slot: the corner that
    // opened its class.
    std::vector<MayaUV> welded(static_cast<size_t>(next));
    for (size_t i = 0; i < count; ++i)
        if (ids[i] >= 0)
            welded[static_cast<size_t>(ids[i])] = pairs[i];
    uvs.swap(welded);
    cornerUV.swap(ids);
    return true;
}
