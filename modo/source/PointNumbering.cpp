#include "PointNumbering.h"

#include <stdexcept>

namespace {
uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

void PointNumbering::reset(size_t count) {
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    handles_.assign(capacity, 0);
    numbers_.assign(capacity, 0);
    used_ = 0;
}

size_t PointNumbering::slot(uint64_t handle) const {
    const size_t mask = handles_.size() - 1;
    size_t i = static_cast<size_t>(mix(handle)) & mask;
    while (numbers_[i] != 0 && handles_[i] != handle)
        i = (i + 1) & mask;
    return i;
}

void PointNumbering::add(uint64_t handle) {
    if (handles_.empty() || (used_ + 1) * 2 > handles_.size())
        grow();
    const size_t i = slot(handle);
    if (numbers_[i] != 0)
        return;
    if (used_ >= UINT32_MAX - 1)
        throw std::length_error("too many points");
    handles_[i] = handle;
    numbers_[i] = static_cast<uint32_t>(++used_);
}

int64_t PointNumbering::find(uint64_t handle) const {
    if (handles_.empty())
        return -1;
    const size_t i = slot(handle);
    return numbers_[i] == 0 ? -1 : static_cast<int64_t>(numbers_[i]) - 1;
}

void PointNumbering::grow() {
    std::vector<uint64_t> handles;
    std::vector<uint32_t> numbers;
    handles.swap(handles_);
    numbers.swap(numbers_);
    const size_t used = used_;
    reset(used + 1 > handles.size() ? used + 1 : handles.size());
    for (size_t i = 0; i < handles.size(); ++i)
        if (numbers[i] != 0) {
            const size_t j = slot(handles[i]);
            handles_[j] = handles[i];
            numbers_[j] = numbers[i];
        }
    used_ = used;
}
