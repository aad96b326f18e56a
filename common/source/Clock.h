// One monotonic millisecond clock for time stamps and time-outs. The
// run-time's clock() measures CPU time on some systems, so nothing times a
// wait or stamps a log line with it. Tests replace the source to run long
// waits (minutes in the product) in an instant.
#pragma once

#include <cstdint>

using ClockSource = int64_t (*)();

// Milliseconds from an arbitrary fixed start; never goes backwards.
int64_t clockMs();

// The operating system's monotonic clock (per operating system).
int64_t systemClockMs();

// Replaces the source of clockMs; null restores the system clock. Returns
// the source that was in use.
ClockSource setClockSource(ClockSource source);
