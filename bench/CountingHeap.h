// Heap accounting for benchmarks: a program linked with CountingHeap.cpp
// sends every operator new and delete through a counter of live bytes that
// also keeps their peak, so a benchmark can report the peak heap of its
// timed work.
#pragma once

#include <cstdint>

// The peak heap since construction, above what lived then.
class PeakMeter {
  public:
    PeakMeter();
    int64_t bytes() const;
    double perFace(int64_t faces) const {
        return static_cast<double>(bytes()) / static_cast<double>(faces);
    }

  private:
    int64_t base_;
};
