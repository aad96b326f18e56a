/*
 * Serializes test mesh files: a 32-byte header of the first four magic bytes and 28 zeros, then
 * blocks, each a header of tag, size and count as 32-bit integers plus a zero float, followed by
 * the payload. block() pads the payload to a multiple of four and fills in the size itself, while
 * rawBlock() writes every field exactly as given.
 */
#include "QevFileBuilder.h"

#include <cstring>

namespace {

template <typename T> std::string littleEndian(std::initializer_list<T> values) {
    std::string out;
    for (T v : values) {
        char raw[sizeof(T)];
        memcpy(raw, &v, sizeof raw);
        out.append(raw, sizeof raw);
    }
    return out;
}

} // namespace

std::string int32Bytes(std::initializer_list<int32_t> values) {
    return littleEndian(values);
}
std::string floatBytes(std::initializer_list<float> values) {
    return littleEndian(values);
}

QevFileBuilder::QevFileBuilder(const char* magic) : bytes_(magic, 4) {
    bytes_.append(28, '\0');
}

QevFileBuilder& QevFileBuilder::block(int32_t tag, int32_t count, const std::string& payload) {
    // The size counts the 16-byte header and rounds up to four: a 10-byte payload gives (16 + 10 +
    // 3) / 4 * 4 = 28, so two zero bytes follow it.
    const int32_t size = int32_t((16 + payload.size() + 3) / 4 * 4);
    return rawBlock(tag, size, count, payload + std::string(size - 16 - payload.size(), '\0'));
}

QevFileBuilder& QevFileBuilder::rawBlock(int32_t tag, int32_t size, int32_t count,
                                         const std::string& payload) {
    bytes_ += int32Bytes({tag, size, count}) + floatBytes({0.0f}) + payload;
    return *this;
}

QevFileBuilder& QevFileBuilder::end() {
    return rawBlock(qevfile::END, 0, 0, "");
}

QevFileBuilder& QevFileBuilder::bytes(const std::string& raw) {
    bytes_ += raw;
    return *this;
}
