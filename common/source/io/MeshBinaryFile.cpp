/*
 * Builds the .qev header and block layer on BinaryFile's raw, int32 and float calls.
 * readBlockHeader records where the current block ends in blockEnd_, and readPayload and
 * readBlockText seek to that end when done. A block is therefore left at its end however much of
 * its payload was used. Reading a block's contents must follow its own readBlockHeader call.
 * Writers emit the header, then the blocks, then the end block.
 */
#include "MeshBinaryFile.h"

#include "FileWrappers.h"

#include <cstring>
#include <string>

bool MeshBinaryFile::readHeader() {
    char header[kQevHeaderBytes];
    return readRaw(header, sizeof header) && memcmp(header, "Qevb", 4) == 0;
}

bool MeshBinaryFile::readBlockHeader(QevBlockHeader& header) {
    QevBlockHeader h;
    if (!(read(h.tag) && read(h.size) && read(h.count) && read(h.extra)))
        return false;
    header = h;
    // The size is not checked here: a size below 16 puts blockEnd_ before the position, which
    // blockFits and skipBlock refuse.
    blockEnd_ = position() + (h.size - kQevBlockHeaderBytes);
    return true;
}

bool MeshBinaryFile::skipBlock(const QevBlockHeader& header) {
    // A size below 16 would seek back into the header just read: a reader
    // that skips it would meet the same block again and never finish.
    return isOpen() && header.size >= kQevBlockHeaderBytes &&
           seekTo(position() + (header.size - kQevBlockHeaderBytes));
}

bool MeshBinaryFile::writeHeader() {
    char header[kQevHeaderBytes] = {'Q', 'e', 'v', 'b'};
    return writeRaw(header, sizeof header);
}

bool MeshBinaryFile::writeBlock(int32_t tag, float extra, int32_t count, uint64_t payloadBytes,
                                const void* payload) {
    // Rounded up to a multiple of 4: 5 payload bytes give (16 + 5 + 3) / 4 * 4 = 24, so 3 zero
    // bytes follow.
    const uint64_t size = (kQevBlockHeaderBytes + payloadBytes + 3) / 4 * 4;
    if (!isOpen() || payloadBytes > INT32_MAX || size > INT32_MAX || (payloadBytes && !payload))
        return false;
    static const char zeros[4] = {0, 0, 0, 0};
    const size_t pad = static_cast<size_t>(size - kQevBlockHeaderBytes - payloadBytes);
    return write(tag) && write(static_cast<int32_t>(size)) && write(count) && write(extra) &&
           (payloadBytes == 0 || writeRaw(payload, static_cast<size_t>(payloadBytes))) &&
           (pad == 0 || writeRaw(zeros, pad));
}

bool MeshBinaryFile::writeEndBlock() {
    // Sixteen zero bytes, so both the tag and the size read as 0.
    static const char zeros[kQevBlockHeaderBytes] = {};
    return writeRaw(zeros, sizeof zeros);
}

int MeshBinaryFile::seek(FILE* stream, int64_t offset, int origin) {
    return stream ? seekFile(stream, offset, origin) : -1;
}

bool MeshBinaryFile::blockFits(const QevBlockHeader& header) const {
    return isOpen() && header.size >= kQevBlockHeaderBytes &&
           header.size - kQevBlockHeaderBytes <= remaining();
}

bool MeshBinaryFile::readPayload(void* bytes, int64_t size) {
    // Seeking to blockEnd_ skips any payload left over after the elements asked for.
    return (size == 0 || readRaw(bytes, static_cast<size_t>(size))) && seekTo(blockEnd_);
}

bool MeshBinaryFile::readBlockText(const QevBlockHeader& header, TextString& text) {
    if (!blockFits(header))
        return false;
    // In pieces, up to the first NUL: the payload may be large, the text not.
    std::string found;
    char piece[4096];
    for (int64_t left = header.size - kQevBlockHeaderBytes; left > 0;) {
        const size_t n = static_cast<size_t>(left < 4096 ? left : 4096);
        if (!readRaw(piece, n))
            return false;
        left -= static_cast<int64_t>(n);
        const char* nul = static_cast<const char*>(memchr(piece, 0, n));
        found.append(piece, nul ? static_cast<size_t>(nul - piece) : n);
        if (nul)
            break;
    }
    if (!seekTo(blockEnd_))
        return false;
    // text changes only here, after the seek past the block has succeeded.
    text = found.c_str();
    return true;
}
