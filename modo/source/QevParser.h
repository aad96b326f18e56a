// The loader's reader part: the binary reader of the module's streams,
// with the vector-array reads the ".qev" blocks are made of.
#pragma once

#include "lxio.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// An array read from a file: its elements are not initialised before the
// read fills them, so a huge block touches its memory once.
template <typename T> class QevArray {
  public:
    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    void resizeForOverwrite(size_t size) {
        items_.reset(new T[size]);
        size_ = size;
    }
    void clear() {
        items_.reset();
        size_ = 0;
    }

  private:
    std::unique_ptr<T[]> items_;
    size_t size_ = 0;
};

class CVectorParser : public CLxBinaryParser {
  public:
    // Replaces values with count groups of width 4-byte values read in one
    // go; false unless all were read.
    template <typename T> bool ReadVector(QevArray<T>& values, int64_t count, int width) {
        static_assert(sizeof(T) == 4, "4-byte values");
        values.resizeForOverwrite(static_cast<size_t>(count) * static_cast<size_t>(width));
        return ReadAll(values.data(), values.size() * 4);
    }
};

class CQevParser : public CVectorParser {};
