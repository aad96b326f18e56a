#include "QevLayout.h"

#include "FileWrappers.h"

#include <algorithm>
#include <cstring>

namespace {

// Serves 16-byte block headers from a window of the file, so that a file of
// many small blocks costs one read per window rather than one per block.
struct HeaderWindow {
    FILE* file;
    int64_t fileSize;
    unsigned char* bytes;
    size_t capacity;
    int64_t start = 0;
    int64_t length = 0;

    // offset + 16 <= fileSize is the caller's guarantee.
    const unsigned char* headerAt(int64_t offset) {
        if (offset < start || offset + kQevBlockHeaderBytes > start + length) {
            const int64_t wanted = std::min<int64_t>(int64_t(capacity), fileSize - offset);
            if (!readBytesAt(file, offset, bytes, size_t(wanted)))
                return nullptr;
            start = offset;
            length = wanted;
        }
        return bytes + (offset - start);
    }
};

QevRegion* regionFor(int32_t tag, QevLayout& layout) {
    switch (tag) {
    case BLOCK_VERTICES:
        return &layout.vertices;
    case BLOCK_FACES:
    case BLOCK_FACES_B:
    case BLOCK_TRIANGLES:
        return &layout.faces;
    case BLOCK_UVS:
    case BLOCK_UVS_B:
        return &layout.uvs;
    default:
        return nullptr;
    }
}

// Keeps the block as the last one of its kind when its elements lie inside
// both the block and the file (64-bit: count * size cannot wrap).
void consider(const unsigned char* header, int64_t offset, int64_t fileSize, QevLayout& layout) {
    const int32_t tag = int32At(header);
    QevRegion* region = regionFor(tag, layout);
    const int64_t count = int32At(header + 8);
    if (!region || count < 0)
        return;
    const int64_t dataBytes = count * qevElementBytes(tag);
    const int64_t start = offset + kQevBlockHeaderBytes;
    if (kQevBlockHeaderBytes + dataBytes > int32At(header + 4) || start + dataBytes > fileSize)
        return;
    *region = QevRegion{start, count, qevElementBytes(tag), tag};
}

} // namespace

int64_t qevElementBytes(int32_t tag) {
    switch (tag) {
    case BLOCK_VERTICES:
    case BLOCK_TRIANGLES:
        return 12;
    case BLOCK_FACES:
    case BLOCK_FACES_B:
        return 16;
    case BLOCK_UVS:
    case BLOCK_UVS_B:
        return 32;
    default:
        return 0;
    }
}

bool findQevLayout(FILE* file, int64_t fileSize, unsigned char* window, size_t windowBytes,
                   QevLayout& layout) {
    HeaderWindow headers{file, fileSize, window, windowBytes};
    for (int64_t offset = kQevHeaderBytes; offset + kQevBlockHeaderBytes <= fileSize;) {
        const unsigned char* header = headers.headerAt(offset);
        if (!header)
            return false;
        const int32_t size = int32At(header + 4);
        if (int32At(header) == BLOCK_END || size < kQevBlockHeaderBytes)
            break;
        consider(header, offset, fileSize, layout);
        offset += size;
    }
    return true;
}
