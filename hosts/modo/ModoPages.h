// The element store of the test host's meshes: values in pages of a fixed
// number of elements. Adding a value never moves or copies what is held, so
// a mesh of tens of millions of elements is built one element at a time
// touching each page of memory once, as an application's own mesh store
// does, without a growing array's copies and spare capacity.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T> class ModoPages {
  public:
    static constexpr size_t kPageBits = 12;
    static constexpr size_t kPageSize = size_t(1) << kPageBits;

    ModoPages() = default;
    ModoPages(const ModoPages& other) { append(other); }
    ModoPages(ModoPages&& other) noexcept { swap(other); }
    ModoPages& operator=(const ModoPages& other) {
        if (this != &other) {
            clear();
            append(other);
        }
        return *this;
    }
    ModoPages& operator=(ModoPages&& other) noexcept {
        ModoPages taken(std::move(other));
        swap(taken);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return pages_[i >> kPageBits][i & (kPageSize - 1)]; }
    const T& operator[](size_t i) const { return pages_[i >> kPageBits][i & (kPageSize - 1)]; }

    void push_back(const T& value) {
        if (next_ == end_)
            addPage();
        *next_++ = value;
        ++size_;
    }
    // Adds count copies of the value.
    void append(size_t count, const T& value) {
        for (size_t i = 0; i < count; ++i)
            push_back(value);
    }
    void clear() {
        pages_.clear();
        size_ = 0;
        next_ = end_ = nullptr;
    }
    std::vector<T> toVector() const {
        std::vector<T> all;
        all.reserve(size_);
        for (size_t i = 0; i < size_; ++i)
            all.push_back((*this)[i]);
        return all;
    }

  private:
    void addPage() {
        pages_.emplace_back(new T[kPageSize]);
        next_ = pages_.back().get();
        end_ = next_ + kPageSize;
    }
    void append(const ModoPages& other) {
        for (size_t i = 0; i < other.size_; ++i)
            push_back(other[i]);
    }
    void swap(ModoPages& other) noexcept {
        pages_.swap(other.pages_);
        std::swap(size_, other.size_);
        std::swap(next_, other.next_);
        std::swap(end_, other.end_);
    }

    std::vector<std::unique_ptr<T[]>> pages_;
    size_t size_ = 0;
    T* next_ = nullptr; // where the next value goes in the last page
    T* end_ = nullptr;
};
