// The run-time library's processor clock: processor time in clock ticks
// (CLOCKS_PER_SEC per second). It measures work done, not time passed, so
// it is never used for a time-out or a time stamp (Clock.h is).
#pragma once

#include <ctime>

std::clock_t processorClock();
// The same reading under the name that counts ticks.
std::clock_t processorClockTicks();
