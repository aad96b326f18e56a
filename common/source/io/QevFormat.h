// The layout of the binary mesh file ".qev": the sizes of its header and
// block headers, the tags of its blocks, and its little-endian int32 fields.
#pragma once

#include <cstdint>

constexpr int64_t kQevHeaderBytes = 32;
constexpr int64_t kQevBlockHeaderBytes = 16;

enum QevBlockTag : int32_t {
    BLOCK_END = 0,
    BLOCK_OBJECT_NAME = 1,
    BLOCK_NAME_2 = 2,
    BLOCK_VERTICES = 10001,
    BLOCK_FACES = 20001,
    BLOCK_FACES_B = 20002,
    BLOCK_TRIANGLES = 20003,
    BLOCK_UVS = 25001,
    BLOCK_UVS_B = 25002,
    BLOCK_POLYGROUPS = 40001,
    BLOCK_TEXTURE_MAP = 45001,
    BLOCK_NORMAL_MAP = 50001,
    BLOCK_DISPLACEMENT_MAP = 55001,
};

// An int32 field of the file as it lies at p (little-endian).
inline int32_t int32At(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}
