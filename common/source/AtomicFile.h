// Writing a file that may already hold the user's data: every byte goes to
// a new temporary file beside the target (its name never longer than the
// target's, TemporaryName.h), which replaces the target only when
// the whole content was written, flushed and closed. A failure leaves the
// old file whole and removes the temporary file.
#pragma once

#include "TextString.h"

#include <cstddef>
#include <cstdio>

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const TextString& target);
    ~AtomicFileWriter(); // abandons an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file could not be opened.
    bool isOpen() const { return stream_ != nullptr; }
    // The open stream, for callers that format into it; use fail() when a
    // write through it went wrong.
    FILE* stream() const { return stream_; }
    bool write(const void* bytes, size_t size);
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }

    // Flushes, closes and moves the file into place. False (target untouched)
    // when anything on the way failed.
    bool commit();
    void abandon();

    const TextString& temporaryPath() const { return temporary_; }

  private:
    TextString target_;
    TextString temporary_;
    FILE* stream_ = nullptr;
    bool failed_ = false;
};

// Whether a file may be written whole at that path (per operating system).
// Windows: a whole path of at most 259 characters, its MAX_PATH with the
// NUL, under Wine too, which opens one more but whose exchange then writes
// past its own buffer.
bool fitsPathLimit(const char* target);
// Moves source over target, replacing it (per operating system).
bool replaceFile(const char* source, const char* target);
// Removes a file (never a folder); false when it could not be removed.
bool removeFile(const char* path);
