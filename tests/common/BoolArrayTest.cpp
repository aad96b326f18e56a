/*
 * Exercises MVBoolArray and its word-level bit helpers: searches, resizing, ranges, insertions,
 * logical operations and the guards on setFromIndices. bitsOf and patternOf convert between
 * strings of '0' and '1' and arrays, index 0 first, so expectations read as bit patterns. Many
 * cases target bits past size(), in the last byte or in storage kept after shrinking, which must
 * never show in searches, counts or comparisons. A randomized test checks the logical operations
 * against a vector<bool> model.
 */
#include "BoolArray.h"
#include "AssertDialog.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Resizes first so every index is in range, then writes each character; any character but '1'
// gives a clear bit.
MVBoolArray bitsOf(const std::string& pattern) {
    MVBoolArray bits;
    bits.resize(static_cast<int>(pattern.size()), false);
    for (size_t i = 0; i < pattern.size(); ++i)
        bits.setValue(static_cast<int>(i), pattern[i] == '1');
    return bits;
}

std::string patternOf(const MVBoolArray& bits) {
    std::string s;
    for (int i = 0; i < bits.size(); ++i)
        s += bits.test(i) ? '1' : '0';
    return s;
}

TEST(MVBoolArray, SearchesRejectHitsInTheSlackAndTheGuards) {
    MVBoolArray ten(10, false);
    EXPECT_EQ(ten.findNext(true, 0), -1);
    MVBoolArray empty;
    EXPECT_EQ(empty.findNext(true, 0), -1);
    EXPECT_EQ(empty.findPrev(true, 5), -1);
    EXPECT_EQ(empty.findLast(false), -1);
    EXPECT_EQ(bitsOf("1101").findLast(false), 2);
    // The hit at bit 12 lies in the second byte, so the search must cross the byte boundary.
    EXPECT_EQ(bitsOf("0000000000001").findNext(true, 3), 12);
    EXPECT_EQ(bitsOf("1000000000000").findPrev(true, 12), 0);
    // All ten bits are set, so a search for a clear bit must return -1 whatever the slack past bit
    // 9 holds.
    EXPECT_EQ(bitsOf("1111111111").findNext(false, -4), -1);
    // The clear bit found is bit 9, the last real bit, not one of the slack bits after it.
    EXPECT_EQ(bitsOf("1111111110").findFirst(false), 9);
}

TEST(MVBoolArray, ResizeKeepsOldBitsAndFillsNewOnes) {
    MVBoolArray bits = bitsOf("101");
    // Growing fills the new bits with the given value, and the old three keep theirs.
    bits.resize(20, true);
    EXPECT_EQ(patternOf(bits), "101" + std::string(17, '1'));
    bits.resize(2, false);
    // Shrinking to 2 and growing back with false must not bring back the 1 that was at index 2.
    bits.resize(12, false);
    EXPECT_EQ(patternOf(bits), "10" + std::string(10, '0'));
    EXPECT_EQ(bits.countSet(), 1);
}

TEST(MVBoolArray, RangesCountsAndComparisons) {
    MVBoolArray bits(8, true);
    bits.clearRange(0, 8);
    EXPECT_EQ(bits.countSet(), 0);
    // setRange(3, 0) sets bit 3 alone; setRange(10, 2) then grows the array to 12 bits with bits
    // 10 and 11 set.
    bits.setRange(3, 0);
    EXPECT_EQ(patternOf(bits), "00010000");
    bits.setRange(10, 2); // grows
    EXPECT_EQ(patternOf(bits), "000100000011");

    EXPECT_TRUE(bitsOf("10101010").equals(bitsOf("10101010")));
    // Arrays of different sizes are never equal, even when the extra bit is clear.
    EXPECT_FALSE(bitsOf("10101010").equals(bitsOf("101010100")));
    EXPECT_TRUE(MVBoolArray().equals(MVBoolArray()));

    MVBoolArray other(16, false);
    other.set(9);
    MVBoolArray mine(16, false);
    EXPECT_FALSE(mine.contains(other));
    mine.set(9);
    EXPECT_TRUE(mine.contains(other));
    // contains fails when this array is too short to hold a bit that is set in the other, whatever
    // its own bits are. A longer other with no set bits is still contained.
    EXPECT_FALSE(MVBoolArray(9, true).contains(other)); // too short for bit 9
    EXPECT_FALSE(MVBoolArray(9, false).contains(other));
    EXPECT_TRUE(mine.contains(MVBoolArray(40, false)));

    // The counts cover the half-open range from 3 to 20, which is 17 bits; an empty range counts
    // 0.
    EXPECT_EQ(MVBoolArray(24, true).countSet(3, 20), 17);
    EXPECT_EQ(MVBoolArray(24, true).countClear(3, 20), 0);
    EXPECT_EQ(MVBoolArray(24, true).countSet(5, 5), 0);
}

TEST(MVBoolArray, InsertAndRemoveBits) {
    MVBoolArray bits = bitsOf("01");
    bits.insertBit(0, true);
    EXPECT_EQ(patternOf(bits), "101");
    // Inserting at an index equal to the count leaves the array unchanged.
    bits.insertBit(3, true); // at the count: nothing
    EXPECT_EQ(patternOf(bits), "101");
    MVBoolArray longer = bitsOf("1011001110001111011");
    // Inserting false at 5 shifts every later bit up by one across byte boundaries; removing bits
    // 5 and 0 shifts them back down.
    longer.insertBit(5, false);
    EXPECT_EQ(patternOf(longer), "10110001110001111011");
    longer.removeBit(5);
    longer.removeBit(0);
    EXPECT_EQ(patternOf(longer), "011001110001111011");
}

TEST(MVBoolArray, WordFunctionsAndStorage) {
    // On a word with no matching bit, the searches return the word's width: 16, 32 and 8 here.
    EXPECT_EQ(highestSetBit(uint16_t(0)), 16);
    EXPECT_EQ(lowestSetBit(uint32_t(0)), 32);
    EXPECT_EQ(highestClearBit(uint8_t(0xFF)), 8);
    EXPECT_EQ(lowestSetBit(uint32_t(0x00100000)), 20);
    EXPECT_EQ(highestSetBit(uint32_t(0x00100001)), 20);
    EXPECT_EQ(lowestClearBit(uint16_t(0x00FF)), 8);
    // Each F0 byte has four set bits and the F1 byte five, 17 in all.
    EXPECT_EQ(countSetBits(uint32_t(0xF0F0F0F1)), 17);
    EXPECT_EQ(countClearBits(uint16_t(1)), 15);
    EXPECT_TRUE(isLittleEndian());

    MVBoolArray big;
    big.reset(65536, false);
    EXPECT_EQ(big.size(), 65536);
    EXPECT_EQ(big.countSet(), 0);
    EXPECT_EQ(big.byteCount(), 8193);

    MVBoolArray groups(12, false);
    MVArray<int32_t> list;
    list.add(9);
    // Index 9 sets bits 8 to 11, the group of eight that holds bit 9, cut off at the array's size
    // of 12.
    groups.setByteGroups(list);
    EXPECT_EQ(patternOf(groups), "000000001111");
    groups.clearByteGroups(list);
    EXPECT_EQ(groups.countSet(), 0);
    MVArray<int32_t> indices;
    // getSetIndices returns false when no bit is set; otherwise it fills the list in ascending
    // order.
    EXPECT_FALSE(groups.getSetIndices(indices));
    groups.set(3);
    groups.set(11);
    ASSERT_TRUE(groups.getSetIndices(indices));
    EXPECT_EQ(std::vector<int32_t>(indices.data(), indices.dataEnd()),
              (std::vector<int32_t>{3, 11}));
}

// The shared byte of arrays without storage must survive every operation
// on empty arrays: a later empty array still scans as empty.
TEST(MVBoolArray, EmptyArraysNeverWriteTheSharedByte) {
    MVBoolArray a, b;
    a.set(0);
    a.toggle(0);
    a.invert();
    a.invertStorage();
    a.setAll();
    a.andWith(b);
    a.andNotWith(b);
    a.orWith(b);
    a.xorWith(b);
    a.resize(0, true);
    a.assign(0, true);
    a.copyFrom(b, true);
    // removeBit and insertBit at 0 on an empty array are at the count and must change nothing.
    a.removeBit(0);
    a.insertBit(0, true);
    MVArray<int32_t> list;
    list.add(0);
    a.setByteGroups(list);
    a.clearByteGroups(list);
    a.setFromBytes(0, nullptr);
    MVBoolArray fresh;
    EXPECT_EQ(fresh.findFirst(true), -1);
    EXPECT_EQ(fresh.countSet(), 0);
    MVBoolArray one(1, false);
    EXPECT_EQ(one.findNext(true, 0), -1);
    EXPECT_EQ(one.findPrev(true, 0), -1);
}

// A recorded report, for the checks that guard writes.
std::vector<std::string> reports;
// Records the report text and answers Continue, so control returns to setFromIndices and the test
// goes on.
AssertButton recordReport(const char* text, const char*) {
    reports.push_back(text);
    return AssertButton::Continue;
}

TEST(MVBoolArray, SetFromIndicesNeverWritesAnIndexOutOfRange) {
    reports.clear();
    const AssertPresenter previous = setAssertPresenter(recordReport);
    MVBoolArray bits;
    const int32_t indices[] = {1, -1, 4, 5, 0};
    // Indices -1 and 5 fall outside a size of 5 and are reported and skipped; 1, 4 and 0 are set,
    // giving 11001.
    bits.setFromIndices(5, indices, 5);
    setAssertPresenter(previous);
    EXPECT_EQ(patternOf(bits), "11001");
    ASSERT_EQ(reports.size(), 2u);
    // Each report quotes the condition that failed: the lower bound first, then the upper.
    EXPECT_NE(reports[0].find("[line: 1313]\n\n*t>=0\n"), std::string::npos);
    EXPECT_NE(reports[1].find("[line: 1314]\n\n*t<size\n"), std::string::npos);
    // With the previous presenter restored, the same bad indices are still skipped and nothing
    // more is recorded.
    bits.setFromIndices(5, indices, 5); // no presenter: the same bits, nothing shown
    EXPECT_EQ(patternOf(bits), "11001");
    EXPECT_EQ(reports.size(), 2u);

    const int32_t grow[] = {2, 12};
    // Two indices with a size of -1: the array grows to 13 to hold index 12. It keeps bits 0, 1
    // and 4 and adds 2 and 12, five set in all.
    bits.setFromIndices(2, grow, -1);
    EXPECT_EQ(bits.size(), 13);
    EXPECT_EQ(bits.countSet(), 5);
}

// Every operation against a plain vector<bool> model, over random sizes that
// leave slack in the last byte and spare storage after shrinking.
TEST(MVBoolArray, AgreesWithAPlainModel) {
    // A fixed seed makes the 400 rounds the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    auto roll = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        MVBoolArray a, b;
        std::vector<bool> ma, mb;
        auto refill = [&](MVBoolArray& bits, std::vector<bool>& model) {
            const int n = roll(70);
            bits.resize(roll(90), true); // leaves set bits in the spare storage
            // Shrinking below the earlier size hides those set bits in spare storage. n can be 0,
            // so empty arrays are covered too.
            bits.resize(n, false);
            model.assign(static_cast<size_t>(n), false);
            for (int i = 0; i < n; ++i) {
                const bool value = roll(2);
                bits.setValue(i, value);
                model[static_cast<size_t>(i)] = value;
            }
        };
        refill(a, ma);
        refill(b, mb);
        const size_t common = std::min(ma.size(), mb.size());
        const int op = roll(6);
        switch (op) {
        case 0:
            a.orWith(b);
            // In the model for orWith, an empty b leaves a as it is. Otherwise a grows to b's
            // length and takes b's bits past a's end.
            if (!mb.empty()) {
                for (size_t i = 0; i < common; ++i)
                    ma[i] = ma[i] || mb[i];
                for (size_t i = ma.size(); i < mb.size(); ++i)
                    ma.push_back(mb[i]);
            }
            break;
        case 1:
            a.xorWith(b);
            if (!mb.empty()) {
                for (size_t i = 0; i < common; ++i)
                    ma[i] = ma[i] != mb[i];
                for (size_t i = ma.size(); i < mb.size(); ++i)
                    ma.push_back(mb[i]);
            }
            break;
        case 2:
            a.andWith(b);
            // In the model for andWith, an empty a stays empty. Otherwise a is cut to the shorter
            // length.
            if (!ma.empty()) {
                ma.resize(common);
                for (size_t i = 0; i < common; ++i)
                    ma[i] = ma[i] && mb[i];
            }
            break;
        case 3:
            a.andNotWith(b);
            // andNotWith keeps a's size, and bits past b's end stay as they were.
            for (size_t i = 0; i < common; ++i)
                ma[i] = ma[i] && !mb[i];
            break;
        case 4:
            a.invert();
            ma.flip();
            break;
        default: {
            // Grows a by 0 to 19 bits of false, which must not reveal set bits left in spare
            // storage.
            const int grow = static_cast<int>(ma.size()) + roll(20);
            a.resize(grow, false);
            ma.resize(static_cast<size_t>(grow), false);
        }
        }
        ASSERT_EQ(a.size(), static_cast<int>(ma.size()));
        int set = 0;
        for (size_t i = 0; i < ma.size(); ++i) {
            ASSERT_EQ(a.test(static_cast<int>(i)), ma[i])
                << round << " op " << op << " bit " << i << " of " << ma.size() << "/" << mb.size();
            set += ma[i];
        }
        // Counts and first and last searches are checked against the model to catch hidden bits
        // leaking into them.
        EXPECT_EQ(a.countSet(), set);
        EXPECT_EQ(a.countClear(), a.size() - set);
        int firstSet = -1, lastClear = -1;
        for (size_t i = 0; i < ma.size(); ++i) {
            if (ma[i] && firstSet < 0)
                firstSet = static_cast<int>(i);
            if (!ma[i])
                lastClear = static_cast<int>(i);
        }
        EXPECT_EQ(a.findFirst(true), firstSet);
        EXPECT_EQ(a.findLast(false), lastClear);
        MVBoolArray copy(a);
        EXPECT_TRUE(copy.equals(a));
        copy.copyFrom(a, true); // the slack takes set bits: still equal
        EXPECT_TRUE(copy.equals(a));
        EXPECT_EQ(copy.countSet(), set);
        bool meet = false;
        for (size_t i = 0; i < std::min(ma.size(), mb.size()); ++i)
            meet = meet || (ma[i] && mb[i]);
        // intersects compares only the bits both arrays share.
        EXPECT_EQ(a.intersects(b), meet);
    }
}

} // namespace
