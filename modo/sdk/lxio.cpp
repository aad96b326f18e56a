/*
 * Implements the module's reader and writer on top of the replaceable operation table. The reader
 * records the file's size when it opens and counts the bytes it consumes, so Remaining needs no
 * seek. The writer creates a temporary beside the target and gathers writes in a buffer of about a
 * megabyte. On commit it flushes, closes and moves the temporary over the target, and it removes
 * the temporary on any failure.
 */
#include "lxio.h"

#include "TemporaryName.h"
#include "lxfile.h"

#include <cstring>

LxFileOps& lxFileOps() {
    // The table is copied from the system's operations on first use. Tests edit this copy, and
    // every stream call goes through it.
    static LxFileOps ops = lxSystemFileOps();
    return ops;
}

LxResult CLxFileParser::pf_Open(const char* fileName) {
    pf_Close();
    if (!fileName || !*fileName)
        return kLxNotFound;
    bool missing = false;
    file_ = lxFileOps().openRead(fileName, &missing);
    if (!file_)
        return missing ? kLxNotFound : kLxOpenFailed;
    // A size of -1 means unknown, so the open is undone and Remaining never works from a negative
    // total.
    size_ = lxFileOps().size(file_);
    if (size_ < 0) {
        pf_Close();
        return kLxOpenFailed;
    }
    setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    return kLxOk;
}

void CLxFileParser::pf_Close() {
    if (file_)
        fclose(file_);
    file_ = nullptr;
    size_ = 0;
    position_ = 0;
}

size_t CLxFileParser::ReadBytes(void* bytes, size_t size) {
    if (!file_ || size == 0)
        return 0;
    const size_t n = fread(bytes, 1, size, file_);
    position_ += static_cast<int64_t>(n);
    return n;
}

bool CLxFileParser::Skip(int64_t bytes) {
    if (!file_ || bytes < 0 || bytes > Remaining())
        return false;
    // Reading forward keeps the stream's buffer; the bytes are few.
    char chunk[4096];
    while (bytes > 0) {
        const size_t n =
            bytes < static_cast<int64_t>(sizeof chunk) ? static_cast<size_t>(bytes) : sizeof chunk;
        if (ReadBytes(chunk, n) != n)
            return false;
        bytes -= static_cast<int64_t>(n);
    }
    return true;
}

bool CLxFileFormat::ff_Open(const char* fileName) {
    ff_Discard();
    if (!fileName || !*fileName)
        return false;
    target_ = fileName;
    // A new file under a short name of its own beside the target: it fits
    // wherever the target does, and a file already there is never touched.
    file_ = tempname::createBeside(target_, lxFileOps().openWrite, temporary_);
    failed_ = false;
    count_ = 0;
    buffer_.clear();
    buffer_.reserve(1 << 20);
    return file_ != nullptr;
}

void CLxFileFormat::WriteBytes(const void* bytes, size_t size) {
    count_ += size;
    if (!enabled_ || failed_)
        return;
    if (!file_) {
        failed_ = true;
        return;
    }
    // Example: with a 1 MiB capacity and 1000 bytes held, a 1 MiB write first flushes the 1000
    // bytes. Because it is not smaller than the capacity, it then goes straight to the file. A
    // 100-byte write would instead be appended to the buffer.
    if (buffer_.size() + size > buffer_.capacity()) {
        flush();
        if (size >= buffer_.capacity()) {
            if (lxFileOps().write(bytes, size, file_) != size)
                failed_ = true;
            return;
        }
    }
    const char* from = static_cast<const char*>(bytes);
    buffer_.insert(buffer_.end(), from, from + size);
}

void CLxFileFormat::flush() {
    if (!buffer_.empty() && !failed_ &&
        lxFileOps().write(buffer_.data(), buffer_.size(), file_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
}

bool CLxFileFormat::ff_Commit() {
    if (!file_)
        return false;
    flush();
    bool ok = !failed_ && fflush(file_) == 0 && !ferror(file_);
    // fclose runs even after an earlier failure, so the handle is always released. The move is
    // tried only if every write, the flush and the close succeeded.
    ok = fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok)
        ok = lxFileOps().replace(temporary_.c_str(), target_.c_str());
    if (!ok)
        lxFileOps().remove(temporary_.c_str());
    failed_ = failed_ || !ok;
    return ok;
}

void CLxFileFormat::ff_Discard() {
    if (!file_)
        return;
    fclose(file_);
    file_ = nullptr;
    buffer_.clear();
    lxFileOps().remove(temporary_.c_str());
}
