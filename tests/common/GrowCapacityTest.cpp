// A doubling capacity stops at its limit instead of wrapping around, as it
// would in a 32-bit build with a line or a vertex fan past 2^30.
#include "GrowCapacity.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(GrowCapacity, DoublesOnlyWithinTheLimit) {
    struct Case {
        size_t capacity, limit;
        bool grows;
    };
    const Case cases[] = {
        {16, SIZE_MAX, true},
        {size_t(1) << 30, UINT32_MAX, true},
        {size_t(1) << 31, UINT32_MAX, false}, // 2^32 wraps to 0 in 32 bits
        {SIZE_MAX / 2, SIZE_MAX, true},
        {SIZE_MAX / 2 + 1, SIZE_MAX, false},
        {size_t(PTRDIFF_MAX) / 2 + 1, PTRDIFF_MAX, false},
    };
    for (const Case& c : cases) {
        size_t capacity = c.capacity;
        EXPECT_EQ(doubleCapacity(capacity, c.limit), c.grows) << c.capacity;
        EXPECT_EQ(capacity, c.grows ? c.capacity * 2 : c.capacity) << c.capacity;
    }
}

} // namespace
