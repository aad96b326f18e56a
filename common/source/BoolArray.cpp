/*
 * Stores a growable array of bits, eight to a byte, with byte tables and word functions for
 * finding and counting bits. Each owned block has a guard byte holding 1 just before data_ and
 * another at end_. An array without storage points at a shared byte holding 1. So findNext and
 * findPrev scan whole bytes without bounds checks and stop on a guard. Bits past count_ inside the
 * storage are not always clear, so code that reads or combines bytes masks with maskBelow, and
 * searches drop candidates at or beyond count_.
 */
#include "BoolArray.h"

#include "AssertDialog.h"

#include <array>
#include <cstring>

namespace {

// Builds a 256-entry table at compile time by calling entry on every byte value.
template <class F> constexpr std::array<uint8_t, 256> makeTable(F entry) {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = entry(b);
    return table;
}

// Index of the lowest set bit, with 8 for a zero byte; for example 0x18 gives 3.
constexpr auto lowestSet = makeTable([](int b) -> uint8_t {
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            return static_cast<uint8_t>(i);
    return 8;
});
// Index of the highest set bit, also 8 for zero, so callers can test entry < 8 for a match.
constexpr auto highestSet = makeTable([](int b) -> uint8_t {
    for (int i = 7; i >= 0; --i)
        if (b & (1 << i))
            return static_cast<uint8_t>(i);
    return 8;
});
constexpr auto bitCount = makeTable([](int b) -> uint8_t {
    uint8_t n = 0;
    for (int i = 0; i < 8; ++i)
        n = static_cast<uint8_t>(n + ((b >> i) & 1));
    return n;
});

// What an array without storage points at. Never written.
uint8_t sharedEmptyByte = 1;

// Bytes needed for the bits, rounded up: 9 bits give 2.
int64_t bytesFor(int64_t bits) {
    return (bits + 7) / 8;
}

// The bits of byte b that lie below the count.
uint8_t maskBelow(int count, int64_t b) {
    // Example: count 10 gives 0xFF for byte 0, 0x03 for byte 1 and 0 for byte 2.
    const int64_t bits = count - 8 * b;
    return bits >= 8 ? 0xFF : bits <= 0 ? 0 : static_cast<uint8_t>((1u << bits) - 1u);
}

} // namespace

// Plain arrays for callers, made from the constexpr tables at compile time.
const uint8_t lowestSetBitTable[256] = {
#define E(b) lowestSet[b]
#define ROW(r)                                                                                     \
    E(r + 0), E(r + 1), E(r + 2), E(r + 3), E(r + 4), E(r + 5), E(r + 6), E(r + 7), E(r + 8),      \
        E(r + 9), E(r + 10), E(r + 11), E(r + 12), E(r + 13), E(r + 14), E(r + 15)
#define ALL                                                                                        \
    ROW(0x00), ROW(0x10), ROW(0x20), ROW(0x30), ROW(0x40), ROW(0x50), ROW(0x60), ROW(0x70),        \
        ROW(0x80), ROW(0x90), ROW(0xA0), ROW(0xB0), ROW(0xC0), ROW(0xD0), ROW(0xE0), ROW(0xF0)
    ALL
#undef E
};
// Indexing with 255 - b reads the table of the complement, so the lowest clear bit of 0x07 is the
// lowest set bit of 0xF8, which is 3.
const uint8_t lowestClearBitTable[256] = {
#define E(b) lowestSet[255 - (b)]
    ALL
#undef E
};
const uint8_t highestSetBitTable[256] = {
#define E(b) highestSet[b]
    ALL
#undef E
};
const uint8_t highestClearBitTable[256] = {
#define E(b) highestSet[255 - (b)]
    ALL
#undef E
};
const uint8_t setBitCountTable[256] = {
#define E(b) bitCount[b]
    ALL
#undef E
};
#undef ALL
#undef ROW

// --- storage -------------------------------------------------------------

MVBoolArray::MVBoolArray() : data_(&sharedEmptyByte), end_(&sharedEmptyByte) {}

// Starts from the shared empty state, so assign finds no owned storage to free.
MVBoolArray::MVBoolArray(int n, bool value) : MVBoolArray() {
    assign(n, value);
}

MVBoolArray::MVBoolArray(const MVBoolArray& other) : MVBoolArray() {
    copyFrom(other, false);
}

MVBoolArray& MVBoolArray::operator=(const MVBoolArray& other) {
    copyFrom(other, false);
    return *this;
}

MVBoolArray::~MVBoolArray() {
    free();
}

// The block starts at the front guard, one byte before data_, so that is the pointer handed back
// to delete[].
void MVBoolArray::free() {
    if (ownsStorage())
        delete[](data_ - 1);
    data_ = end_ = &sharedEmptyByte;
    count_ = 0;
}

void MVBoolArray::allocate(int64_t nBytes) {
    // Two bytes more than the data, for the guards; the old bits are not copied, so callers
    // overwrite the data after this.
    uint8_t* block = new uint8_t[static_cast<size_t>(nBytes) + 2];
    block[0] = 1;
    block[nBytes + 1] = 1;
    if (ownsStorage())
        delete[](data_ - 1);
    data_ = block + 1;
    end_ = data_ + nBytes;
}

// Unlike allocate, keeps the old bytes; the bytes past them stay uninitialised until resize fills
// them.
void MVBoolArray::growKeeping(int n) {
    const int64_t oldBytes = bytesFor(count_);
    const int64_t newBytes = bytesFor(n);
    uint8_t* block = new uint8_t[static_cast<size_t>(newBytes) + 2];
    block[0] = 1;
    block[newBytes + 1] = 1;
    if (oldBytes > 0)
        memcpy(block + 1, data_, static_cast<size_t>(oldBytes));
    if (ownsStorage())
        delete[](data_ - 1);
    data_ = block + 1;
    end_ = data_ + newBytes;
}

void MVBoolArray::copyFrom(const MVBoolArray& other, bool fill) {
    if (this != &other) {
        if (capacity() < other.count_)
            allocate(bytesFor(other.count_));
        count_ = other.count_;
        const int64_t bytes = bytesFor(count_);
        if (bytes > 0)
            memcpy(data_, other.data_, static_cast<size_t>(bytes));
    }
    // Even on self-assignment the tail of the storage is normalised: bits of the last used byte at
    // or above count_, and all later bytes, get fill. Example count_ 10: byte 1 keeps bits 0 and
    // 1, and the rest of it and every later byte take fill.
    if (!ownsStorage())
        return;
    const int64_t last = count_ / 8;
    if (last < end_ - data_) {
        const uint8_t keep = maskBelow(count_, last);
        data_[last] = static_cast<uint8_t>((data_[last] & keep) | (fill ? ~keep : 0));
        memset(data_ + last + 1, fill ? 0xFF : 0, static_cast<size_t>(end_ - data_ - last - 1));
    }
}

void MVBoolArray::assign(int n, bool value) {
    if (n < 0)
        n = 0;
    if (capacity() < n)
        allocate(bytesFor(n));
    count_ = n;
    // Fills every storage byte, past count_ too, so the tail holds value rather than zero.
    if (ownsStorage())
        memset(data_, value ? 0xFF : 0, static_cast<size_t>(end_ - data_));
}

// Freeing first drops the old bits, so resize starts from an empty array and every bit takes
// value.
void MVBoolArray::reset(int n, bool value) {
    free();
    resize(n, value);
}

void MVBoolArray::resize(int n, bool value) {
    if (n < 0)
        n = 0;
    // Without storage of its own and with no growth needed, nothing is written and count_ stays.
    if (n > capacity())
        growKeeping(n);
    else if (!ownsStorage())
        return;
    // Shrinking only lowers count_ and leaves the dropped bits in storage.
    if (n > count_) {
        // New bits take value: the rest of the old last byte, then whole bytes.
        const int64_t first = count_ / 8;
        const uint8_t keep = maskBelow(count_, first);
        data_[first] = static_cast<uint8_t>((data_[first] & keep) | (value ? ~keep : 0));
        memset(data_ + first + 1, value ? 0xFF : 0, static_cast<size_t>(end_ - data_ - first - 1));
    }
    count_ = n;
}

// Exchanging the pointers moves the blocks, the shared empty byte included, without copying bits.
void MVBoolArray::swap(MVBoolArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(end_, other.end_);
    std::swap(count_, other.count_);
}

void MVBoolArray::setFromBytes(int n, const uint8_t* bytes) {
    if (n < 0)
        n = 0;
    if (capacity() < n)
        allocate(bytesFor(n));
    count_ = n;
    // The last byte is copied whole, so its bits above n come from bytes unchanged.
    if (n > 0)
        memcpy(data_, bytes, static_cast<size_t>(bytesFor(n)));
}

// --- single bits -----------------------------------------------------------

void MVBoolArray::set(int i) {
    // Indices outside [0, count_) are ignored here, as in unset, toggle and testMask.
    if (i >= 0 && i < count_)
        data_[i >> 3] = static_cast<uint8_t>(data_[i >> 3] | (1u << (i & 7)));
}

void MVBoolArray::unset(int i) {
    if (i >= 0 && i < count_)
        data_[i >> 3] = static_cast<uint8_t>(data_[i >> 3] & ~(1u << (i & 7)));
}

void MVBoolArray::toggle(int i) {
    if (i >= 0 && i < count_)
        data_[i >> 3] = static_cast<uint8_t>(data_[i >> 3] ^ (1u << (i & 7)));
}

void MVBoolArray::setValue(int i, bool value) {
    value ? set(i) : unset(i);
}

bool MVBoolArray::test(int i) const {
    return testMask(i) != 0;
}

// Returns the bit in its place within the byte, not shifted to bit 0; for example bit 10 set gives
// 0x04.
uint8_t MVBoolArray::testMask(int i) const {
    if (i < 0 || i >= count_)
        return 0;
    return static_cast<uint8_t>(data_[i >> 3] & (1u << (i & 7)));
}

void MVBoolArray::setGrow(int i) {
    // Grows to i + 1 with the new bits clear. A negative i, or i equal to INT32_MAX, causes no
    // growth, and set then ignores it.
    if (i >= count_ && i < INT32_MAX)
        resize(i + 1, false);
    set(i);
}

void MVBoolArray::unsetGrow(int i) {
    if (i >= count_ && i < INT32_MAX)
        resize(i + 1, false);
    unset(i);
}

void MVBoolArray::toggleGrow(int i) {
    if (i >= count_ && i < INT32_MAX)
        resize(i + 1, false);
    toggle(i);
}

// Only an index inside the array is accepted, so this cannot append a bit at the end. Bits from i
// upward move up one place: higher bytes go first, each taking the top bit of the byte below, and
// then the first byte keeps its bits below i.
void MVBoolArray::insertBit(int i, bool value) {
    if (i < 0 || i >= count_ || count_ == INT32_MAX)
        return;
    resize(count_ + 1, false);
    const int64_t first = i / 8;
    for (int64_t b = (count_ - 1) / 8; b > first; --b)
        data_[b] = static_cast<uint8_t>((data_[b] << 1) | (data_[b - 1] >> 7));
    const uint8_t below = static_cast<uint8_t>((1u << (i & 7)) - 1u);
    const uint8_t byte = data_[first];
    data_[first] = static_cast<uint8_t>((byte & below) | ((byte & ~below) << 1));
    setValue(i, value);
}

// Bits above i move down one place: each byte takes the lowest bit of the next byte as its top
// bit, and the first byte keeps its bits below i.
void MVBoolArray::removeBit(int i) {
    if (i < 0 || i >= count_)
        return;
    const int64_t first = i / 8;
    const int64_t last = (count_ - 1) / 8;
    const uint8_t below = static_cast<uint8_t>((1u << (i & 7)) - 1u);
    const uint8_t byte = data_[first];
    uint8_t shifted = static_cast<uint8_t>((byte & below) | ((byte >> 1) & ~below));
    for (int64_t b = first; b < last; ++b) {
        data_[b] = static_cast<uint8_t>(shifted | ((data_[b + 1] & 1u) << 7));
        shifted = static_cast<uint8_t>(data_[b + 1] >> 1);
    }
    data_[last] = shifted;
    --count_;
}

// --- ranges and lists ------------------------------------------------------

void MVBoolArray::fillRange(int start, int n, bool value) {
    if (start < 0)
        return;
    // An n below 1 still fills one bit; for example fillRange(5, 0, true) sets bit 5.
    if (n < 1)
        n = 1;
    const int64_t stop = static_cast<int64_t>(start) + n;
    // A stop past INT32_MAX cannot be a count, so the call does nothing.
    if (stop > INT32_MAX)
        return;
    if (stop > count_)
        resize(static_cast<int>(stop), false);
    for (int i = start; i < stop; ++i)
        setValue(i, value);
}

void MVBoolArray::setRange(int start, int n) { fillRange(start, n, true); }

void MVBoolArray::clearRange(int start, int n) { fillRange(start, n, false); }

namespace {

// Grows once, to the largest index plus one, with clear bits; set and unset then skip negative
// entries.
void growForIndices(MVBoolArray& bits, int length, const int32_t* list) {
    int32_t largest = -1;
    for (int k = 0; k < length; ++k)
        if (list[k] > largest)
            largest = list[k];
    if (largest >= bits.size() && largest < INT32_MAX)
        bits.resize(largest + 1, false);
}

} // namespace

void MVBoolArray::setIndices(int length, const int32_t* list) {
    growForIndices(*this, length, list);
    for (int k = 0; k < length; ++k)
        set(list[k]);
}

void MVBoolArray::setIndices(const MVArray<int32_t>& list) {
    setIndices(list.size(), list.data());
}

void MVBoolArray::clearIndices(int length, const int32_t* list) {
    growForIndices(*this, length, list);
    for (int k = 0; k < length; ++k)
        unset(list[k]);
}

void MVBoolArray::clearIndices(const MVArray<int32_t>& list) {
    clearIndices(list.size(), list.data());
}

// Each listed index sets every bit of its byte that lies below count_; with count_ 12, index 10
// sets bits 8 to 11.
void MVBoolArray::setByteGroups(const MVArray<int32_t>& list) {
    for (const int32_t* p = list.data(); p != list.dataEnd(); ++p)
        if (*p >= 0 && *p < count_)
            data_[*p >> 3] = static_cast<uint8_t>(data_[*p >> 3] | maskBelow(count_, *p >> 3));
}

void MVBoolArray::clearByteGroups(const MVArray<int32_t>& list) {
    for (const int32_t* p = list.data(); p != list.dataEnd(); ++p)
        if (*p >= 0 && *p < count_)
            data_[*p >> 3] = static_cast<uint8_t>(data_[*p >> 3] & ~maskBelow(count_, *p >> 3));
}

void MVBoolArray::setFromIndices(int length, const int32_t* indices, int size) {
    // A size of -1 adds the bits to the current array and grows it. Any other size starts a clear
    // array of that size and reports out-of-range indices instead of setting them.
    if (size == -1) {
        setIndices(length, indices);
        return;
    }
    assign(size, false);
    for (int k = 0; k < length; ++k) {
        const int32_t t = indices[k];
        // The reports keep the line numbers that artists' reports quote.
        if (t < 0)
            assertFailed("*t>=0", __FILE__, 1313);
        else if (t >= size)
            assertFailed("*t<size", __FILE__, 1314);
        else
            set(t);
    }
}

// --- whole arrays ----------------------------------------------------------

void MVBoolArray::setAll() {
    // Works on whole bytes, so bits of the last byte past count_ change too.
    if (count_ > 0)
        memset(data_, 0xFF, static_cast<size_t>(bytesFor(count_)));
}

void MVBoolArray::clearAll() {
    if (count_ > 0)
        memset(data_, 0, static_cast<size_t>(bytesFor(count_)));
}

// Flips only the bits below count_, whereas invertStorage flips every storage byte, the tail
// included.
void MVBoolArray::invert() {
    const int64_t bytes = bytesFor(count_);
    for (int64_t b = 0; b < bytes; ++b)
        data_[b] = static_cast<uint8_t>(data_[b] ^ maskBelow(count_, b));
}

void MVBoolArray::invertStorage() {
    if (count_ > 0)
        for (uint8_t* p = data_; p != end_; ++p)
            *p = static_cast<uint8_t>(~*p);
}

// Applies op byte by byte over the first n bits and leaves the bits at or above n unchanged.
template <class Op> void MVBoolArray::combine(const MVBoolArray& other, int n, Op op) {
    const int64_t bytes = bytesFor(n);
    for (int64_t b = 0; b < bytes; ++b) {
        const uint8_t m = maskBelow(n, b);
        const uint8_t result = op(data_[b], other.data_[b]);
        data_[b] = static_cast<uint8_t>((data_[b] & ~m) | (result & m));
    }
}

namespace {

// Copies the bits [from, to) of source into target.
void copyBits(uint8_t* target, const uint8_t* source, int from, int to) {
    // Mask example: from 5 to 12 gives 0xE0 in byte 0 and 0x0F in byte 1.
    for (int64_t b = from / 8; b < bytesFor(to); ++b) {
        const uint8_t m = static_cast<uint8_t>(maskBelow(to, b) & ~maskBelow(from, b));
        target[b] = static_cast<uint8_t>((target[b] & ~m) | (source[b] & m));
    }
}

} // namespace

template <class Op> void MVBoolArray::combineGrowing(const MVBoolArray& other, Op op) {
    if (other.count_ == 0)
        return;
    const int common = count_ < other.count_ ? count_ : other.count_;
    // Missing bits of the shorter array count as clear. So for or and xor, the other array's bits
    // past count_ are copied unchanged, and only the common part goes through op.
    if (other.count_ > count_) {
        if (capacity() < other.count_)
            growKeeping(other.count_);
        copyBits(data_, other.data_, count_, other.count_);
        count_ = other.count_;
    }
    combine(other, common, op);
}

void MVBoolArray::orWith(const MVBoolArray& other) {
    combineGrowing(other, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a | b); });
}

void MVBoolArray::xorWith(const MVBoolArray& other) {
    combineGrowing(other, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a ^ b); });
}

void MVBoolArray::andWith(const MVBoolArray& other) {
    if (count_ == 0)
        return;
    // An empty other empties this array.
    if (other.count_ == 0) {
        count_ = 0;
        data_[0] = 1;
        return;
    }
    // Cuts count_ to the shorter length, because the bits missing from other count as clear.
    if (other.count_ < count_)
        count_ = other.count_;
    combine(other, count_, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a & b); });
    // A stop byte right after the data, for scans; the end guard already is.
    const int64_t after = bytesFor(count_);
    if (after < end_ - data_)
        data_[after] = 1;
}

void MVBoolArray::andNotWith(const MVBoolArray& other) {
    // Bits beyond other's count are kept, as though other held clear bits there.
    const int common = count_ < other.count_ ? count_ : other.count_;
    combine(other, common, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a & ~b); });
}

bool MVBoolArray::intersects(const MVBoolArray& other) const {
    const int common = count_ < other.count_ ? count_ : other.count_;
    for (int64_t b = 0; b < bytesFor(common); ++b)
        if (data_[b] & other.data_[b] & maskBelow(common, b))
            return true;
    return false;
}

bool MVBoolArray::equals(const MVBoolArray& other) const {
    if (count_ != other.count_)
        return false;
    for (int64_t b = 0; b < bytesFor(count_); ++b)
        if ((data_[b] ^ other.data_[b]) & maskBelow(count_, b))
            return false;
    return true;
}

bool MVBoolArray::contains(const MVBoolArray& other) const {
    const int last = other.findLast(true);
    // When other has no set bit, it is contained.
    if (last < 0)
        return true;
    // A set bit of other at or beyond count_ cannot be matched; for example, other's last set bit
    // at 20 with count_ 15 gives false.
    if (count_ < last + 1)
        return false;
    for (int64_t b = 0; b < bytesFor(last + 1); ++b)
        if (other.data_[b] & ~data_[b] & maskBelow(last + 1, b))
            return false;
    return true;
}

// --- counts and searches ---------------------------------------------------

int MVBoolArray::countSet(int a, int b) const {
    // Counts in [a, b), clamped to the array. Example a 3, b 10: byte 0 is masked with 0xF8 and
    // byte 1 with 0x03.
    if (a < 0)
        a = 0;
    if (b > count_)
        b = count_;
    if (a >= b)
        return 0;
    const int firstByte = a / 8, lastByte = (b - 1) / 8;
    int n = 0;
    for (int k = firstByte; k <= lastByte; ++k) {
        const uint8_t m = static_cast<uint8_t>(maskBelow(b, k) & ~maskBelow(a, k));
        n += setBitCountTable[data_[k] & m];
    }
    return n;
}

int MVBoolArray::countClear(int a, int b) const {
    if (a < 0)
        a = 0;
    if (b > count_)
        b = count_;
    return a >= b ? 0 : (b - a) - countSet(a, b);
}

int MVBoolArray::findNext(bool value, int from) const {
    // Returns -1 when from is past the end or no matching bit lies below count_.
    if (from >= count_)
        return -1;
    if (from < 0)
        from = 0;
    const uint8_t* p = data_ + from / 8;
    // Bits below from in its byte are masked off; for from 11 the mask is 0xF8.
    const uint8_t low = static_cast<uint8_t>(0xFFu << (from & 7));
    // Clear bits are searched as set bits of the complement; the end guard
    // (1) stops both loops.
    uint8_t byte = value ? static_cast<uint8_t>(*p & low) : static_cast<uint8_t>(~*p & low);
    int64_t base = from & ~7;
    while (byte == 0) {
        ++p;
        base += 8;
        byte = value ? *p : static_cast<uint8_t>(~*p);
    }
    const int64_t candidate = base + lowestSetBitTable[byte];
    // A guard or tail bit can give a candidate at or past count_, which means none was found.
    return candidate < count_ ? static_cast<int>(candidate) : -1;
}

int MVBoolArray::findPrev(bool value, int from) const {
    if (from < 0 || count_ == 0)
        return -1;
    if (from >= count_)
        from = count_ - 1;
    const uint8_t* p = data_ + from / 8;
    // Keeps the bits up to and including from; for from 11 the mask is 0x0F.
    const uint8_t high = static_cast<uint8_t>(0xFFu >> (7 - (from & 7)));
    uint8_t byte = value ? static_cast<uint8_t>(*p & high) : static_cast<uint8_t>(~*p & high);
    int64_t base = from & ~7;
    // The front guard (1) stops both loops.
    while (byte == 0) {
        --p;
        base -= 8;
        byte = value ? *p : static_cast<uint8_t>(~*p);
    }
    // Reaching the front guard drops base below 0, which means none was found.
    return base >= 0 ? static_cast<int>(base + highestSetBitTable[byte]) : -1;
}

// Collects the indices in ascending order, with one findNext per match.
void MVBoolArray::getIndices(bool value, MVArray<int32_t>& out) const {
    out.clear();
    for (int i = findNext(value, 0); i >= 0; i = findNext(value, i + 1))
        out.add(i);
}

bool MVBoolArray::getSetIndices(MVArray<int32_t>& out) const {
    getIndices(true, out);
    return !out.isEmpty();
}

bool MVBoolArray::getClearIndices(MVArray<int32_t>& out) const {
    getIndices(false, out);
    return !out.isEmpty();
}

// --- word functions --------------------------------------------------------

namespace {

// Scans the bytes from the lowest; the table's 8 marks a byte with no match, and 8 * sizeof(W)
// means none in the whole word. For example, a uint16_t of 0x0100 gives 8, and a zero uint32_t
// gives 32.
template <class W> int lowestOf(W w, const uint8_t* table) {
    for (unsigned k = 0; k < sizeof(W); ++k) {
        const int entry = table[(w >> (8 * k)) & 0xFF];
        if (entry < 8)
            return static_cast<int>(8 * k) + entry;
    }
    return static_cast<int>(8 * sizeof(W));
}

// The same scan, from the highest byte down.
template <class W> int highestOf(W w, const uint8_t* table) {
    for (int k = static_cast<int>(sizeof(W)) - 1; k >= 0; --k) {
        const int entry = table[(w >> (8 * k)) & 0xFF];
        if (entry < 8)
            return 8 * k + entry;
    }
    return static_cast<int>(8 * sizeof(W));
}

template <class W> int countOf(W w) {
    int n = 0;
    for (unsigned k = 0; k < sizeof(W); ++k)
        n += setBitCountTable[(w >> (8 * k)) & 0xFF];
    return n;
}

} // namespace

int countSetBits(uint8_t w) {
    return countOf(w);
}
int countSetBits(uint16_t w) {
    return countOf(w);
}
int countSetBits(uint32_t w) {
    return countOf(w);
}
// Each clear count is the word's width minus its set count.
int countClearBits(uint8_t w) {
    return 8 - countOf(w);
}
int countClearBits(uint16_t w) {
    return 16 - countOf(w);
}
int countClearBits(uint32_t w) {
    return 32 - countOf(w);
}
int lowestSetBit(uint8_t w) {
    return lowestOf(w, lowestSetBitTable);
}
int lowestSetBit(uint16_t w) {
    return lowestOf(w, lowestSetBitTable);
}
int lowestSetBit(uint32_t w) {
    return lowestOf(w, lowestSetBitTable);
}
int lowestClearBit(uint8_t w) {
    return lowestOf(w, lowestClearBitTable);
}
int lowestClearBit(uint16_t w) {
    return lowestOf(w, lowestClearBitTable);
}
int lowestClearBit(uint32_t w) {
    return lowestOf(w, lowestClearBitTable);
}
int highestSetBit(uint8_t w) {
    return highestOf(w, highestSetBitTable);
}
int highestSetBit(uint16_t w) {
    return highestOf(w, highestSetBitTable);
}
int highestSetBit(uint32_t w) {
    return highestOf(w, highestSetBitTable);
}
int highestClearBit(uint8_t w) {
    return highestOf(w, highestClearBitTable);
}
int highestClearBit(uint16_t w) {
    return highestOf(w, highestClearBitTable);
}
int highestClearBit(uint32_t w) {
    return highestOf(w, highestClearBitTable);
}

// Reads the first byte in memory of the int 1, which holds 1 only when the low byte is stored
// first.
bool isLittleEndian() {
    const int32_t one = 1;
    uint8_t first;
    memcpy(&first, &one, 1);
    return first == 1;
}
