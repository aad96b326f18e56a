/*
 * Checks the helpers that move text and numbers between the library and buffers supplied by the
 * caller, each bounded by a size given alongside. Guarded buffers fill unwritten bytes with a
 * known value and detect writes past either end, so each case shows both what was written and that
 * nothing strayed outside. Number conversion to a table index is tested with the edge values where
 * truncation and range checks meet.
 */
#include "HubBuffers.h"

#include "GuardedBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// At most size - 1 characters are copied, followed by a NUL. "abcdefgh" into 8 bytes keeps 7
// characters, and size 1 leaves only the NUL. A null text gives an empty string. A size of zero or
// below, or a null buffer, writes nothing.
TEST(HubBuffers, ReturnedTextNeverPassesTheSize) {
    struct Case {
        const char* text;
        int size;
        std::string expected;
    } cases[] = {
        {"abcdefghij", 8, "abcdefg"}, {"abc", 8, "abc"}, {"abcdefg", 8, "abcdefg"},
        {"abcdefgh", 8, "abcdefg"},   {"abc", 1, ""},    {nullptr, 4, ""},
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer(c.size);
        returnText(c.text, buffer.data(), buffer.size());
        EXPECT_EQ(buffer.text(), c.expected);
        EXPECT_TRUE(buffer.guardsIntact());
        EXPECT_EQ(buffer.at(static_cast<int>(c.expected.size())), 0) << "NUL after the text";
    }
    GuardedBuffer none(0);
    returnText("abc", none.data(), 0);
    returnText("abc", none.data(), -5);
    EXPECT_TRUE(none.guardsIntact());
    returnText("abc", nullptr, 100); // must not crash
}

// Reading stops at the size even without a NUL. A null buffer or size 0 gives a null text, unlike
// an empty string, which gives "".
TEST(HubBuffers, InputTextIsReadOnlyUpToTheSize) {
    GuardedBuffer unterminated(4);
    memcpy(unterminated.data(), "abcd", 4);
    EXPECT_STREQ(bufferText(unterminated.data(), 4).text(), "abcd");
    EXPECT_STREQ(bufferText(unterminated.data(), 2).text(), "ab");
    GuardedBuffer empty(4, "");
    EXPECT_STREQ(bufferText(empty.data(), 4).text(), "");
    EXPECT_EQ(bufferText(nullptr, 4).text(), nullptr);
    EXPECT_EQ(bufferText(empty.data(), 0).text(), nullptr);
}

// The four bytes must lie within the size, so offset + 4 must not exceed it: offset 5 of 8, a
// 3-byte size, a negative offset or a null buffer is refused. 1.0f has the IEEE bits 0x3F800000,
// so bytes 2 and 3 hold 0x80 and 0x3F.
TEST(HubBuffers, NumbersAreWrittenOnlyWhenTheyFit) {
    GuardedBuffer buffer(8);
    EXPECT_TRUE(writeInt32At(buffer.data(), 8, 4, 0x01020304));
    EXPECT_EQ(buffer.at(4), 0x04);
    EXPECT_EQ(buffer.at(7), 0x01);
    EXPECT_FALSE(writeInt32At(buffer.data(), 8, 5, 1));
    EXPECT_FALSE(writeInt32At(buffer.data(), 3, 0, 1));
    EXPECT_FALSE(writeInt32At(buffer.data(), 8, -1, 1));
    EXPECT_FALSE(writeInt32At(nullptr, 8, 0, 1));
    EXPECT_TRUE(writeFloatAt(buffer.data(), 8, 0, 1.0f));
    EXPECT_EQ(buffer.at(3), 0x3F);
    EXPECT_EQ(buffer.at(2), 0x80);
    EXPECT_TRUE(buffer.guardsIntact());
}

// Truncation is toward zero, so -0.5 gives 0 and is accepted, while -1.0 is refused. The result
// must lie below count. NaN, the infinities and values beyond the int range are refused, but
// 2147483646.9 gives the last valid index of an INT32_MAX table.
TEST(HubBuffers, IndexIsTruncatedTowardZeroAndRefusedOutsideTheTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double number;
        int count;
        int expected; // -1: refused
    } cases[] = {
        {1.7, 3, 1},  {-0.5, 3, 0},     {2.9, 3, 2},      {-1.0, 3, -1},    {3.0, 3, -1},
        {0.0, 0, -1}, {NAN, 3, -1},     {inf, 3, -1},     {-inf, 3, -1},    {4294967296.0, 3, -1},
        {-2147483649.0, 3, -1}, {1e300, 3, -1}, {2147483647.0, 2147483647, -1},
        {2147483646.9, 2147483647, 2147483646},
    };
    for (const Case& c : cases) {
        int index = -7;
        const bool ok = indexFromNumber(c.number, c.count, index);
        EXPECT_EQ(ok ? index : -1, c.expected) << c.number << " of " << c.count;
    }
}

} // namespace
