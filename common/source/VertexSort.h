// Orders vertex indices by position with a tolerance: axis by axis (x, y,
// z), a difference within the tolerance passing the decision to the next
// axis, and the lower index first when all three are within it.
//
// With a tolerance above zero this comparison is not an ordering: chains of
// near-equal vertices are not transitive and can even form cycles. The sort
// therefore never relies on it being one: it is our own merge sort, n log n
// comparisons at most and in bounds for any answers of the comparison, and
// it gives the unique sorted order whenever the comparison is consistent on
// the input (with tolerance 0 always: the order of (x, y, z, index)).
#pragma once

#include "MVArray.h"
#include "Vec.h"

#include <cstdint>

struct VertexToleranceLess {
    const MVVec3* vertices;
    float tolerance;

    // True when vertex a goes before vertex b.
    bool operator()(int32_t a, int32_t b) const {
        return positionBefore(vertices[a].c, a, vertices[b].c, b, tolerance);
    }

    static bool positionBefore(const float* p, int32_t a, const float* q, int32_t b, float t) {
        for (int axis = 0; axis < 3; ++axis) {
            const float d = p[axis] - q[axis];
            if (d < -t)
                return true;
            if (d > t)
                return false;
        }
        return a < b;
    }
};

// indices := 0 .. n-1 for the n vertices, sorted with VertexToleranceLess.
// A negative or NaN tolerance counts as 0. The vertices are not changed.
void sortIndicesWithTolerance(MVArray<int32_t>& indices, const MVArray<MVVec3>& vertices,
                              float tolerance);
