// Buffered output of a rewritten Maya ASCII file: text is gathered in one
// large block and handed to the whole-or-nothing writer a block at a time.
// Numbers are formatted without the C run-time's printf: integers as "%d"
// and UV values as "%.5f" would print them.
#pragma once

#include "AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <memory>

class MayaOutput {
  public:
    // blockBytes: how much is gathered before a write (at least 4096).
    MayaOutput(AtomicFileWriter& file, size_t blockBytes);
    MayaOutput(const MayaOutput&) = delete;
    MayaOutput& operator=(const MayaOutput&) = delete;

    void bytes(const char* data, size_t size);
    template <size_t N> void literal(const char (&text)[N]) { bytes(text, N - 1); }

    // Room for at least `size` bytes (size <= slack) at the returned cursor;
    // give the advanced cursor back with advance().
    static constexpr size_t slack = 1024;
    char* room(size_t size) {
        if (used_ + size > capacity_)
            flush();
        return buffer_.get() + used_;
    }
    void advance(char* cursor) { used_ = static_cast<size_t>(cursor - buffer_.get()); }

    // Hands the gathered block to the file; false once any write failed.
    bool flush();

  private:
    AtomicFileWriter& file_;
    size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

// Formatting at a cursor that has room (MayaOutput::room): each returns the
// cursor after what it wrote.
inline char* putChar(char* p, char c) {
    *p = c;
    return p + 1;
}
template <size_t N> char* putLiteral(char* p, const char (&text)[N]) {
    for (size_t i = 0; i + 1 < N; ++i)
        p[i] = text[i];
    return p + (N - 1);
}
inline char* putInt(char* p, long long value) {
    return std::to_chars(p, p + 24, value).ptr;
}
// The float widened to double and printed with five decimals, exactly as
// "%.5f" prints it (correctly rounded; -0.0 keeps its sign).
char* putFixed5(char* p, float value);

// Entries in blocks of up to perBlock, each block a header line (before,
// "first:last", after) and one line holding its entries, closed by ";\n".
// writeEntry(cursor, index) writes one entry of at most entryRoom bytes and
// returns the cursor after it.
template <size_t B, size_t A, typename WriteEntry>
void writeMayaBlocks(MayaOutput& out, size_t count, size_t perBlock, const char (&before)[B],
                     const char (&after)[A], size_t entryRoom, const WriteEntry& writeEntry) {
    for (size_t first = 0; first < count; first += perBlock) {
        const size_t last = std::min(first + perBlock - 1, count - 1);
        char* p = out.room(B + A + 48);
        p = putLiteral(p, before);
        p = putInt(p, static_cast<long long>(first));
        p = putChar(p, ':');
        p = putInt(p, static_cast<long long>(last));
        out.advance(putLiteral(p, after));
        for (size_t i = first; i <= last; ++i)
            out.advance(writeEntry(out.room(entryRoom), i));
        out.literal(";\n");
    }
}
