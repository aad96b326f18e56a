#include "AtomicFile.h"

#include "FileOpen.h"

AtomicFileWriter::AtomicFileWriter(const TextString& target)
    : target_(target), temporary_(target + TextString(".qevtmp")) {
    if (!target_.isEmpty())
        stream_ = openShared(temporary_.text(), "w");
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
