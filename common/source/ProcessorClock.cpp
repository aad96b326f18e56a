/*
 * Both functions return std::clock() unchanged, so their readings are interchangeable.
 */
#include "ProcessorClock.h"

std::clock_t processorClock() {
    return std::clock();
}

std::clock_t processorClockTicks() {
    return std::clock();
}
