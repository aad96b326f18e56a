// Numbers Modo's point handles 0, 1, 2, ... in the order they are met: an
// open-addressing table sized once for the mesh's point count, so a mesh
// of tens of millions of points is numbered without per-point allocation.
// A slot holds the handle beside its number, so a look-up touches one
// cache line. While the handles met form one rising sequence of equal steps
// (as handles into one array of points do), a number is computed from its
// handle, by a multiplication rather than a division, and the table is
// filled only when the sequence breaks.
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
    struct Slot {
        uint64_t handle;
        uint32_t number; // number + 1; 0 marks a free slot
    };
    size_t slot(uint64_t handle) const;
    void grow();
    void insert(uint64_t handle, uint32_t number);
    // Moves the sequence's handles into the table.
    void leaveSequence();
    void setStep(uint64_t step);

    std::vector<Slot> slots_;
    size_t used_ = 0;
    size_t reserved_ = 0;
    bool sequence_ = true;
    uint64_t first_ = 0, step_ = 0, last_ = 0;
    // The step as odd * 2^shift: the inverse of odd modulo 2^64 and the
    // largest quotient by odd, for the exact division by the step.
    unsigned shift_ = 0;
    uint64_t inverse_ = 0, largest_ = 0;
};
