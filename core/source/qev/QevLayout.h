// Where the data that a rewrite changes lies in a binary mesh file: the last
// usable vertex, face and UV block, found by walking the block headers.
#pragma once

#include "io/QevFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The elements of one block: count elements of elementBytes from start.
struct QevRegion {
    int64_t start = -1; // file offset of the first element; -1 when absent
    int64_t count = 0;
    int64_t elementBytes = 0;
    int32_t tag = 0;

    bool present() const { return start >= 0; }
    int64_t end() const { return start + count * elementBytes; }
};

struct QevLayout {
    QevRegion vertices;
    QevRegion faces; // BLOCK_FACES, BLOCK_FACES_B or BLOCK_TRIANGLES
    QevRegion uvs;   // BLOCK_UVS or BLOCK_UVS_B, four (u, v) pairs per face
};

// Bytes of one element of a block the rewrite uses; 0 for any other tag.
int64_t qevElementBytes(int32_t tag);

// Walks the blocks of a file of fileSize bytes from the end of its header.
// The walk stops at an end block, at a header that does not lie whole in the
// file and at a size below 16; a block whose elements would reach past its
// own end or past the file is not used. Headers are read through window
// (at least 16 bytes). False only when a read fails.
bool findQevLayout(FILE* file, int64_t fileSize, unsigned char* window, size_t windowBytes,
                   QevLayout& layout);
