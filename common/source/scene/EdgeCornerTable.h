// EdgeCornerTable: the corners of every undirected edge of a triangle mesh in
// compressed-row form. The corners of edge e are corners[offsets[e]] up to
// corners[offsets[e + 1] - 1], ascending. Before it is built, offsets holds
// the single entry 0 and corners is empty.
#pragma once

#include "MVArray.h"

#include <cstdint>

struct EdgeCornerTable {
    MVArray<int32_t> offsets;
    MVArray<int32_t> corners;

    EdgeCornerTable() : offsets(1, 0) {}

    // Back to the unbuilt state, storage released.
    void clear() {
        corners.freeMemory();
        offsets.freeMemory();
        offsets.assign(1, 0);
    }
    // edgeCount + 1 zero offsets and cornerCount copies of fill.
    void init(int edgeCount, int cornerCount, int32_t fill) {
        offsets.freeMemory();
        corners.freeMemory();
        offsets.assign(edgeCount + 1, 0);
        corners.assign(cornerCount, fill);
    }
    bool isBuilt() const { return offsets.size() > 1; }
    int cornerCountOf(int edge) const { return offsets.data()[edge + 1] - offsets.data()[edge]; }
};
