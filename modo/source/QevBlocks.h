// The parts of the ".qev" layout that the loader and saver use. The module
// links nothing of the common library, so it carries its own copy of the
// layout: the header, the block header and the tags it reads or writes.
#pragma once

#include <cstdint>

constexpr int64_t kQevHeaderSize = 32;
constexpr int64_t kQevBlockHeaderSize = 16;

// The header the saver writes: 31 characters and their NUL.
constexpr char kQevSaverHeader[] = "Qevb 1.0 Ardune Qev Binary modo";
static_assert(sizeof kQevSaverHeader == kQevHeaderSize, "the header fills 32 bytes");

struct QevBlockHeader {
    int32_t tag;
    int32_t size; // the whole block, these 16 bytes included
    int32_t count;
    float extra;
};
static_assert(sizeof(QevBlockHeader) == kQevBlockHeaderSize, "16 bytes as in the file");

enum : int32_t {
    BLOCK_END = 0,
    BLOCK_OBJECT_NAME = 1,
    BLOCK_NAME_2 = 2,
    BLOCK_VERTICES = 10001,
    BLOCK_FACES = 20001,
    BLOCK_UVS = 25001,
    BLOCK_TEXTURE_MAP = 45001,
    BLOCK_NORMAL_MAP = 50001,
    BLOCK_DISPLACEMENT_MAP = 55001,
};
