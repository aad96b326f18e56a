// MeshBinaryFile: the header and blocks of the binary mesh file ".qev".
//
// A file is a 32-byte header starting "Qevb", then blocks of a 16-byte
// header {tag, size, count, extra} and size - 16 payload bytes, the next
// block beginning at the start of this one plus size, then an end block
// (tag 0). Readers never assume blocks start at a multiple of 4.
//
// Readers of outside files go through the checked calls below: a block must
// lie inside the file and hold what its count promises before anything is
// allocated for it.
#pragma once

#include "BinaryFile.h"
#include "QevFormat.h"

#include <cstdint>

struct QevBlockHeader {
    int32_t tag = 0;
    int32_t size = 0;
    int32_t count = 0;
    float extra = 0.0f;
};

class MeshBinaryFile : public BinaryFile {
  public:
    MeshBinaryFile() = default;
    MeshBinaryFile(const TextString& path, const char* mode) : BinaryFile(path, mode) {}

    // 32 bytes starting with exactly "Qevb"; bytes 4-31 may hold anything.
    bool readHeader();
    // True when all 16 bytes were read.
    bool readBlockHeader(QevBlockHeader& header);
    // Continues at the end of the block whose header was read last. False,
    // the position kept, for a size below 16 (not a block).
    bool skipBlock(const QevBlockHeader& header);

    bool writeHeader();
    // Header {tag, size, count, extra}, the payload, then zero bytes up to
    // size = (16 + payloadBytes + 3) rounded down to a multiple of 4. A block
    // whose size would not fit int32 is refused before anything is written.
    bool writeBlock(int32_t tag, float extra, int32_t count, uint64_t payloadBytes,
                    const void* payload);
    bool writeEndBlock();

    // fseek on a plain stream (64-bit offsets); -1 for a null stream.
    static int seek(FILE* stream, int64_t offset, int origin);

    // --- Checked reading of outside files -----------------------------------
    // The block's size is at least 16 and its payload lies inside the file.
    bool blockFits(const QevBlockHeader& header) const;
    // Reads the first `elements` values of a block's payload into values and
    // continues after the block. False, with values untouched, when the block
    // does not fit or its payload holds fewer bytes than asked.
    template <class T>
    bool readBlockArray(const QevBlockHeader& header, int64_t elements, MVArray<T>& values);
    // The payload's bytes up to the first NUL (or all of them), then
    // continues after the block.
    bool readBlockText(const QevBlockHeader& header, TextString& text);

  private:
    bool readPayload(void* bytes, int64_t size);
    int64_t blockEnd_ = 0;
};

template <class T>
bool MeshBinaryFile::readBlockArray(const QevBlockHeader& header, int64_t elements,
                                    MVArray<T>& values) {
    const int64_t bytes = elements * static_cast<int64_t>(sizeof(T));
    if (elements < 0 || elements > INT32_MAX || !blockFits(header) || bytes > header.size - 16)
        return false;
    MVArray<T> fresh;
    fresh.resizeForOverwrite(static_cast<int>(elements));
    if (!readPayload(fresh.data(), bytes))
        return false;
    values.swap(fresh);
    return true;
}
