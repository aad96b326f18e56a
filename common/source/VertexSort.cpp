#include "VertexSort.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Each vertex travels with its index, so the merges read memory in order
// instead of jumping to the vertex of every index they compare.
struct SortRecord {
    float p[3];
    int32_t index;
};

struct RecordLess {
    float tolerance;
    bool operator()(const SortRecord& a, const SortRecord& b) const {
        return VertexToleranceLess::positionBefore(a.p, a.index, b.p, b.index, tolerance);
    }
};

constexpr int64_t kRunLength = 32;

// Sorts one short run in place. Every step stays inside [first, last)
// whatever the comparison answers; stable.
void sortRun(SortRecord* first, SortRecord* last, const RecordLess& less) {
    for (SortRecord* i = first + 1; i < last; ++i) {
        if (!less(*i, i[-1]))
            continue;
        const SortRecord moving = *i;
        SortRecord* j = i;
        do {
            *j = j[-1];
            --j;
        } while (j > first && less(moving, j[-1]));
        *j = moving;
    }
}

// Merges [a, aEnd) and [b, bEnd) into out; stable (the left side wins ties).
// Both sides are consumed exactly once, so any comparison answers keep it
// in bounds.
void mergeRuns(const SortRecord* a, const SortRecord* aEnd, const SortRecord* b,
               const SortRecord* bEnd, SortRecord* out, const RecordLess& less) {
    if (a < aEnd && b < bEnd && !less(*b, aEnd[-1])) {
        // Already in order (common in sorted and mesh-ordered stretches).
        memcpy(out, a, static_cast<size_t>(aEnd - a) * sizeof *a);
        memcpy(out + (aEnd - a), b, static_cast<size_t>(bEnd - b) * sizeof *b);
        return;
    }
    while (a < aEnd && b < bEnd) {
        const bool takeRight = less(*b, *a);
        const SortRecord* taken = takeRight ? b : a;
        *out++ = *taken;
        b += takeRight;
        a += !takeRight;
    }
    memcpy(out, a, static_cast<size_t>(aEnd - a) * sizeof *a);
    out += aEnd - a;
    memcpy(out, b, static_cast<size_t>(bEnd - b) * sizeof *b);
}

} // namespace

void sortIndicesWithTolerance(MVArray<int32_t>& indices, const MVArray<MVVec3>& vertices,
                              float tolerance) {
    const int32_t n = vertices.size();
    const RecordLess less{tolerance > 0.0f ? tolerance : 0.0f}; // also NaN -> 0
    indices.resizeForOverwrite(n);
    if (n == 0)
        return;

    std::unique_ptr<SortRecord[]> first(new SortRecord[static_cast<size_t>(n)]);
    std::unique_ptr<SortRecord[]> second(new SortRecord[static_cast<size_t>(n)]);
    const MVVec3* v = vertices.data();
    for (int32_t i = 0; i < n; ++i)
        first[i] = SortRecord{{v[i].c[0], v[i].c[1], v[i].c[2]}, i};

    for (int64_t start = 0; start < n; start += kRunLength)
        sortRun(&first[start], &first[0] + std::min<int64_t>(start + kRunLength, n), less);

    SortRecord* from = first.get();
    SortRecord* to = second.get();
    for (int64_t width = kRunLength; width < n; width *= 2) {
        for (int64_t start = 0; start < n; start += 2 * width) {
            const int64_t middle = std::min<int64_t>(start + width, n);
            const int64_t end = std::min<int64_t>(start + 2 * width, n);
            mergeRuns(from + start, from + middle, from + middle, from + end, to + start, less);
        }
        std::swap(from, to);
    }
    int32_t* out = indices.data();
    for (int32_t i = 0; i < n; ++i)
        out[i] = from[i].index;
}
