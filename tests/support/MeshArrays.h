// A mesh's arrays as std::vectors, so that a test compares them whole and
// prints both sides when they differ.
#pragma once

#include "MVArray.h"
#include "Vec.h"

#include <vector>

template <class T> std::vector<T> items(const MVArray<T>& a) {
    return std::vector<T>(a.data(), a.dataEnd());
}

// x, y, z of every vertex in turn.
inline std::vector<float> floats(const MVArray<MVVec3>& a) {
    std::vector<float> out;
    for (const MVVec3* v = a.data(); v != a.dataEnd(); ++v)
        out.insert(out.end(), v->c, v->c + 3);
    return out;
}

// u, v of every UV in turn.
inline std::vector<float> floats(const MVArray<MVUV>& a) {
    std::vector<float> out;
    for (const MVUV* uv = a.data(); uv != a.dataEnd(); ++uv)
        out.insert(out.end(), uv->c, uv->c + 2);
    return out;
}
