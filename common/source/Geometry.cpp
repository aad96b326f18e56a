#include "Geometry.h"

#include <cstdint>

namespace {

// The length of a UV vector counts when it is clear of zero, compared in
// double precision.
bool usableLength(float length) {
    const double d = length;
    return d > 1e-6 || d < -1e-6;
}

float uvLength(const MVUV& uv) {
    return std::sqrt(uv.c[0] * uv.c[0] + uv.c[1] * uv.c[1]);
}

// The component truncated to a whole number, when it is within the
// tolerance above it or below it. Components that no 32-bit integer holds
// (2^31 and beyond, infinities, NaN) are left as they are.
float snapped(float x, float tolerance) {
    if (!(std::fabs(x) < 2147483648.0f))
        return x;
    const float whole = static_cast<float>(static_cast<int32_t>(x));
    const float d = x - whole;
    return -tolerance < d && d < tolerance ? whole : x;
}

} // namespace

float MVUV::normalize() {
    const float length = uvLength(*this);
    if (!usableLength(length))
        return 0.0f;
    c[0] /= length;
    c[1] /= length;
    return length;
}

void MVUV::setLength(float target) {
    const float length = uvLength(*this);
    if (!usableLength(length))
        return;
    const float f = target / length;
    c[0] *= f;
    c[1] *= f;
}

void MVUV::snapToIntegers(float tolerance) {
    c[0] = snapped(c[0], tolerance);
    c[1] = snapped(c[1], tolerance);
}

MVVec3 MVVec3::fromUV(const MVUV& uv) {
    return MVVec3(uv.c[0], uv.c[1], 0.0f);
}

float MVVec3::normalize() {
    const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (length == 0.0f)
        return 0.0f;
    for (float& x : c)
        x = static_cast<float>(static_cast<double>(x) / static_cast<double>(length));
    return length;
}

bool MVVec3::projectOntoPlane(const MVVec3& normal) {
    const MVVec3 n = normal; // normal may be this vector
    const float along = dotProduct(*this, n);
    for (int i = 0; i < 3; ++i)
        c[i] -= n.c[i] * along;
    return true;
}

void MVVec3::anyPerpendicular(MVVec3& out) const {
    // The axis of the smallest absolute component; a tie goes to the
    // earlier axis.
    const float ax = std::fabs(c[0]), ay = std::fabs(c[1]), az = std::fabs(c[2]);
    const MVVec3& axis = ax > ay ? (ay > az ? unitZ : unitY) : (ax > az ? unitZ : unitX);
    crossInto(out, axis, *this);
}

float dotProduct(const MVVec3& a, const MVVec3& b) {
    return a.c[0] * b.c[0] + a.c[1] * b.c[1] + a.c[2] * b.c[2];
}

void subtractInto(MVVec3& out, const MVVec3& a, const MVVec3& b) {
    out = MVVec3(a.c[0] - b.c[0], a.c[1] - b.c[1], a.c[2] - b.c[2]);
}

void crossInto(MVVec3& out, const MVVec3& a, const MVVec3& b) {
    out = MVVec3(a.c[1] * b.c[2] - a.c[2] * b.c[1], a.c[2] * b.c[0] - a.c[0] * b.c[2],
                 a.c[0] * b.c[1] - a.c[1] * b.c[0]);
}

void setVector(MVVec3& v, float x, float y, float z) {
    v = MVVec3(x, y, z);
}

float absValue(float x) {
    return x < 0.0f ? -x : x;
}
