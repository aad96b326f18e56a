// The small vector operations and the processor clock.
#include "Geometry.h"
#include "ProcessorClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Exact, with -0.0 and +0.0 apart and NaN equal to NaN.
bool same(float a, float b) {
    // NaN never compares equal, not even to itself, so two NaNs are matched by kind rather than by
    // ==.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // -0.0 == +0.0 holds, so the sign bit is compared as well; some cases below check which zero
    // survives.
    return a == b && std::signbit(a) == std::signbit(b);
}

// All three parts are checked in one expectation, so a failure prints the whole vector.
void expectVec(const MVVec3& v, float x, float y, float z) {
    EXPECT_TRUE(same(v.x(), x) && same(v.y(), y) && same(v.z(), z))
        << "(" << v.x() << ", " << v.y() << ", " << v.z() << ") expected (" << x << ", " << y
        << ", " << z << ")";
}

TEST(Geometry, UVNormalizeChangesOnlyLengthsClearOfZero) {
    struct Case {
        MVUV in;
        float length;
        MVUV out;
    } cases[] = {
        {{3, 4}, 5, {0.6f, 0.8f}},
        {{-3, -4}, 5, {-0.6f, -0.8f}},
        {{0.0000005f, 0}, 0, {0.0000005f, 0}},
        {{1e-6f, 0}, 0, {1e-6f, 0}}, // the float nearest 1e-6 lies below it
        {{2e-6f, 0}, 2e-6f, {1, 0}},
        {{0, 0}, 0, {0, 0}},
    };
    // A vector shorter than about 1e-6 is left as it is and reports length 0. (2e-6, 0) is long
    // enough to scale, so it becomes (1, 0) with length 2e-6.
    for (const Case& c : cases) {
        MVUV uv = c.in;
        EXPECT_FLOAT_EQ(uv.normalize(), c.length) << c.in.u();
        EXPECT_FLOAT_EQ(uv.u(), c.out.u()) << c.in.u();
        EXPECT_FLOAT_EQ(uv.v(), c.out.v()) << c.in.u();
    }
    MVUV uv(3, 4);
    uv.setLength(10);
    EXPECT_FLOAT_EQ(uv.u(), 6);
    EXPECT_FLOAT_EQ(uv.v(), 8);
    // setLength leaves a vector that is too short to normalize unchanged, just as normalize does.
    MVUV tiny(0.0000005f, 0);
    tiny.setLength(10);
    EXPECT_EQ(tiny, MVUV(0.0000005f, 0));
}

TEST(Geometry, SnapToIntegersTruncatesWithAStrictBound) {
    struct Case {
        float in, tolerance, out;
    } cases[] = {
        {3.0004f, 0.001f, 3},
        {2.9996f, 0.001f, 2.9996f}, // just below a whole number: not snapped up
        {-2.0004f, 0.001f, -2},
        {-2.9996f, 0.001f, -2.9996f},
        {3.25f, 0.5f, 3},
        {3.5f, 0.5f, 3.5f}, // on the bound: kept
        {-3.5f, 0.5f, -3.5f},
        {7.0f, 0.0f, 7.0f},
        {7.25f, 0.0f, 7.25f},
        {2147483520.0f, 1.0f, 2147483520.0f}, // the largest float below 2^31
        {2147483648.0f, 1e9f, 2147483648.0f}, // 2^31: no 32-bit integer holds it
        {-2147483648.0f, 1e9f, -2147483648.0f},
        {3e9f, 1e9f, 3e9f},
        {kInf, 1.0f, kInf},
        {-kInf, 1.0f, -kInf},
        {kNaN, 1.0f, kNaN},
    };
    // A value snaps only when its distance from its truncation toward zero is strictly below the
    // tolerance. With 0.001, 3.0004 is 0.0004 from 3 and snaps, but 2.9996 is 0.9996 from 2 and
    // stays. With 0.5, 3.5 is exactly 0.5 from 3 and stays. Values outside the 32-bit integer
    // range, infinities and NaN come back unchanged.
    for (const Case& c : cases) {
        MVUV uv(c.in, c.in);
        uv.snapToIntegers(c.tolerance);
        EXPECT_TRUE(same(uv.u(), c.out) && same(uv.v(), c.out))
            << c.in << " with " << c.tolerance << " gave " << uv.u() << ", " << uv.v();
    }
    // With 0.15, 1.2 is 0.2 from 1 and stays, while 5.1 is 0.1 from 5 and snaps.
    MVUV mixed(1.2f, 5.1f);
    mixed.snapToIntegers(0.15f);
    EXPECT_EQ(mixed, MVUV(1.2f, 5.0f)) << "u and v are snapped on their own";
}

TEST(Geometry, Vec3NormalizeDividesInDoublePrecision) {
    struct Case {
        MVVec3 in;
        float length;
        MVVec3 out;
    } cases[] = {
        {{0, 0, 0}, 0, {0, 0, 0}},
        {{-0.0f, 0, 0}, 0, {-0.0f, 0, 0}},
        {{0, 0, 2}, 2, {0, 0, 1}},
        {{3, 4, 0}, 5, {static_cast<float>(3.0 / 5.0), static_cast<float>(4.0 / 5.0), 0}},
        {{1e-30f, 0, 0}, 0, {1e-30f, 0, 0}}, // its square is lost to underflow
        {{1e-18f, 0, 0}, 1e-18f, {1, 0, 0}},
        {{0, -7, 0}, 7, {0, -1, 0}},
    };
    // The expected 3-4-5 parts are double quotients cast to float. 1e-30 squared is 1e-60, far
    // below the float range, so its length reads 0 and the vector is kept. 1e-18 squared is 1e-36,
    // still a float, so it normalizes. The sign of -0.0 survives.
    for (const Case& c : cases) {
        MVVec3 v = c.in;
        EXPECT_TRUE(same(v.normalize(), c.length)) << c.in.x();
        expectVec(v, c.out.x(), c.out.y(), c.out.z());
    }
}

TEST(Geometry, AnyPerpendicularUsesTheSmallestAxisAndTiesGoEarlier) {
    struct Case {
        MVVec3 in;
        MVVec3 out;
    } cases[] = {
        {{1, 0, 0}, {0, 0, -1}}, // |y| = |z|: Y
        {{0, 1, 0}, {0, 0, 1}},  // |x| = |z|: X
        {{0, 0, 1}, {0, -1, 0}}, // |x| = |y|: X
        {{3, 2, 1}, {-2, 3, 0}}, // Z
        {{3, 1, 2}, {2, 0, -3}}, // Y
        {{1, 3, 2}, {0, -2, 3}}, // X
        {{-1, -1, -1}, {0, 1, -1}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 9s first, so a result that left a part unwritten would show.
        MVVec3 out(9, 9, 9);
        c.in.anyPerpendicular(out);
        expectVec(out, c.out.x(), c.out.y(), c.out.z());
        // The dot product must be exactly zero, not just near it.
        EXPECT_EQ(dotProduct(out, c.in), 0.0f);
        MVVec3 self = c.in;
        // Passing the vector as its own output must give the same result, so the input has to be
        // read in full before the output is written.
        self.anyPerpendicular(self);
        expectVec(self, c.out.x(), c.out.y(), c.out.z());
    }
}

TEST(Geometry, OutputsMayBeInputs) {
    const MVVec3 a(1, 2, 3), b(4, 5, 6);
    MVVec3 expected;
    // (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3); each aliased call below must
    // reproduce it.
    crossInto(expected, a, b);
    expectVec(expected, -3, 6, -3);
    MVVec3 x = a;
    crossInto(x, x, b);
    expectVec(x, -3, 6, -3);
    MVVec3 y = b;
    crossInto(y, a, y);
    expectVec(y, -3, 6, -3);
    MVVec3 z = a;
    // A vector crossed with itself is zero.
    crossInto(z, z, z);
    expectVec(z, 0, 0, 0);

    MVVec3 d = a;
    subtractInto(d, d, b);
    expectVec(d, -3, -3, -3);
    // (4,5,6) - (-3,-3,-3) = (7,8,9), with d as both the subtrahend and the output.
    subtractInto(d, b, d);
    expectVec(d, 7, 8, 9);

    MVVec3 v(3, 4, 5);
    EXPECT_TRUE(v.projectOntoPlane(MVVec3::unitZ));
    expectVec(v, 3, 4, 0);
    MVVec3 n(0, 0.6f, 0.8f);
    // The length is checked with a tolerance because 0.6 and 0.8 are not exact in float.
    EXPECT_TRUE(n.projectOntoPlane(n)); // a unit vector loses all of itself
    EXPECT_NEAR(n.length(), 0.0f, 1e-7f);
}

TEST(Geometry, SmallOperations) {
    // 1*4 + 2*(-5) + 3*6 = 12.
    EXPECT_EQ(dotProduct(MVVec3(1, 2, 3), MVVec3(4, -5, 6)), 12.0f);
    MVVec3 v;
    setVector(v, 1, -2, 3);
    expectVec(v, 1, -2, 3);
    expectVec(MVVec3::fromUV(MVUV(0.25f, -0.5f)), 0.25f, -0.5f, 0);
    // absValue leaves -0.0 negative, while it turns -2.5 and minus infinity positive.
    EXPECT_TRUE(same(absValue(-0.0f), -0.0f));
    EXPECT_TRUE(same(absValue(0.0f), 0.0f));
    EXPECT_TRUE(same(absValue(-2.5f), 2.5f));
    EXPECT_TRUE(same(absValue(-kInf), kInf));
    EXPECT_TRUE(std::isnan(absValue(kNaN)));
}

TEST(Geometry, ProcessorClockReadersAgree) {
    const std::clock_t a = processorClock();
    const std::clock_t b = processorClockTicks();
    const std::clock_t c = processorClock();
    // (clock_t)-1 is what std::clock returns when processor time is unavailable.
    EXPECT_NE(a, static_cast<std::clock_t>(-1));
    // The two readers are read in turn and must never go backwards against each other, which needs
    // them to count on the same scale.
    EXPECT_LE(a, b);
    EXPECT_LE(b, c);
}

} // namespace
