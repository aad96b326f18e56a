#include "MayaScene.h"

#include "FileOpen.h"

#include <climits>
#include <cstdio>
#include <cstring>

bool MayaScene::read(const TextString& path) {
    text_.reset();
    size_ = 0;
    pieces_.clear();
    FILE* file = openShared(path.text(), "rb");
    if (!file)
        return false;
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        size = ftell(file);
    bool ok = size > 0 && fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        text_.reset(new char[static_cast<size_t>(size) + 1]);
        size_ = static_cast<size_t>(size);
        ok = fread(text_.get(), 1, size_, file) == size_;
        text_[size_] = '\0';
    }
    fclose(file);
    if (!ok) {
        text_.reset();
        size_ = 0;
    }
    return ok;
}

bool mayaCountFits(int64_t count, const MayaWalkState& state) {
    return count >= 0 && count <= state.remaining && count <= INT_MAX / 4;
}

bool openMayaBlock(unsigned kind, const char* p, const char* end, int64_t size,
                   int64_t requiredFirst, MayaWalkState& state) {
    int64_t first = 0, last = 0;
    maya::readIndexRange(p, end, first, last);
    if (first < 0 || last < first || last >= size || (requiredFirst >= 0 && first != requiredFirst))
        return false;
    state.copy = false;
    state.kind = kind;
    state.current = first;
    state.last = last;
    return true;
}

size_t mayaLineEnd(const char* text, size_t start, size_t dataEnd) {
    const void* lf = memchr(text + start, '\n', dataEnd - start);
    const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : dataEnd;
    const void* cr = memchr(text + start, '\r', lfAt - start);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : lfAt;
}

void MayaScene::keep(size_t begin, size_t end) {
    if (!pieces_.empty() && pieces_.back().mask == 0 && pieces_.back().end == begin)
        pieces_.back().end = end;
    else
        pieces_.push_back({begin, end, 0});
}

void MayaScene::insertionPoint(unsigned kind) {
    // Consecutive consumed statements share one place: a face count and its
    // face block become one point carrying both kinds.
    if (!pieces_.empty() && pieces_.back().mask != 0)
        pieces_.back().mask |= kind;
    else
        pieces_.push_back({0, 0, kind});
}

bool MayaScene::hasInsertionPoint() const {
    for (const MayaPiece& piece : pieces_)
        if (piece.mask != 0)
            return true;
    return false;
}

bool MayaScene::writePieces(AtomicFileWriter& file, MayaOutput& out, const void* writer,
                            void (*writeKind)(const void*, unsigned, MayaOutput&)) const {
    unsigned pending = 0xFFFF;
    for (const MayaPiece& piece : pieces_) {
        if (piece.mask == 0) {
            out.bytes(text_.get() + piece.begin, piece.end - piece.begin);
            continue;
        }
        // Each kind is written once, at the first point that carries it.
        const unsigned kinds = piece.mask & pending;
        pending &= ~kinds;
        for (unsigned bit = 1; bit <= 0x80; bit <<= 1)
            if (kinds & bit)
                writeKind(writer, bit, out);
    }
    if (!out.flush())
        return false;
    return file.commit();
}
