// The colour texture that a binary mesh file names: the payload of its last
// texture block, up to the first NUL. The walk trusts nothing in the file:
// it stops at the end block, at a block header that is not whole, at a block
// whose size is below 16 or runs past the end of the file; it only ever
// reads forward, and holds at most the path and one read chunk in memory.
#pragma once

#include "TextString.h"
#include "io/QevFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qevtexture {
constexpr size_t kChunkBytes = 4096;

// The payload's text, read chunk by chunk until its first NUL.
template <typename ReadAt>
bool readPayloadText(ReadAt& readAt, int64_t offset, int64_t bytes, std::string& text) {
    text.clear();
    char chunk[kChunkBytes];
    while (bytes > 0) {
        const size_t n =
            bytes < static_cast<int64_t>(kChunkBytes) ? static_cast<size_t>(bytes) : kChunkBytes;
        if (!readAt(offset, chunk, n))
            return false;
        const void* nul = memchr(chunk, '\0', n);
        if (nul) {
            text.append(chunk, static_cast<size_t>(static_cast<const char*>(nul) - chunk));
            return true;
        }
        text.append(chunk, n);
        offset += static_cast<int64_t>(n);
        bytes -= static_cast<int64_t>(n);
    }
    return true;
}
} // namespace qevtexture

// Walks the blocks of a file of fileSize bytes, read through
// readAt(offset, bytes, count) -> bool at offsets that never decrease.
// False when the bytes are not a mesh file (short header, magic other than
// "Qevb"); otherwise true with path holding the last texture path found
// (empty when there is none).
template <typename ReadAt>
bool findQevTexturePath(ReadAt&& readAt, int64_t fileSize, std::string& path) {
    using namespace qevtexture;
    path.clear();
    unsigned char header[kQevHeaderBytes];
    if (fileSize < kQevHeaderBytes || !readAt(0, header, sizeof header) ||
        memcmp(header, "Qevb", 4) != 0)
        return false;
    int64_t offset = kQevHeaderBytes;
    std::string text;
    while (fileSize - offset >= kQevBlockHeaderBytes) {
        unsigned char block[kQevBlockHeaderBytes];
        if (!readAt(offset, block, sizeof block))
            break;
        const int32_t tag = int32At(block);
        const int64_t size = int32At(block + 4);
        if (tag == BLOCK_END || size < kQevBlockHeaderBytes || size > fileSize - offset)
            break;
        if (tag == BLOCK_TEXTURE_MAP) {
            const int64_t payload = offset + kQevBlockHeaderBytes;
            if (!readPayloadText(readAt, payload, size - kQevBlockHeaderBytes, text))
                break;
            // A later texture block replaces an earlier one.
            path.swap(text);
        }
        offset += size;
    }
    return true;
}

// The texture path named by the mesh file at path. False when the file
// cannot be opened or is not a mesh file; true otherwise, texture empty
// when the file names none.
bool readQevTexturePath(const TextString& meshPath, TextString& texture);
