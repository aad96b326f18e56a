/*
 * Numbers point handles densely in the order add meets them, and find maps a handle back to its
 * number. While handles rise by one equal step, only the first, last and step are kept, and a
 * number is found by exact division. The first handle off that run makes leaveSequence move the
 * run into the open-addressing table, which insert and slot use from then on.
 */
#include "PointNumbering.h"

#include <cstdint>
#include <stdexcept>

namespace {
// Spreads handles a fixed stride apart over the low bits that the mask keeps.
uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

void PointNumbering::reset(size_t count) {
    // The table is freed here and is built only when the run breaks.
    slots_ = std::vector<Slot>();
    used_ = 0;
    reserved_ = count;
    sequence_ = true;
    first_ = step_ = last_ = 0;
}

void PointNumbering::setStep(uint64_t step) {
    step_ = step;
    shift_ = 0;
    while ((step >> shift_ & 1) == 0)
        ++shift_;
    const uint64_t odd = step >> shift_;
    uint64_t inverse = odd; // right in the lowest 3 bits; each round doubles them
    // odd * odd is 1 modulo 8, so the right bits go 3, 6, 12, 24, 48, 96: five rounds cover all
    // 64.
    for (int round = 0; round < 5; ++round)
        inverse *= 2 - odd * inverse;
    inverse_ = inverse;
    largest_ = UINT64_MAX / odd;
}

size_t PointNumbering::slot(uint64_t handle) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(mix(handle)) & mask;
    // The table is at most half full, so the probe always meets either a free slot or the handle.
    while (slots_[i].number != 0 && slots_[i].handle != handle)
        i = (i + 1) & mask;
    return i;
}

void PointNumbering::add(uint64_t handle) {
    if (used_ >= UINT32_MAX - 1)
        throw std::length_error("too many points");
    if (sequence_) {
        if (used_ == 0)
            first_ = handle;
        else if (used_ == 1 && handle > first_)
            setStep(handle - first_);
        // Handles 1000, 1016, 1032 set step 16 and take 0, 1, 2; a repeat or a smaller second
        // handle breaks the run.
        if (used_ == 0 || (handle > last_ && handle - last_ == step_)) {
            last_ = handle;
            ++used_;
            return;
        }
        leaveSequence();
    }
    insert(handle, static_cast<uint32_t>(used_ + 1));
}

void PointNumbering::insert(uint64_t handle, uint32_t number) {
    if (slots_.empty() || (used_ + 1) * 2 > slots_.size())
        grow();
    Slot& s = slots_[slot(handle)];
    if (s.number != 0)
        return;
    s = Slot{handle, number};
    ++used_;
}

void PointNumbering::leaveSequence() {
    sequence_ = false;
    const size_t count = used_;
    used_ = 0;
    for (size_t k = 0; k < count; ++k)
        insert(first_ + k * step_, static_cast<uint32_t>(k + 1));
}

int64_t PointNumbering::find(uint64_t handle) const {
    if (sequence_) {
        if (used_ == 0 || handle < first_)
            return -1;
        const uint64_t offset = handle - first_;
        if (offset == 0)
            return 0;
        if (step_ == 0 || (offset & ((uint64_t{1} << shift_) - 1)) != 0)
            return -1;
        // offset >> shift_ is a multiple of the odd part exactly when this
        // product is no larger than the largest quotient; it is then the quotient.
        const uint64_t quotient = (offset >> shift_) * inverse_;
        // Step 24 is 3 * 2^3: offset 48 gives 6 * inverse = 2, while offset 56 gives 7 * inverse,
        // which is above largest_.
        if (quotient > largest_ || quotient >= used_)
            return -1;
        return static_cast<int64_t>(quotient);
    }
    if (slots_.empty())
        return -1;
    const Slot& s = slots_[slot(handle)];
    return s.number == 0 ? -1 : static_cast<int64_t>(s.number) - 1;
}

void PointNumbering::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    size_t capacity = 16;
    const size_t wanted = old.size() > reserved_ ? old.size() : reserved_;
    // Capacity stays a power of two for slot's mask: reserving 1000 gives 2048.
    while (capacity < wanted * 2)
        capacity *= 2;
    slots_.assign(capacity, Slot{0, 0});
    for (const Slot& s : old)
        if (s.number != 0)
            slots_[slot(s.handle)] = s;
}
