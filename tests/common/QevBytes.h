// Builds ".qev" files byte by byte for fixtures, little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// raw copies each value's bytes as they lie in memory, so the little-endian layout holds on a
// little-endian host. Every append returns *this, so the calls chain.
struct QevBytes {
    std::string bytes;

    QevBytes& i32(int32_t v) { return raw(&v, 4); }
    QevBytes& f32(float v) { return raw(&v, 4); }
    QevBytes& u16(uint16_t v) { return raw(&v, 2); }
    QevBytes& text(const std::string& s) {
        bytes += s;
        return *this;
    }
    QevBytes& zeros(size_t n) {
        bytes.append(n, '\0');
        return *this;
    }
    QevBytes& raw(const void* p, size_t n) {
        bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    // "Qevb" and 28 zero bytes, as the common writer makes it.
    QevBytes& header() { return text("Qevb").zeros(28); }
    // 16 bytes of tag, size, count and a float; the size counts these 16 bytes as well as the
    // payload.
    QevBytes& blockHeader(int32_t tag, int32_t size, int32_t count, float extra = 0.0f) {
        return i32(tag).i32(size).i32(count).f32(extra);
    }
    // An all-zero block header, which the common writer puts last.
    QevBytes& endBlock() { return zeros(16); }
    // count is the number of xyz triples, so nine floats give size 52 and count 3.
    QevBytes& vertices(std::initializer_list<float> xyz) {
        blockHeader(10001, 16 + 4 * static_cast<int32_t>(xyz.size()),
                    static_cast<int32_t>(xyz.size() / 3));
        for (float f : xyz)
            f32(f);
        return *this;
    }
    // count is slots / 4, so eight slots give size 48 and count 2.
    QevBytes& faces(std::initializer_list<int32_t> slots) {
        blockHeader(20001, 16 + 4 * static_cast<int32_t>(slots.size()),
                    static_cast<int32_t>(slots.size() / 4));
        for (int32_t s : slots)
            i32(s);
        return *this;
    }
    size_t size() const { return bytes.size(); }
};
