#include "AtomicFile.h"

#include "FileOpen.h"

AtomicFileWriter::AtomicFileWriter(const TextString& target)
    : target_(target), temporary_(target + TextString(".qevtmp")) {
    if (target_.isEmpty())
        return;
    // Always a file of our own, made new: one left by an earlier run that
    // ended half-way is never written into (it may be a link, or carry
    // attributes of its own). It goes first; what cannot go fails the write.
    stream_ = createNewShared(temporary_.text());
    if (!stream_ && removeFile(temporary_.text()))
        stream_ = createNewShared(temporary_.text());
}

AtomicFileWriter::~AtomicFileWriter() { abandon(); }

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
