#include "AtomicFile.h"

#include "FileOpen.h"
#include "TemporaryName.h"

#include <string>

AtomicFileWriter::AtomicFileWriter(const TextString& target) : target_(target) {
    if (target_.isEmpty() || !fitsPathLimit(target_.text()))
        return;
    // Always a file of our own, made new under a short name that fits
    // wherever the target does: a file already there (the user's, or one
    // left by a run that ended half-way) is never written into or removed.
    std::string temporary;
    stream_ = tempname::createBeside(target_.text(), createNewShared, temporary);
    if (stream_)
        temporary_ = temporary.c_str();
}

AtomicFileWriter::~AtomicFileWriter() {
    abandon();
}

bool AtomicFileWriter::write(const void* bytes, size_t size) {
    if (!stream_ || failed_)
        return false;
    if (size > 0 && fwrite(bytes, 1, size, stream_) != size)
        failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::commit() {
    if (!stream_)
        return false;
    bool ok = !failed_ && fflush(stream_) == 0 && !ferror(stream_);
    ok = fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    if (ok)
        ok = replaceFile(temporary_.text(), target_.text());
    if (!ok)
        removeFile(temporary_.text());
    return ok;
}

void AtomicFileWriter::abandon() {
    if (!stream_)
        return;
    fclose(stream_);
    stream_ = nullptr;
    removeFile(temporary_.text());
}
