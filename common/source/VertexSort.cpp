#include "VertexSort.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QEV_VERTEX_SORT_SSE2 1
#endif

namespace {

// Each vertex travels with its index, so the merges read memory in order
// instead of jumping to the vertex of every index they compare.
struct SortRecord {
    float p[3];
    int32_t index;
};

// VertexToleranceLess on records, without a branch: on shuffled input the
// answer is a coin toss that no branch predictor can follow. Each axis
// gives "before" or "after" or "undecided"; the first decided axis wins,
// the index when none is.
struct RecordLess {
    float tolerance; // >= 0, not NaN

    bool operator()(const SortRecord& a, const SortRecord& b) const {
#ifdef QEV_VERTEX_SORT_SSE2
        // Lane 3 holds the index; cleared, so that no index's bits are
        // taken for a denormal float (slow on some processors).
        const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
        const __m128 d =
            _mm_sub_ps(_mm_and_ps(_mm_loadu_ps(a.p), xyz), _mm_and_ps(_mm_loadu_ps(b.p), xyz));
        const unsigned before =
            static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(d, _mm_set1_ps(-tolerance))));
        const unsigned after =
            static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(d, _mm_set1_ps(tolerance))));
#else
        unsigned before = 0, after = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float d = a.p[axis] - b.p[axis];
            before |= unsigned(d < -tolerance) << axis;
            after |= unsigned(d > tolerance) << axis;
        }
#endif
        const unsigned decided = ((before | after) & 7u) | 8u;
        const unsigned answers = (before & 7u) | unsigned(a.index < b.index) << 3;
        return (answers & decided & (0u - decided)) != 0;
    }
};

constexpr int64_t kRunLength = 32;
// Merge passes below this width run block by block while the block sits
// in the cache. The merges are the same as pass by pass over the whole
// array: a block boundary is a boundary of every merge below the width.
constexpr int64_t kCacheBlock = 8192;

// Sorts one short run in place by insertion. Every step stays inside
// [first, last) whatever the comparison answers; stable.
void sortRun(SortRecord* first, SortRecord* last, const RecordLess& less) {
    // Least x so far (NaN: none, then no shortcut): a record whose x lies
    // beyond the tolerance below it goes before every sorted one, as the
    // scan down would find, comparison by comparison, on descending input.
    float leastX = first->p[0];
    bool anyNaN = leastX != leastX;
    for (SortRecord* i = first + 1; i < last; ++i) {
        const SortRecord moving = *i;
        const float x = moving.p[0];
        if (less(moving, i[-1])) {
            if (!anyNaN && x - leastX < -less.tolerance) {
                memmove(first + 1, first, static_cast<size_t>(i - first) * sizeof *first);
                *first = moving;
            } else {
                SortRecord* j = i;
                do {
                    *j = j[-1];
                    --j;
                } while (j > first && less(moving, j[-1]));
                *j = moving;
            }
        }
        leastX = std::min(leastX, x);
        anyNaN |= x != x;
    }
}

// One merge of [a, aEnd) and [b, bEnd) into out; stable (the left side wins
// ties). Each step takes one record from one side, so any comparison
// answers keep it in bounds.
struct Merge {
    const SortRecord* a;
    const SortRecord* aEnd;
    const SortRecord* b;
    const SortRecord* bEnd;
    SortRecord* out;

    int64_t stepsLeftOnBothSides() const { return std::min(aEnd - a, bEnd - b); }

    // The record taken is chosen by a mask, not a branch.
    void step(const RecordLess& less) {
        const uintptr_t right = 0u - static_cast<uintptr_t>(less(*b, *a));
        const auto* taken = reinterpret_cast<const SortRecord*>(
            (reinterpret_cast<uintptr_t>(a) & ~right) | (reinterpret_cast<uintptr_t>(b) & right));
        *out++ = *taken;
        b += right & 1;
        a += ~right & 1;
    }

    // The side left over may already sit where it belongs.
    void copyRest() {
        moveTo(out, a, aEnd);
        out += aEnd - a;
        moveTo(out, b, bEnd);
    }

    static void moveTo(SortRecord* to, const SortRecord* first, const SortRecord* last) {
        if (to != first)
            memmove(to, first, static_cast<size_t>(last - first) * sizeof *first);
    }
};

// Steps the first lanes merges side by side until one of them has a side
// used up. The merges are independent, so their comparisons overlap in the
// processor instead of waiting for each other.
template <int lanes> void stepSideBySide(Merge* merges, const RecordLess& less) {
    for (;;) {
        int64_t steps = merges[0].stepsLeftOnBothSides();
        for (int k = 1; k < lanes; ++k)
            steps = std::min(steps, merges[k].stepsLeftOnBothSides());
        if (steps == 0)
            return;
        for (; steps > 0; --steps)
            for (int k = 0; k < lanes; ++k)
                merges[k].step(less);
    }
}

// One pass over [begin, end) of records: neighbouring runs of width merged
// in place, the runs starting at multiples of 2 width from begin. The
// shorter run of a merge moves to spare first, at (start - begin) / 2, so
// spare needs half of end - begin. Up to four merges run side by side.
void mergePass(SortRecord* records, SortRecord* spare, int64_t begin, int64_t end, int64_t width,
               const RecordLess& less) {
    int64_t next = begin;
    // Starts the next merge that needs comparing; runs already in order
    // (common in sorted and mesh-ordered stretches) stay where they are.
    auto startNext = [&](Merge& merge) {
        while (next < end) {
            SortRecord* const first = records + next;
            SortRecord* const middle = records + std::min(next + width, end);
            SortRecord* const last = records + std::min(next + 2 * width, end);
            SortRecord* const aside = spare + (next - begin) / 2;
            next = last - records;
            if (middle == last || !less(*middle, middle[-1]))
                continue;
            const int64_t left = middle - first, right = last - middle;
            if (left <= right) {
                // The output never overtakes the right run's reading.
                memcpy(aside, first, static_cast<size_t>(left) * sizeof *first);
                merge = Merge{aside, aside + left, middle, last, first};
            } else {
                // The left run moves to the end, behind the output.
                memcpy(aside, middle, static_cast<size_t>(right) * sizeof *first);
                memmove(first + right, first, static_cast<size_t>(left) * sizeof *first);
                merge = Merge{first + right, last, aside, aside + right, first};
            }
            return true;
        }
        return false;
    };
    constexpr int kLanes = 4;
    Merge merges[kLanes];
    int running = 0;
    while (running < kLanes && startNext(merges[running]))
        ++running;
    while (running > 0) {
        switch (running) {
        case 4:
            stepSideBySide<4>(merges, less);
            break;
        case 3:
            stepSideBySide<3>(merges, less);
            break;
        case 2:
            stepSideBySide<2>(merges, less);
            break;
        default:
            stepSideBySide<1>(merges, less);
            break;
        }
        for (int k = 0; k < running;) {
            if (merges[k].stepsLeftOnBothSides() > 0) {
                ++k;
                continue;
            }
            merges[k].copyRest();
            if (startNext(merges[k]))
                ++k;
            else
                merges[k] = merges[--running];
        }
    }
}

} // namespace

void sortIndicesWithTolerance(MVArray<int32_t>& indices, const MVArray<MVVec3>& vertices,
                              float tolerance) {
    const int32_t n = vertices.size();
    const RecordLess less{tolerance > 0.0f ? tolerance : 0.0f}; // also NaN -> 0
    indices.resizeForOverwrite(n);
    if (n == 0)
        return;

    // The records, and room for the shorter run of each merge: 24 bytes a
    // vertex.
    std::unique_ptr<SortRecord[]> records(new SortRecord[static_cast<size_t>(n)]);
    std::unique_ptr<SortRecord[]> spare(new SortRecord[static_cast<size_t>(n / 2 + 1)]);
    const MVVec3* v = vertices.data();
    for (int64_t block = 0; block < n; block += kCacheBlock) {
        const int64_t end = std::min<int64_t>(block + kCacheBlock, n);
        for (int64_t i = block; i < end; ++i)
            records[i] = SortRecord{{v[i].c[0], v[i].c[1], v[i].c[2]}, static_cast<int32_t>(i)};
        for (int64_t start = block; start < end; start += kRunLength)
            sortRun(&records[start], &records[0] + std::min(start + kRunLength, end), less);
        for (int64_t width = kRunLength; width < kCacheBlock && width < end - block; width *= 2)
            mergePass(records.get(), spare.get(), block, end, width, less);
    }
    for (int64_t width = kCacheBlock; width < n; width *= 2)
        mergePass(records.get(), spare.get(), 0, n, width, less);
    const SortRecord* from = records.get();
    int32_t* out = indices.data();
    for (int32_t i = 0; i < n; ++i)
        out[i] = from[i].index;
}
