// The UV weld written as plainly as it can be: every corner of a vertex
// compared with the corners after it in the vertex's chain (highest slot
// first). The test and the fuzz target hold the real weld against it.
#pragma once

#include "MayaUVWeld.h"

#include <algorithm>
#include <vector>

inline void referenceMayaWeld(std::vector<MayaUV>& uvs, std::vector<int>& cornerUV,
                              const std::vector<int>& cornerVertex) {
    const size_t count = cornerVertex.size();
    int vertexCount = 0;
    for (int v : cornerVertex)
        vertexCount = std::max(vertexCount, v + 1);
    std::vector<MayaUV> pairs(count, MayaUV{0, 0});
    for (size_t i = 0; i < count; ++i) {
        const int id = cornerUV.empty() ? static_cast<int>(i) : cornerUV[i];
        if (id >= 0)
            pairs[i] = uvs[id];
    }
    std::vector<int> head(vertexCount, -1), next(count, -1);
    for (size_t i = 0; i < count; ++i)
        if (cornerVertex[i] >= 0) {
            next[i] = head[cornerVertex[i]];
            head[cornerVertex[i]] = static_cast<int>(i);
        }
    std::vector<int> ids(count, -1);
    int n = 0;
    for (int v = 0; v < vertexCount; ++v)
        for (int c = head[v]; c >= 0; c = next[c]) {
            if (ids[c] != -1)
                continue;
            ids[c] = n;
            for (int d = next[c]; d >= 0; d = next[d])
                if (pairs[d].u == pairs[c].u && pairs[d].v == pairs[c].v)
                    ids[d] = n;
            ++n;
        }
    std::vector<MayaUV> welded(n);
    for (size_t i = 0; i < count; ++i)
        if (ids[i] >= 0)
            welded[ids[i]] = pairs[i];
    uvs = welded;
    cornerUV = ids;
}
