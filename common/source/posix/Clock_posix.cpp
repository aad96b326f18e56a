/*
 * Gives a millisecond count from the monotonic clock, which wall-clock adjustments never move.
 */
#include "Clock.h"

#include <time.h>

int64_t systemClockMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
