// A buffer as Ardune owns it: `size` usable bytes with guard bytes on both
// sides, so a test sees any write outside the size that was passed.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class GuardedBuffer {
public:
    static constexpr size_t kGuard = 16;
    static constexpr unsigned char kGuardByte = 0xA5;
    static constexpr unsigned char kFillByte = 0xCC;

    explicit GuardedBuffer(int size)
        : size_(size), bytes_(static_cast<size_t>(size) + 2 * kGuard, kFillByte) {
        memset(bytes_.data(), kGuardByte, kGuard);
        memset(bytes_.data() + kGuard + size, kGuardByte, kGuard);
    }
    // A buffer that starts out holding a text and its NUL.
    GuardedBuffer(int size, const std::string& text) : GuardedBuffer(size) {
        memcpy(data(), text.c_str(), std::min(text.size() + 1, static_cast<size_t>(size)));
    }

    char* data() { return reinterpret_cast<char*>(bytes_.data() + kGuard); }
    int size() const { return size_; }
    unsigned char at(int i) const { return bytes_[kGuard + static_cast<size_t>(i)]; }

    bool guardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i)
            if (bytes_[i] != kGuardByte || bytes_[kGuard + size_ + i] != kGuardByte)
                return false;
        return true;
    }
    // True while no byte of the usable part was written.
    bool untouched() const {
        for (int i = 0; i < size_; ++i)
            if (at(i) != kFillByte)
                return false;
        return true;
    }
    // A little-endian 32-bit number at a byte offset of the usable part, as
    // the library reads and writes Ardune's numbers.
    int32_t int32At(int offset) const {
        uint32_t bits = 0;
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | at(offset + i);
        return static_cast<int32_t>(bits);
    }
    float floatAt(int offset) const {
        const int32_t bits = int32At(offset);
        float value;
        memcpy(&value, &bits, sizeof value);
        return value;
    }
    void putInt32(int offset, int32_t value) {
        for (int i = 0; i < 4; ++i)
            data()[offset + i] =
                static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    void putFloat(int offset, float value) {
        int32_t bits;
        memcpy(&bits, &value, sizeof bits);
        putInt32(offset, bits);
    }

    // The text up to the first NUL inside the usable part (all of it if none).
    std::string text() const {
        const char* p = reinterpret_cast<const char*>(bytes_.data() + kGuard);
        return std::string(p, strnlen(p, static_cast<size_t>(size_)));
    }

private:
    int size_;
    std::vector<unsigned char> bytes_;
};
