// MVArray: an int-indexed growable array, a thin wrapper over std::vector.
// Sizes and indices are int32 at its interface, so it never grows beyond
// INT32_MAX elements. Element access through at() is bounds-checked in every
// build; hot loops work on data()..dataEnd().
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mvarray_detail {

// Leaves elements of trivial types uninitialised when no value is given, so
// that an array about to be filled from a file is not zeroed first.
template <class T> struct DefaultInitAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = DefaultInitAllocator<U>; };
    DefaultInitAllocator() = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U)) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

[[noreturn]] inline void outOfRange() {
    throw std::out_of_range("MVArray index out of range");
}
[[noreturn]] inline void tooLong() {
    throw std::length_error("MVArray beyond INT32_MAX elements");
}

} // namespace mvarray_detail

template <class T> class MVArray {
  public:
    MVArray() = default;
    MVArray(int n, const T& value) { resize(n, value); }

    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    T& at(int i) {
        if (i < 0 || i >= size())
            mvarray_detail::outOfRange();
        return items_[static_cast<size_t>(i)];
    }
    const T& at(int i) const {
        if (i < 0 || i >= size())
            mvarray_detail::outOfRange();
        return items_[static_cast<size_t>(i)];
    }

    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    T* dataEnd() { return items_.data() + items_.size(); }
    const T* dataEnd() const { return items_.data() + items_.size(); }

    void resize(int n, const T& value) { items_.resize(checked(n), value); }
    void assign(int n, const T& value) { items_.assign(checked(n), value); }
    // New elements of trivial types are left unset: the caller writes every
    // one of them before reading it (file reads, index maps).
    void resizeForOverwrite(int n) { items_.resize(checked(n)); }
    void clear() { items_.clear(); }
    void freeMemory() { Items().swap(items_); }
    void swap(MVArray& other) noexcept { items_.swap(other.items_); }
    void reserve(int n) { items_.reserve(checked(n)); }

    void add(const T& value) {
        if (items_.size() >= static_cast<size_t>(INT32_MAX))
            mvarray_detail::tooLong();
        items_.push_back(value);
    }
    T& last() { return at(size() - 1); }
    const T& last() const { return at(size() - 1); }
    void removeLast() {
        if (!items_.empty())
            items_.pop_back();
    }
    void reverse() {
        for (size_t i = 0, j = items_.size(); i + 1 < j; ++i, --j)
            std::swap(items_[i], items_[j - 1]);
    }
    void appendRange(const T* first, const T* last) {
        if (last <= first)
            return;
        if (items_.size() + static_cast<size_t>(last - first) > static_cast<size_t>(INT32_MAX))
            mvarray_detail::tooLong();
        items_.insert(items_.end(), first, last);
    }

  private:
    using Items = std::vector<T, mvarray_detail::DefaultInitAllocator<T>>;
    static size_t checked(int n) { return n > 0 ? static_cast<size_t>(n) : 0; }
    Items items_;
};
