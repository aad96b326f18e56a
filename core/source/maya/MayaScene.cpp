/*
 * Reads the scene through a sliding window and records it as pieces. walk calls lineAt for each
 * line, which searches only bytes not yet scanned and calls refill to slide the line to the
 * window's start, growing the window when one line fills it. keep and insertionPoint append pieces
 * in file order, merging neighbours. writePieces copies the kept ranges back from the same open
 * file through the same window, and calls the kind writer at each insertion point. The scene
 * therefore stays open until writing ends.
 */
#include "MayaScene.h"

#include "FileOpen.h"
#include "FileWrappers.h"
#include "GrowCapacity.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Offset of the first CR or LF in [text, text + size), or size when none.
size_t lineEndIn(const char* text, size_t size) {
    // A CR counts only before the first LF: both "ab\r\n" and "ab\n\r" give 2.
    const void* lf = memchr(text, '\n', size);
    const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : size;
    const void* cr = memchr(text, '\r', lfAt);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : lfAt;
}

} // namespace

MayaScene::~MayaScene() {
    if (file_)
        fclose(file_);
}

bool MayaScene::open(const TextString& path, size_t windowBytes) {
    file_ = openShared(path.text(), "rb");
    if (!file_)
        return false;
    size_ = fileLength64(file_);
    if (size_ <= 0)
        return false;
    // The window never exceeds the file: a 300-byte file with the default 1 MiB window gets 300
    // bytes, and a window of 0 is taken as 1.
    capacity_ = static_cast<size_t>(std::min<int64_t>(size_, std::max<size_t>(windowBytes, 1)));
    window_.reset(new char[capacity_]);
    return true;
}

bool MayaScene::lineAt(int64_t start, int64_t dataEnd, const char*& line, size_t& length) {
    for (;;) {
        const size_t from = static_cast<size_t>(start - windowOffset_);
        const size_t limit =
            static_cast<size_t>(std::min<int64_t>(windowUsed_, dataEnd - windowOffset_));
        // Bytes searched before a refill are not searched again, so a line that needs several
        // refills is still scanned once.
        size_t at = std::max(from, scanned_);
        if (at < limit)
            at += lineEndIn(window_.get() + at, limit - at);
        // A line with no CR or LF is whole only when the window reaches dataEnd; scanned_ then
        // moves past the terminator, so the next call starts after it.
        if (at < limit || windowOffset_ + static_cast<int64_t>(limit) == dataEnd) {
            line = window_.get() + from;
            length = at - from;
            scanned_ = at < limit ? at + 1 : limit;
            return true;
        }
        scanned_ = limit;
        if (!refill(start))
            return false;
    }
}

bool MayaScene::refill(int64_t start) {
    // Only the line being looked for stays in the window.
    const size_t from = static_cast<size_t>(start - windowOffset_);
    memmove(window_.get(), window_.get() + from, windowUsed_ - from);
    windowUsed_ -= from;
    // scanned_ moves with the shifted bytes, keeping its place inside the line.
    scanned_ = scanned_ > from ? scanned_ - from : 0;
    windowOffset_ = start;
    // After the shift the line starts at offset 0, so a full window means the line alone fills it.
    if (windowUsed_ == capacity_) {
        // A line longer than the window: the window grows to hold it.
        size_t grown = capacity_;
        if (!doubleCapacity(grown, PTRDIFF_MAX))
            return false;
        std::unique_ptr<char[]> larger(new char[grown]);
        memcpy(larger.get(), window_.get(), windowUsed_);
        window_.swap(larger);
        capacity_ = grown;
    }
    const int64_t left = size_ - (windowOffset_ + static_cast<int64_t>(windowUsed_));
    const size_t want = static_cast<size_t>(std::min<int64_t>(left, capacity_ - windowUsed_));
    if (want == 0 || !readBytesAt(file_, windowOffset_ + static_cast<int64_t>(windowUsed_),
                                  window_.get() + windowUsed_, want))
        return false;
    windowUsed_ += want;
    return true;
}

bool mayaCountFits(int64_t count, const MayaWalkState& state) {
    // 600000000 is refused even in a larger file, because it exceeds INT_MAX / 4 = 536870911.
    return count >= 0 && count <= state.remaining && count <= INT_MAX / 4;
}

bool openMayaBlock(unsigned kind, const char* p, const char* end, int64_t size,
                   int64_t requiredFirst, MayaWalkState& state) {
    int64_t first = 0, last = 0;
    maya::readIndexRange(p, end, first, last);
    // For a table of 100 entries, "0:99" opens a block, while "5:3", "-1:4" and "90:100" do not;
    // with requiredFirst 50, "40:49" does not either.
    if (first < 0 || last < first || last >= size || (requiredFirst >= 0 && first != requiredFirst))
        return false;
    state.copy = false;
    state.kind = kind;
    state.current = first;
    state.last = last;
    return true;
}

void MayaScene::keep(int64_t begin, int64_t end) {
    // Kept lines that follow each other become one range, so pieces_ grows only at insertion
    // points.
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
                            void (*writeKind)(const void*, unsigned, MayaOutput&)) {
    // All kind bits start pending, and each is cleared once written, so a later point carrying the
    // same kind writes nothing.
    unsigned pending = 0xFFFF;
    bool ok = true;
    for (const MayaPiece& piece : pieces_) {
        if (piece.mask == 0) {
            // Kept bytes come from the file again, a window at a time.
            for (int64_t at = piece.begin; ok && at < piece.end;) {
                const size_t size =
                    static_cast<size_t>(std::min<int64_t>(piece.end - at, capacity_));
                ok = readBytesAt(file_, at, window_.get(), size);
                out.bytes(window_.get(), size);
                at += static_cast<int64_t>(size);
            }
            continue;
        }
        // Each kind is written once, at the first point that carries it.
        const unsigned kinds = piece.mask & pending;
        pending &= ~kinds;
        // Within one point the kinds go out in rising bit order, so each count statement comes
        // before its data.
        for (unsigned bit = 1; bit <= 0x80; bit <<= 1)
            if (kinds & bit)
                writeKind(writer, bit, out);
    }
    // Buffered text is flushed before the scene closes, and a failed read still fails the result.
    ok = out.flush() && ok;
    // The scene must be closed before the new one can take its place.
    fclose(file_);
    file_ = nullptr;
    return ok && file.commit();
}
