#include "Clock.h"

#include <windows.h>

int64_t systemClockMs() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? f.QuadPart : 0;
    }();
    if (frequency == 0)
        return static_cast<int64_t>(GetTickCount64());
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Split so that counter x 1000 cannot overflow after long up-times.
    const int64_t ticks = now.QuadPart;
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}
