// Buffers that grow by doubling: the doubled capacity is checked against a
// limit before it is taken, so it can never wrap around in a 32-bit build.
#pragma once

#include <cstddef>

// capacity := capacity * 2 when that stays within limit; false (capacity
// untouched) when it would not.
inline bool doubleCapacity(size_t& capacity, size_t limit) {
    if (capacity > limit / 2)
        return false;
    capacity *= 2;
    return true;
}
