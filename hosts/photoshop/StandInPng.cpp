#include "StandInPng.h"

namespace {

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    appendBigEndian(png, pngCrc32(typed));
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The image rows, each with filter byte 0, in a zlib stream of one stored
// block: small enough that no compression is worth having.
std::string imageData() {
    const std::string rows =
        std::string("\0\xC8\x50\x28\x30\x90\xD0", 7) + std::string("\0\xE8\xC0\x40\x20\x60\x30", 7);
    std::string zlib("\x78\x01", 2);
    zlib += '\x01'; // the last block, stored
    const uint16_t length = static_cast<uint16_t>(rows.size());
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib += rows;
    appendBigEndian(zlib, adler32(rows));
    return zlib;
}

} // namespace

uint32_t pngCrc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string paintedPng() {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    appendBigEndian(header, 2); // width
    appendBigEndian(header, 2); // height
    header +=
        std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, no filter set, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", imageData());
    appendChunk(png, "IEND", std::string());
    return png;
}
