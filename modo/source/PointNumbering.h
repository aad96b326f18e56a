// Numbers Modo's point handles 0, 1, 2, ... in the order they are met: an
// open-addressing table sized once for the mesh's point count, so a mesh
// of tens of millions of points is numbered without per-point allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PointNumbering {
  public:
    // Empties the table and sizes it for count points.
    void reset(size_t count);
    // Gives the handle the next number; a handle met again keeps its first.
    void add(uint64_t handle);
    // The handle's number, -1 when it has none.
    int64_t find(uint64_t handle) const;
    size_t size() const { return used_; }

  private:
    size_t slot(uint64_t handle) const;
    void grow();

    std::vector<uint64_t> handles_;
    std::vector<uint32_t> numbers_; // number + 1; 0 marks a free slot
    size_t used_ = 0;
};
