/*
 * Keeps the clockMs source in one file-local pointer; null means the system clock, so the returned
 * previous source stays callable.
 */
#include "Clock.h"

namespace {
ClockSource currentSource = nullptr;
}

int64_t clockMs() {
    return currentSource ? currentSource() : systemClockMs();
}

ClockSource setClockSource(ClockSource source) {
    const ClockSource previous = currentSource ? currentSource : systemClockMs;
    currentSource = source == systemClockMs ? nullptr : source;
    return previous;
}
