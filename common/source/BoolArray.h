// MVBoolArray: a growable array of bits built for fast scans. Searches and
// counts go a byte at a time through 256-entry tables; a guard byte of value
// 1 before and after the storage stops every scan without a bounds test.
//
// Bit i lives in byte i / 8 under the mask 1 << (i % 8). The bits between
// the count and the capacity (the slack) hold no defined value: every count,
// comparison and search masks them away. An array without storage points at
// one shared static byte, which nothing ever writes.
#pragma once

#include "MVArray.h"

#include <cstdint>

extern const uint8_t lowestClearBitTable[256];
extern const uint8_t lowestSetBitTable[256];
extern const uint8_t highestClearBitTable[256];
extern const uint8_t highestSetBitTable[256];
extern const uint8_t setBitCountTable[256];

class MVBoolArray {
  public:
    MVBoolArray();
    MVBoolArray(int n, bool value);
    MVBoolArray(const MVBoolArray& other);
    MVBoolArray& operator=(const MVBoolArray& other);
    ~MVBoolArray();

    void free();
    // Takes other's bits; the slack takes fill.
    void copyFrom(const MVBoolArray& other, bool fill);
    // n bits all equal to value (slack included); old contents dropped.
    void assign(int n, bool value);
    // Fresh storage of exactly (n + 7) / 8 bytes, every bit equal to value.
    void reset(int n, bool value);
    // Keeps the first min(old, n) bits; new bits take value.
    void resize(int n, bool value);
    void swap(MVBoolArray& other) noexcept;
    void setFromBytes(int n, const uint8_t* bytes);

    int size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    int byteCount() const { return count_ / 8 + 1; }

    // Single bits. An index outside 0..size-1 changes nothing and tests false.
    void set(int i);
    void unset(int i);
    void toggle(int i);
    void setValue(int i, bool value);
    bool test(int i) const;
    uint8_t testMask(int i) const;
    bool get(int i) const { return test(i); }
    // Grow to i + 1 bits (new bits clear) when needed, then as above.
    void setGrow(int i);
    void unsetGrow(int i);
    void toggleGrow(int i);
    // For 0 <= i < size only: bits i.. move up one and bit i takes value.
    void insertBit(int i, bool value);
    // For 0 <= i < size only: bits i + 1.. move down one; storage kept.
    void removeBit(int i);

    // Grows (new bits clear) to start + n when shorter; n below 1 counts as 1.
    void setRange(int start, int n);
    void clearRange(int start, int n);
    // Grows to the largest index + 1 when needed; negative indices skipped.
    void setIndices(const MVArray<int32_t>& list);
    void setIndices(int length, const int32_t* list);
    void clearIndices(const MVArray<int32_t>& list);
    void clearIndices(int length, const int32_t* list);
    // The whole byte holding each listed index (0 <= index < size).
    void setByteGroups(const MVArray<int32_t>& list);
    void clearByteGroups(const MVArray<int32_t>& list);
    // size -1: setIndices. Otherwise size clear bits, then each index set;
    // an index outside 0..size-1 is reported and never written.
    void setFromIndices(int length, const int32_t* indices, int size);

    void setAll();
    void clearAll();
    void invert();
    void invertStorage();
    void orWith(const MVBoolArray& other);
    void xorWith(const MVBoolArray& other);
    void andWith(const MVBoolArray& other);
    void andNotWith(const MVBoolArray& other);
    bool intersects(const MVBoolArray& other) const;
    bool equals(const MVBoolArray& other) const;
    bool contains(const MVBoolArray& other) const;

    int countSet() const { return countSet(0, count_); }
    int countClear() const { return count_ - countSet(); }
    // Over the bits a..b-1 (clamped to the array); 0 when a >= b.
    int countSet(int a, int b) const;
    int countClear(int a, int b) const;

    int findNext(bool value, int from) const;
    int findFirst(bool value) const { return findNext(value, 0); }
    int findPrev(bool value, int from) const;
    int findLast(bool value) const { return findPrev(value, count_ - 1); }
    bool getSetIndices(MVArray<int32_t>& out) const;
    bool getClearIndices(MVArray<int32_t>& out) const;

  private:
    bool ownsStorage() const { return data_ < end_; }
    int64_t capacity() const { return 8 * static_cast<int64_t>(end_ - data_); }
    // Replaces the storage by a fresh one of nBytes data bytes (contents
    // undefined); the old one is released.
    void allocate(int64_t nBytes);
    // Keeps the bits [0, count) and grows the storage to hold n bits.
    void growKeeping(int n);
    // Applies op to this and other over the bits [0, n) in place.
    template <class Op> void combine(const MVBoolArray& other, int n, Op op);
    // Over the shorter count this op other; above it the longer one's bits.
    template <class Op> void combineGrowing(const MVBoolArray& other, Op op);
    void fillRange(int start, int n, bool value);
    void getIndices(bool value, MVArray<int32_t>& out) const;

    uint8_t* data_;
    uint8_t* end_;
    int count_ = 0;
};

// Word functions over 8, 16 and 32 bits: a bit index, or the width when no
// bit qualifies.
int countSetBits(uint8_t w);
int countSetBits(uint16_t w);
int countSetBits(uint32_t w);
int countClearBits(uint8_t w);
int countClearBits(uint16_t w);
int countClearBits(uint32_t w);
int lowestSetBit(uint8_t w);
int lowestSetBit(uint16_t w);
int lowestSetBit(uint32_t w);
int lowestClearBit(uint8_t w);
int lowestClearBit(uint16_t w);
int lowestClearBit(uint32_t w);
int highestSetBit(uint8_t w);
int highestSetBit(uint16_t w);
int highestSetBit(uint32_t w);
int highestClearBit(uint8_t w);
int highestClearBit(uint16_t w);
int highestClearBit(uint32_t w);
bool isLittleEndian();
