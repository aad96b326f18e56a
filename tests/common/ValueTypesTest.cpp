/*
 * Checks the exact comparison rules of MVVec3 and MVUV, the growth and geometric queries of
 * MVBoundingBox, and MVArray's resizing, deep copying and index checks. Each test builds small
 * values by hand and compares results exactly or with EXPECT_FLOAT_EQ. arrayOf builds an int array
 * from a list.
 */
#include "MVArray.h"
#include "MeshArrays.h"
#include "TextString.h"
#include "Vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

MVArray<int> arrayOf(std::initializer_list<int> values) {
    MVArray<int> a;
    for (int v : values)
        a.add(v);
    return a;
}

// Components compare with float ==, so -0 equals 0 and a NaN differs even from itself. The += and
// *= work per component: (2,3,4) times (2,3,4) gives (4,9,16).
TEST(MVVec3, ComparesExactlyWithSignedZerosEqualAndNaNsUnequal) {
    const float nan = std::nanf("");
    EXPECT_FALSE(MVVec3(0, 0, 0) != MVVec3(-0.0f, 0, 0));
    EXPECT_TRUE(MVVec3(nan, 0, 0) != MVVec3(nan, 0, 0));
    const MVVec3 v(nan, 1, 2);
    EXPECT_TRUE(v != v);
    EXPECT_FALSE(MVUV(nan, 0) == MVUV(nan, 0));
    EXPECT_TRUE(MVUV(-0.0f, 1) == MVUV(0.0f, 1));
    MVVec3 a(1, 2, 3);
    a += MVVec3(1, 1, 1);
    a *= MVVec3(2, 3, 4);
    EXPECT_FALSE(a != MVVec3(4, 9, 16));
    EXPECT_FLOAT_EQ(MVVec3(3, 4, 0).length(), 5.0f);
    EXPECT_FALSE(MVVec3::unitY != MVVec3(0, 1, 0));
}

TEST(MVBoundingBox, StartsEmptyAndExtendsOnlyTheBoundsAPointPasses) {
    MVBoundingBox box;
    EXPECT_FALSE(box.isValid());
    box.extend(MVVec3(1, 2, 3));
    EXPECT_FALSE(box.min != MVVec3(1, 2, 3));
    EXPECT_FALSE(box.max != MVVec3(1, 2, 3));
    box.extend(MVVec3(0, 5, 3));
    EXPECT_FALSE(box.min != MVVec3(0, 2, 3));
    EXPECT_FALSE(box.max != MVVec3(1, 5, 3));
    box.extend(MVVec3(std::nanf(""), 9, 9)); // NaN changes nothing on its axis
    EXPECT_FALSE(box.min != MVVec3(0, 2, 3));
    EXPECT_FALSE(box.max != MVVec3(1, 9, 9));

    box.reset(); // only min.x and max.x change
    EXPECT_FALSE(box.isValid());
    EXPECT_EQ(box.max.y(), 9.0f);
    // min.x above max.x makes a box invalid even when the other axes are in order.
    MVBoundingBox odd;
    odd.min = MVVec3(2, -5, -5);
    odd.max = MVVec3(1, 5, 5);
    EXPECT_FALSE(odd.isValid());

    MVBoundingBox empty, other;
    empty.extend(other); // an empty box copies even an empty other
    EXPECT_FALSE(empty.isValid());
    MVArray<MVVec3> points;
    points.add(MVVec3(-1, 0, 0));
    points.add(MVVec3(2, 3, 1));
    empty.extend(points);
    EXPECT_FALSE(empty.min != MVVec3(-1, 0, 0));
    EXPECT_FALSE(empty.max != MVVec3(2, 3, 1));
    // The extents are (3,3,1), which gives maxExtent 3, minExtent 1, and surface area 2*(9+3+3) =
    // 30.
    EXPECT_FLOAT_EQ(empty.maxExtent(), 3.0f);
    EXPECT_FLOAT_EQ(empty.minExtent(), 1.0f);
    EXPECT_FLOAT_EQ(empty.surfaceArea(), 2.0f * (9 + 3 + 3));
}

TEST(MVBoundingBox, Queries) {
    MVBoundingBox box;
    box.extend(MVVec3(0, 0, 0));
    box.extend(MVVec3(1, 1, 1));
    float t = -1;
    EXPECT_FALSE(box.clipSegment(MVVec3(-2, -1, 0), MVVec3(-1, 2, 0), t)); // below min.x
    EXPECT_TRUE(box.clipSegment(MVVec3(0.5f, 0.5f, 0.5f), MVVec3(3, 3, 3), t));
    // A start inside the box gives t = 0. The segment from x = -1 to 1 enters at x = 0, which is
    // halfway, so t = 0.5.
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(box.clipSegment(MVVec3(-1, 0.5f, 0.5f), MVVec3(1, 0.5f, 0.5f), t));
    EXPECT_FLOAT_EQ(t, 0.5f);

    MVBoundingBox touching;
    touching.extend(MVVec3(1, 1, 1));
    touching.extend(MVVec3(2, 2, 2));
    // Boxes that share only the corner (1,1,1) count as intersecting.
    EXPECT_TRUE(box.intersects(touching));

    float d1 = 0, d2 = 0;
    EXPECT_TRUE(box.minMaxDistances(MVVec3(2, 0.5f, 0.5f), d1, d2));
    EXPECT_FLOAT_EQ(d1, 1.0f);
    // From (2,0,0) the results are squared distances: the nearest corner (1,0,0) gives 1, and the
    // farthest (0,1,1) gives 4+1+1 = 6.
    EXPECT_TRUE(box.cornerDistances(MVVec3(2, 0, 0), d1, d2));
    EXPECT_FLOAT_EQ(d1, 1.0f);
    EXPECT_FLOAT_EQ(d2, 4.0f + 1 + 1);
    MVBoundingBox none;
    d1 = 7;
    // An empty box returns false and leaves the outputs untouched.
    EXPECT_FALSE(none.cornerDistances(MVVec3(), d1, d2));
    EXPECT_FALSE(none.minMaxDistances(MVVec3(), d1, d2));
    EXPECT_EQ(d1, 7.0f);
}

TEST(MVArray, ResizeAssignRemoveReverse) {
    MVArray<int> a = arrayOf({1, 2});
    // resize keeps the existing items and pads or cuts, while assign replaces every item.
    a.resize(3, 7);
    EXPECT_EQ(items(a), (std::vector<int>{1, 2, 7}));
    a = arrayOf({1, 2});
    a.assign(3, 7);
    EXPECT_EQ(items(a), (std::vector<int>{7, 7, 7}));
    a = arrayOf({1, 2});
    a.resize(1, 7);
    EXPECT_EQ(items(a), (std::vector<int>{1}));

    MVArray<int> empty;
    // A fresh array holds no buffer, and removeLast on it does nothing. freeMemory, unlike clear,
    // drops the buffer again.
    EXPECT_EQ(empty.data(), nullptr);
    empty.removeLast();
    EXPECT_TRUE(empty.isEmpty());

    a = arrayOf({1, 2, 3});
    a.reverse();
    EXPECT_EQ(items(a), (std::vector<int>{3, 2, 1}));
    const int more[] = {4, 5};
    a.appendRange(more, more + 2);
    EXPECT_EQ(items(a), (std::vector<int>{3, 2, 1, 4, 5}));
    EXPECT_EQ(a.last(), 5);
    a.clear();
    EXPECT_EQ(a.size(), 0);
    a.freeMemory();
    EXPECT_EQ(a.data(), nullptr);
}

TEST(MVArray, CopiesDeeplyAndChecksEveryIndex) {
    MVArray<TextString> names;
    names.add("a");
    names.add("b");
    // The copy holds its own TextStrings, so changing it leaves names alone, and self-assignment
    // keeps the items.
    MVArray<TextString> copy = names;
    copy.at(0) = "z";
    EXPECT_STREQ(names.at(0).text(), "a");
    copy = copy;
    EXPECT_STREQ(copy.at(1).text(), "b");
    names.swap(copy);
    EXPECT_STREQ(names.at(0).text(), "z");

    // at throws std::out_of_range past either end, and last does the same on an empty array.
    EXPECT_THROW(names.at(2), std::out_of_range);
    EXPECT_THROW(names.at(-1), std::out_of_range);
    MVArray<int> none;
    EXPECT_THROW(none.last(), std::out_of_range);
}

} // namespace
