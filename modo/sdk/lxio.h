// The module's file streams: a binary reader that knows how many bytes are
// left, and a binary writer that writes beside its target and moves the
// finished file into place, so a failed save never touches the target.
// Values are little-endian, as they lie in memory on the machines Modo runs on.
#pragma once

#include "LxInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CLxFileParser {
  public:
    virtual ~CLxFileParser() { pf_Close(); }
    // kLxOk, kLxNotFound for a missing file, kLxOpenFailed otherwise.
    LxResult pf_Open(const char* fileName);
    void pf_Close();

    // Reads up to size bytes; the number read.
    size_t ReadBytes(void* bytes, size_t size);
    // True only when all size bytes were read.
    bool ReadAll(void* bytes, size_t size) { return ReadBytes(bytes, size) == size; }
    // Skips forward; false when fewer bytes are left.
    bool Skip(int64_t bytes);
    int64_t Remaining() const { return size_ - position_; }

  private:
    FILE* file_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

class CLxBinaryParser : public CLxFileParser {
  public:
    // Arrays of count 4-byte values; false unless all were read.
    bool ReadInt32s(int32_t* values, size_t count) { return ReadAll(values, count * 4); }
    bool ReadFloats(float* values, size_t count) { return ReadAll(values, count * 4); }
};

class CLxFileFormat {
  public:
    virtual ~CLxFileFormat() { ff_Discard(); }
    // Creates the file that will replace fileName; false when it cannot.
    bool ff_Open(const char* fileName);
    // While disabled, writes only count their bytes.
    void ff_Enable(bool enabled) { enabled_ = enabled; }
    bool ff_Enabled() const { return enabled_; }
    uint64_t ff_Count() const { return count_; }
    void ff_ResetCount() { count_ = 0; }
    bool ff_HasError() const { return failed_; }
    // Moves the written file over the target; false (target untouched,
    // nothing left behind) when any write failed or the move failed.
    bool ff_Commit();
    // Drops what was written; the target stays as it was.
    void ff_Discard();

    void WriteBytes(const void* bytes, size_t size);

  private:
    void flush();

    FILE* file_ = nullptr;
    std::string target_;
    std::string temporary_;
    std::vector<char> buffer_;
    bool enabled_ = true;
    bool failed_ = false;
    uint64_t count_ = 0;
};

class CLxBinaryFormat : public CLxFileFormat {
  public:
    void WriteInt32(int32_t value) { WriteBytes(&value, 4); }
    void WriteFloat(float value) { WriteBytes(&value, 4); }
    // The text and its NUL.
    void WriteText(const std::string& text) { WriteBytes(text.c_str(), text.size() + 1); }
    void WriteInt32s(const int32_t* values, size_t count) { WriteBytes(values, count * 4); }
    void WriteFloats(const float* values, size_t count) { WriteBytes(values, count * 4); }
};
