/*
 * Every typed read and write goes through readRaw or writeRaw, which move position_ on by the
 * bytes actually moved, so position() follows the stream without asking it. open() records the
 * file length for read modes, and the checked reads compare counts with remaining() before they
 * allocate. Texts and arrays are an int32 count followed by raw bytes, and texts are padded to a
 * multiple of 4. close() releases the stream only when open() created it, never after borrow().
 */
#include "BinaryFile.h"

#include "FileWrappers.h"

#include <cstring>

bool BinaryFile::open(const TextString& path, const char* mode) {
    close();
    file_ = openFile(path, mode);
    owned_ = file_ != nullptr;
    position_ = 0;
    length_ = 0;
    // If the length cannot be found, the file is closed, so open() fails instead of leaving reads
    // without a bound.
    if (file_ && mode && mode[0] == 'r') {
        length_ = fileLength64(file_);
        if (length_ < 0)
            close();
    }
    return file_ != nullptr;
}

void BinaryFile::close() {
    if (file_ && owned_)
        closeFile(file_);
    file_ = nullptr;
    owned_ = false;
    position_ = length_ = 0;
}

void BinaryFile::borrow(FILE* stream) {
    close();
    file_ = stream;
    // A negative (failed) offset starts at 0; owned_ stays false from close(), so close() will not
    // close this stream.
    const int64_t here = tellFile(stream);
    position_ = here > 0 ? here : 0;
}

bool BinaryFile::writeRaw(const void* bytes, size_t size) {
    if (!file_)
        return false;
    const size_t written = writeBytes(file_, bytes, size);
    // Partial transfers count too, which keeps position_ in step with the stream even when this
    // returns false.
    position_ += static_cast<int64_t>(written);
    return written == size;
}

bool BinaryFile::readRaw(void* bytes, size_t size) {
    if (!file_)
        return false;
    const size_t got = readBytes(file_, bytes, size);
    position_ += static_cast<int64_t>(got);
    return got == size;
}

bool BinaryFile::seekTo(int64_t position) {
    // position_ changes only after the seek has succeeded.
    if (!file_ || position < 0 || seekFile(file_, position, SEEK_SET) != 0)
        return false;
    position_ = position;
    return true;
}

bool BinaryFile::write(int32_t value) {
    return writeRaw(&value, sizeof value);
}
bool BinaryFile::write(float value) {
    return writeRaw(&value, sizeof value);
}
bool BinaryFile::read(int32_t& value) {
    return readRaw(&value, sizeof value);
}
bool BinaryFile::read(float& value) {
    return readRaw(&value, sizeof value);
}

bool BinaryFile::write(const TextString& text) {
    // The count includes the NUL: "abcd" gives n = 5, then 5 text bytes and 3 padding bytes, 12
    // bytes in all.
    const int32_t n = text.length() + 1;
    static const char nul = '\0';
    return write(n) && writeRaw(text.text() ? text.text() : &nul, static_cast<size_t>(n)) &&
           writePadding(n);
}

bool BinaryFile::read(TextString& text) {
    int32_t n = 0;
    // A count that the rest of the file cannot hold fails before fill() allocates anything.
    if (!file_ || !read(n) || n < 0 || n > remaining())
        return false;
    text.fill(n, '\0');
    const bool ok = n == 0 || readRaw(text.buffer(), static_cast<size_t>(n));
    // Padding is skipped even after a short read, and both must succeed for true.
    return skipPadding(n) && ok;
}

template <class T> bool BinaryFile::writeArray(const MVArray<T>& values) {
    return write(static_cast<int32_t>(values.size())) &&
           writeRaw(values.data(), sizeof(T) * static_cast<size_t>(values.size()));
}

template <class T> bool BinaryFile::readArray(MVArray<T>& values) {
    int32_t count = 0;
    if (!file_ || !read(count) || count < 0)
        return false;
    // count is at most INT32_MAX, so this int64 product cannot wrap.
    const int64_t bytes = static_cast<int64_t>(sizeof(T)) * count;
    if (bytes > remaining())
        return false;
    // This runs only after the size check; on a short read, values keeps the new size.
    values.resizeForOverwrite(count);
    const size_t got = readBytes(file_, values.data(), static_cast<size_t>(bytes));
    position_ += static_cast<int64_t>(got);
    if (got == static_cast<size_t>(bytes))
        return true;
    // The elements not read are zero, never stale memory.
    memset(reinterpret_cast<char*>(values.data()) + got, 0, static_cast<size_t>(bytes) - got);
    return false;
}

bool BinaryFile::write(const MVArray<int32_t>& v) {
    return writeArray(v);
}
bool BinaryFile::write(const MVArray<uint32_t>& v) {
    return writeArray(v);
}
bool BinaryFile::write(const MVArray<uint16_t>& v) {
    return writeArray(v);
}
bool BinaryFile::write(const MVArray<char>& v) {
    return writeArray(v);
}
bool BinaryFile::write(const MVArray<MVUV>& v) {
    return writeArray(v);
}
bool BinaryFile::write(const MVArray<MVVec3>& v) {
    return writeArray(v);
}
bool BinaryFile::read(MVArray<int32_t>& v) {
    return readArray(v);
}
bool BinaryFile::read(MVArray<uint32_t>& v) {
    return readArray(v);
}
bool BinaryFile::read(MVArray<uint16_t>& v) {
    return readArray(v);
}
bool BinaryFile::read(MVArray<char>& v) {
    return readArray(v);
}
bool BinaryFile::read(MVArray<MVUV>& v) {
    return readArray(v);
}
bool BinaryFile::read(MVArray<MVVec3>& v) {
    return readArray(v);
}

bool BinaryFile::write(const MVBoolArray& bits) {
    MVArray<char> bytes;
    // One char per bit, so bits share the counted layout of write(MVArray<char>).
    bytes.resizeForOverwrite(bits.size());
    char* out = bytes.data();
    for (int i = 0; i < bits.size(); ++i)
        out[i] = bits.test(i) ? 1 : 0;
    return write(bytes);
}

bool BinaryFile::read(MVBoolArray& bits) {
    MVArray<char> bytes;
    if (!read(bytes))
        return false;
    // This is reached only after a full read; any nonzero byte sets its bit.
    bits.assign(bytes.size(), false);
    const char* in = bytes.data();
    for (int i = 0; i < bytes.size(); ++i)
        if (in[i])
            bits.set(i);
    return true;
}

bool BinaryFile::writePadding(int64_t n) {
    static const char zeros[4] = {0, 0, 0, 0};
    // Worked numbers: n = 5 gives 3 padding bytes, and n = 8 gives 0.
    const size_t pad = static_cast<size_t>((4 - n % 4) % 4);
    return pad == 0 || writeRaw(zeros, pad);
}

bool BinaryFile::skipPadding(int64_t n) {
    char dropped[4];
    const size_t pad = static_cast<size_t>((4 - n % 4) % 4);
    return pad == 0 || readRaw(dropped, pad);
}

bool BinaryFile::writeText(const TextString& text) {
    return file_ &&
           (text.length() == 0 || writeRaw(text.text(), static_cast<size_t>(text.length())));
}
