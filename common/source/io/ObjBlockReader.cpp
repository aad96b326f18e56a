#include "ObjBlockReader.h"

ObjBlockReader::ObjBlockReader(FILE* file, bool textMode, int64_t fileLength)
    : file_(file), textMode_(textMode), capacity_(blockSize) {
    // A smaller file cannot fill a whole block: its buffer holds it all.
    if (fileLength >= 0 && static_cast<uint64_t>(fileLength) + 1 < blockSize)
        capacity_ = static_cast<size_t>(fileLength) + 1;
    // Zeroed, so the 8-byte look-ahead past a region reads defined bytes.
    buffer_.reset(new char[capacity_ + slack]());
}

// The region up to the last line end among the bytes from `from` on.
bool ObjBlockReader::takeRegion(size_t from, const char*& begin, const char*& end) {
    char* buffer = buffer_.get();
    for (size_t i = filled_; i > from; --i) {
        if (isLineEnd(buffer[i - 1])) {
            begin = buffer;
            end = buffer + i;
            consumed_ = i;
            return true;
        }
    }
    return false;
}

bool ObjBlockReader::next(const char*& begin, const char*& end) {
    if (failed_)
        return false;
    char* buffer = buffer_.get();
    const size_t carry = filled_ - consumed_;
    if (carry > 0 && consumed_ > 0)
        memmove(buffer, buffer + consumed_, carry);
    filled_ = carry;
    consumed_ = 0;
    while (!ended_ && filled_ < capacity_) {
        size_t got = fread(buffer + filled_, 1, capacity_ - filled_, file_);
        if (got == 0) {
            if (ferror(file_)) {
                failed_ = true;
                return false;
            }
            ended_ = true;
            break;
        }
        if (textMode_) {
            if (const void* stop = memchr(buffer + filled_, 0x1A, got)) {
                got = static_cast<size_t>(static_cast<const char*>(stop) - (buffer + filled_));
                ended_ = true;
            }
        }
        const size_t from = filled_;
        filled_ += got;
        if (takeRegion(from, begin, end))
            return true;
    }
    if (!ended_) { // a full block without a line end
        failed_ = true;
        return false;
    }
    if (filled_ == 0)
        return false;
    buffer[filled_] = '\n'; // the last line, which has no line end
    begin = buffer;
    end = buffer + filled_ + 1;
    consumed_ = filled_;
    return true;
}
