// Reads an OBJ or MTL file block by block and hands it out as regions of
// whole lines, so that the line scanners never meet the end of a block in
// the middle of a line.
//
// A region always ends with a CR or LF, and at least 8 readable bytes lie
// past its end, so a scanner may look for the line end 8 bytes at a time.
// The characters after the last line end of a block wait at the start of
// the buffer for the next read; the data's last line gets an LF of its own.
// In text mode a 0x1A byte ends the data (CR LF needs no translation here:
// the scanners take CR and LF both as line ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

class ObjBlockReader {
  public:
    static constexpr size_t blockSize = size_t(1) << 24; // 16 MiB
    static constexpr size_t slack = 64;

    // fileLength (-1: unknown) only trims the buffer of a small file.
    ObjBlockReader(FILE* file, bool textMode, int64_t fileLength);
    ObjBlockReader(const ObjBlockReader&) = delete;
    ObjBlockReader& operator=(const ObjBlockReader&) = delete;

    // The next region of whole lines; false at the end of the data or on a
    // failure.
    bool next(const char*& begin, const char*& end);
    // A read error, or a line longer than a block.
    bool failed() const { return failed_; }

  private:
    bool takeRegion(size_t from, const char*& begin, const char*& end);

    FILE* file_;
    bool textMode_;
    size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    size_t filled_ = 0;
    size_t consumed_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}
inline bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The first CR or LF at or after p; one must lie ahead inside the region.
inline const char* findLineEnd(const char* p) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    for (;; p += 8) {
        uint64_t word;
        memcpy(&word, p, 8);
        const uint64_t lf = word ^ (ones * '\n');
        const uint64_t cr = word ^ (ones * '\r');
        // The lowest flagged byte is exactly the first zero byte of each.
        const uint64_t hits = (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
        if (hits)
            return p + (__builtin_ctzll(hits) >> 3);
    }
}

// Past the line that p is in (its line end included).
inline const char* skipLine(const char* p) {
    return findLineEnd(p) + 1;
}
