// The saver's numbering of point handles: numbers in the order met, the
// first number kept for a handle met again, unknown handles not found,
// whether the handles form one rising sequence of equal steps or not.
#include "PointNumbering.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

void checkNumbering(const std::vector<uint64_t>& handles, const char* what) {
    PointNumbering numbering;
    numbering.reset(handles.size());
    std::map<uint64_t, int64_t> expected;
    for (uint64_t h : handles) {
        numbering.add(h);
        expected.emplace(h, static_cast<int64_t>(expected.size()));
    }
    EXPECT_EQ(numbering.size(), expected.size()) << what;
    for (const auto& e : expected)
        EXPECT_EQ(numbering.find(e.first), e.second) << what << " handle " << e.first;
    for (uint64_t absent : {uint64_t{0}, uint64_t{1}, uint64_t{7}, uint64_t{1000001}, ~uint64_t{0}})
        if (!expected.count(absent))
            EXPECT_EQ(numbering.find(absent), -1) << what << " absent " << absent;
}

TEST(PointNumbering, NumbersHandlesInTheOrderMet) {
    std::vector<uint64_t> rising, broken, scattered;
    for (uint64_t k = 0; k < 5000; ++k) {
        rising.push_back(0x5000 + 48 * k);
        broken.push_back(k < 2500 ? 0x5000 + 48 * k : 0x900000 + 16 * k);
        scattered.push_back((k * 0x9E3779B97F4A7C15ull) | 1);
    }
    checkNumbering(rising, "rising");
    checkNumbering(broken, "broken sequence");
    checkNumbering(scattered, "scattered");
    checkNumbering({8, 8, 16, 24}, "first met again");
    checkNumbering({40, 32, 24}, "falling");
    checkNumbering({5, 10, 15, 10, 20}, "met again in a sequence");
    checkNumbering({}, "none");
    checkNumbering({1000001}, "one");
}

TEST(PointNumbering, NumbersComputedFromASequenceAreExact) {
    // Odd, even and huge steps: a handle between two of the sequence, before
    // it or past its end has no number.
    for (uint64_t step : {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{48}, uint64_t{1000003},
                          (uint64_t{1} << 40) + 6}) {
        PointNumbering numbering;
        numbering.reset(100);
        const uint64_t first = 0x5000000000ull;
        for (uint64_t k = 0; k < 100; ++k)
            numbering.add(first + k * step);
        for (uint64_t k = 0; k < 100; ++k) {
            const uint64_t handle = first + k * step;
            EXPECT_EQ(numbering.find(handle), static_cast<int64_t>(k)) << step;
            if (step > 1) {
                EXPECT_EQ(numbering.find(handle + 1), -1) << step << " " << k;
                EXPECT_EQ(numbering.find(handle + (step + 1) / 2), -1) << step << " " << k;
            }
        }
        EXPECT_EQ(numbering.find(first + 100 * step), -1) << step;
        EXPECT_EQ(numbering.find(first - step), -1) << step;
        EXPECT_EQ(numbering.find(first + (~uint64_t{0} / step) * step), -1) << step;
    }
}

TEST(PointNumbering, GrowsBeyondWhatWasReserved) {
    PointNumbering numbering;
    numbering.reset(2);
    for (uint64_t k = 0; k < 1000; ++k)
        numbering.add(k * k + 3);
    for (uint64_t k = 0; k < 1000; ++k)
        EXPECT_EQ(numbering.find(k * k + 3), static_cast<int64_t>(k));
}

} // namespace
