// The loader's reader part: the binary reader of the module's streams,
// with the vector-array reads the ".qev" blocks are made of.
#pragma once

#include "lxio.h"

#include <cstdint>
#include <vector>

class CVectorParser : public CLxBinaryParser {
  public:
    // Replaces values with count groups of width 4-byte values read in one
    // go; false unless all were read.
    template <typename T> bool ReadVector(std::vector<T>& values, int64_t count, int width) {
        static_assert(sizeof(T) == 4, "4-byte values");
        values.assign(static_cast<size_t>(count) * static_cast<size_t>(width), T());
        return ReadAll(values.data(), values.size() * 4);
    }
};

class CQevParser : public CVectorParser {};
