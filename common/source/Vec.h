// The small value types of the mesh library: a 3D vector, a texture
// coordinate and an axis-aligned box. The vector and the UV are stored in
// files element after element, so they hold their floats and nothing else.
#pragma once

#include "MVArray.h"

#include <cmath>

// Declares the mesh library's small float value types: a 3D vector with component arithmetic and
// fixed axis constants, a two-float texture coordinate, and an axis-aligned box grown point by
// point. A default box is empty because its max.x is below its min.x. The first extend() copies a
// point or a box whole, and later calls widen each axis. The extent, area and distance queries all
// work from max - min or from the two corners, and the distance queries return false for an empty
// box. The static_asserts pin the vector to 12 bytes and the UV to 8 so arrays of them can be
// moved as raw records.
struct MVUV;

struct MVVec3 {
    float c[3] = {0.0f, 0.0f, 0.0f};

    MVVec3() = default;
    MVVec3(float x, float y, float z) : c{x, y, z} {}

    float& x() { return c[0]; }
    float& y() { return c[1]; }
    float& z() { return c[2]; }
    float x() const { return c[0]; }
    float y() const { return c[1]; }
    float z() const { return c[2]; }
    // axis must be 0, 1 or 2; no range check is made, in either overload.
    float operator[](int axis) const { return c[axis]; }
    float& operator[](int axis) { return c[axis]; }

    // Exact comparison: -0 equals +0, a NaN differs from everything.
    bool operator!=(const MVVec3& o) const {
        return !(c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2]);
    }
    MVVec3 operator-(const MVVec3& o) const {
        return MVVec3(c[0] - o.c[0], c[1] - o.c[1], c[2] - o.c[2]);
    }
    MVVec3 operator+(const MVVec3& o) const {
        return MVVec3(c[0] + o.c[0], c[1] + o.c[1], c[2] + o.c[2]);
    }
    MVVec3 operator*(float s) const { return MVVec3(c[0] * s, c[1] * s, c[2] * s); }
    MVVec3& operator+=(const MVVec3& o) {
        c[0] += o.c[0];
        c[1] += o.c[1];
        c[2] += o.c[2];
        return *this;
    }
    MVVec3& operator*=(const MVVec3& o) {
        c[0] *= o.c[0];
        c[1] *= o.c[1];
        c[2] *= o.c[2];
        return *this;
    }
    // Euclidean length, e.g. (3,4,0) gives 5.
    float length() const { return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]); }

    // Geometry utilities (Geometry.cpp).
    static MVVec3 fromUV(const MVUV& uv);
    float normalize();
    bool projectOntoPlane(const MVVec3& normal);
    void anyPerpendicular(MVVec3& out) const;

    static const MVVec3 zero, unitX, unitY, unitZ;
};

inline const MVVec3 MVVec3::zero(0.0f, 0.0f, 0.0f);
inline const MVVec3 MVVec3::unitX(1.0f, 0.0f, 0.0f);
inline const MVVec3 MVVec3::unitY(0.0f, 1.0f, 0.0f);
inline const MVVec3 MVVec3::unitZ(0.0f, 0.0f, 1.0f);

struct MVUV {
    float c[2] = {0.0f, 0.0f};

    MVUV() = default;
    MVUV(float u, float v) : c{u, v} {}

    float& u() { return c[0]; }
    float& v() { return c[1]; }
    float u() const { return c[0]; }
    float v() const { return c[1]; }
    // Exact: a NaN never equals.
    bool operator==(const MVUV& o) const { return c[0] == o.c[0] && c[1] == o.c[1]; }

    // Geometry utilities (Geometry.cpp).
    float normalize();
    void setLength(float length);
    void snapToIntegers(float tolerance);

    static const MVUV zero;
};

inline const MVUV MVUV::zero(0.0f, 0.0f);

static_assert(sizeof(MVVec3) == 12, "vertices are read and written as 12-byte records");
static_assert(sizeof(MVUV) == 8, "UVs are read and written as 8-byte records");

// Holds at least one point while min.x <= max.x; only x decides.
struct MVBoundingBox {
    MVVec3 min{0.0f, 0.0f, 0.0f};
    // max.x -1 below min.x 0 marks the box empty; y and z are ignored until extend() overwrites
    // both corners.
    MVVec3 max{-1.0f, 0.0f, 0.0f};

    bool isValid() const { return min.c[0] <= max.c[0]; }
    // Only x is reset; y and z keep old values, which is harmless because the next extend()
    // replaces min and max whole.
    void reset() {
        min.c[0] = 0.0f;
        max.c[0] = -1.0f;
    }

    void extend(const MVVec3& p) {
        if (!isValid()) {
            min = p;
            max = p;
            return;
        }
        // Each axis either lowers min or raises max, never both: once min <= max, a coordinate
        // below min cannot also lie above max.
        for (int axis = 0; axis < 3; ++axis) {
            if (p[axis] < min[axis])
                min[axis] = p[axis];
            else if (p[axis] > max[axis])
                max[axis] = p[axis];
        }
    }
    void extend(const MVArray<MVVec3>& points) {
        for (const MVVec3* p = points.data(); p != points.dataEnd(); ++p)
            extend(*p);
    }
    void extend(const MVBoundingBox& other) {
        // An empty box takes other as it is, even when other is empty as well.
        if (!isValid()) {
            *this = other;
            return;
        }
        extend(other.min);
        extend(other.max);
    }

    // Largest side of max - min; e.g. min (0,0,0) and max (2,5,1) give sides 2, 5, 1, so 5.
    float maxExtent() const {
        const MVVec3 s = max - min;
        float e = s.c[0];
        if (s.c[1] > e)
            e = s.c[1];
        if (s.c[2] > e)
            e = s.c[2];
        return e;
    }
    float minExtent() const {
        const MVVec3 s = max - min;
        float e = s.c[0];
        if (s.c[1] < e)
            e = s.c[1];
        if (s.c[2] < e)
            e = s.c[2];
        return e;
    }
    float diagonalLength() const { return (max - min).length(); }
    // Area of the six faces; the sides 2, 5, 1 give 2 * (10 + 5 + 2) = 34.
    float surfaceArea() const {
        const MVVec3 s = max - min;
        return 2.0f * (s.c[0] * s.c[1] + s.c[1] * s.c[2] + s.c[2] * s.c[0]);
    }
    // Boxes that only touch count as intersecting because the tests use <=; a NaN coordinate fails
    // the test and gives false.
    bool intersects(const MVBoundingBox& o) const {
        for (int axis = 0; axis < 3; ++axis)
            if (!(min[axis] <= o.max[axis] && o.min[axis] <= max[axis]))
                return false;
        return true;
    }

    bool clipSegment(const MVVec3& a, const MVVec3& b, float& t) const;
    bool minMaxDistances(const MVVec3& p, float& dMin2, float& dMinMax2) const;
    bool cornerDistances(const MVVec3& p, float& dNear2, float& dFar2) const;
};

// Clips axis by axis; t is where the segment enters the box (0 when a is
// inside). Earlier axes are not revisited after a later one moved an end.
inline bool MVBoundingBox::clipSegment(const MVVec3& a, const MVVec3& b, float& t) const {
    // A and B are the current ends and d = B - A; L is the fraction of a..b that A..B still spans,
    // so s * L turns a step along the current piece into a step along the original segment.
    MVVec3 A = a, B = b, d = b - a;
    float t0 = 0.0f, t1 = 1.0f, L = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (A[i] < min[i] || A[i] > max[i]) {
            const float bound = A[i] < min[i] ? min[i] : max[i];
            // Both ends lie beyond the same face on this axis, so the segment misses the box.
            if (A[i] < min[i] ? B[i] < min[i] : B[i] > max[i])
                return false;
            const float s = (bound - A[i]) / d[i];
            A = A + d * s;
            d = B - A;
            t0 += s * L;
            L -= s * L;
        } else if (B[i] < min[i] || B[i] > max[i]) {
            const float bound = B[i] < min[i] ? min[i] : max[i];
            const float s = (bound - B[i]) / d[i];
            B = B + d * s;
            d = B - A;
            t1 += s * L;
            L += s * L;
        }
    }
    (void)t1;
    t = t0;
    return true;
}

inline bool MVBoundingBox::minMaxDistances(const MVVec3& p, float& dMin2, float& dMinMax2) const {
    if (!isValid())
        return false;
    // Per axis, nearD and farD are p's distances to the nearer and farther face; sum adds only the
    // axes where p lies outside, giving the squared distance to the box, 0 when p is inside.
    float nearD[3], farD[3], sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float lo = p[i] - min[i], hi = max[i] - p[i];
        if (lo < 0.0f) {
            sum += lo * lo;
            nearD[i] = -lo;
            farD[i] = hi;
        } else if (hi < 0.0f) {
            sum += hi * hi;
            nearD[i] = -hi;
            farD[i] = lo;
        } else {
            nearD[i] = lo < hi ? lo : hi;
            farD[i] = lo < hi ? hi : lo;
        }
    }
    // k is the axis where the near face saves most over the far one; dMinMax2 takes the near face
    // on k and the far faces elsewhere. Box [0,4] on all axes, p (1,1,1): k = 0, 1 + 9 + 9 = 19.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (farD[i] - nearD[i] > farD[k] - nearD[k])
            k = i;
    float minMax = nearD[k] * nearD[k];
    for (int i = 0; i < 3; ++i)
        if (i != k)
            minMax += farD[i] * farD[i];
    dMin2 = sum;
    dMinMax2 = minMax;
    return true;
}

inline bool MVBoundingBox::cornerDistances(const MVVec3& p, float& dNear2, float& dFar2) const {
    if (!isValid())
        return false;
    // Per axis, the smaller and larger squared distance to min and max; e.g. x range [0,2] and p.x
    // 0.5 give 0.25 to the near sum and 2.25 to the far sum, so the totals are the squared
    // distances to the nearest and farthest corner.
    float nearSum = 0.0f, farSum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float r = (p[i] - min[i]) * (p[i] - min[i]);
        const float s = (p[i] - max[i]) * (p[i] - max[i]);
        nearSum += r < s ? r : s;
        farSum += r < s ? s : r;
    }
    dNear2 = nearSum;
    dFar2 = farSum;
    return true;
}
