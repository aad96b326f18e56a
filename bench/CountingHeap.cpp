/*
 * Replaces each global operator new and delete form here, so every block is malloc'd with a
 * 16-byte header holding its requested size, added to a live-byte total on allocation and
 * subtracted on release. PeakMeter sets the peak to the live total when built, so bytes() is how
 * far the peak rose above that.
 */
#include "CountingHeap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};
// Each block carries its size in front of it.
constexpr size_t headerSize = 16;

void* counted(size_t size) {
    char* block = static_cast<char*>(malloc(size + headerSize));
    if (!block)
        throw std::bad_alloc();
    memcpy(block, &size, sizeof size);
    const int64_t now = liveBytes += static_cast<int64_t>(size);
    int64_t peak = peakBytes.load();
    // The peak only moves upward; a failed exchange reloads peak, so a larger value stored by
    // another thread ends the loop.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return block + headerSize;
}

void uncounted(void* p) {
    if (!p)
        return;
    char* block = static_cast<char*>(p) - headerSize;
    size_t size;
    memcpy(&size, block, sizeof size);
    liveBytes -= static_cast<int64_t>(size);
    free(block);
}
} // namespace

PeakMeter::PeakMeter() : base_(liveBytes.load()) {
    peakBytes = base_;
}

int64_t PeakMeter::bytes() const {
    return peakBytes.load() - base_;
}

void* operator new(size_t size) {
    return counted(size);
}
void* operator new[](size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, size_t) noexcept {
    uncounted(p);
}
