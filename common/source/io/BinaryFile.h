// BinaryFile: a buffered binary file stream with little-endian reads and
// writes of int32, float32, length-prefixed texts, counted arrays and bit
// arrays. Every primitive returns true only when every byte went through,
// and false at once when no file is open.
//
// Reads are checked against the bytes left in the file before anything is
// allocated: a count that the file cannot hold fails at once and assigns
// nothing.
#pragma once

#include "BoolArray.h"
#include "MVArray.h"
#include "TextString.h"
#include "Vec.h"

#include <cstdint>
#include <cstdio>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "values are read and written in memory order, which the files fix as little-endian");

class BinaryFile {
  public:
    BinaryFile() = default;
    BinaryFile(const TextString& path, const char* mode) { open(path, mode); }
    ~BinaryFile() { close(); }
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Closes any open file, then opens path with mode ("rb", "wb").
    bool open(const TextString& path, const char* mode);
    void close();
    // Works on a stream that someone else owns and closes (a temporary file
    // that is moved into place only when whole); close() just lets go of it.
    void borrow(FILE* stream);
    bool isOpen() const { return file_ != nullptr; }
    FILE* stream() const { return file_; }

    bool write(int32_t value);
    bool write(float value);
    // int32 length + 1, the text and its NUL, zero bytes up to a multiple of 4.
    bool write(const TextString& text);
    bool write(const MVArray<int32_t>& values);
    bool write(const MVArray<uint32_t>& values);
    bool write(const MVArray<uint16_t>& values);
    bool write(const MVArray<char>& values);
    bool write(const MVArray<MVUV>& values);
    bool write(const MVArray<MVVec3>& values);
    // One byte per bit: 1 set, 0 clear.
    bool write(const MVBoolArray& bits);

    bool read(int32_t& value);
    bool read(float& value);
    bool read(TextString& text);
    bool read(MVArray<int32_t>& values);
    bool read(MVArray<uint32_t>& values);
    bool read(MVArray<uint16_t>& values);
    bool read(MVArray<char>& values);
    bool read(MVArray<MVUV>& values);
    bool read(MVArray<MVVec3>& values);
    // On failure the bit array stays as it was.
    bool read(MVBoolArray& bits);

    // Zero bytes from n up to the next multiple of 4.
    bool writePadding(int64_t n);
    bool skipPadding(int64_t n);
    // The bytes of the text only: no count, no NUL, no padding.
    bool writeText(const TextString& text);

    bool writeRaw(const void* bytes, size_t size);
    bool readRaw(void* bytes, size_t size);
    // Bytes between the position and the end of a file opened for reading.
    int64_t remaining() const { return length_ - position_; }
    int64_t position() const { return position_; }
    bool seekTo(int64_t position);

  private:
    template <class T> bool writeArray(const MVArray<T>& values);
    template <class T> bool readArray(MVArray<T>& values);

    FILE* file_ = nullptr;
    bool owned_ = false;
    int64_t position_ = 0;
    int64_t length_ = 0;
};
