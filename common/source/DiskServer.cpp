#include "DiskServer.h"

#include "AtomicFile.h"
#include "FileOpen.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

const char kSeparators[] = "/\\";

TextString dottedExtension(const TextString& extension) {
    if (extension.text() && extension.text()[0] == '.')
        return extension;
    return "." + extension;
}

bool statMode(const TextString& path, unsigned& mode) {
    if (path.isEmpty())
        return false;
#ifdef _WIN32
    // The run-time's 32-bit status call fails for a file over 2 GB: a big
    // mesh would read as missing.
    struct _stat64 status;
    if (_stat64(path.text(), &status) != 0)
        return false;
#else
    struct stat status;
    if (stat(path.text(), &status) != 0)
        return false;
#endif
    mode = static_cast<unsigned>(status.st_mode);
    return true;
}

} // namespace

bool MVDiskServer::fileExists(const TextString& path) {
    unsigned mode = 0;
    return statMode(path, mode) && (mode & S_IFMT) == S_IFREG;
}

bool MVDiskServer::isDirectory(const TextString& path) {
    // A bare drive names the current folder of that drive; its root is meant.
    if (path.length() == 2 && path.text()[1] == ':')
        return isDirectory(path + "\\.");
    unsigned mode = 0;
    return statMode(path, mode) && (mode & S_IFMT) == S_IFDIR;
}

bool MVDiskServer::addExtension(TextString& path, const TextString& extension) {
    if (extension.isEmpty())
        return false;
    const TextString dotted = dottedExtension(extension);
    if (path.endsWith(dotted, true))
        return false;
    path = path + dotted;
    return true;
}

bool MVDiskServer::cutExtension(TextString& path, const TextString& extension) {
    if (extension.isEmpty())
        return false;
    const TextString dotted = dottedExtension(extension);
    if (!path.endsWith(dotted, true))
        return false;
    path = path.substring(0, path.length() - dotted.length());
    return true;
}

bool MVDiskServer::hasExtension(const TextString& path, const TextString& extension) {
    return !extension.isEmpty() && path.endsWith(dottedExtension(extension), true);
}

bool fileNameOfPath(TextString& path) {
    const int split = path.findLastOf(kSeparators);
    if (split >= 0)
        path = path.substring(split + 1, -1);
    return true;
}

bool MVDiskServer::cutToFolder(TextString& path) {
    const int split = path.findLastOf(kSeparators);
    path = split >= 0 ? path.substring(0, split + 1) : TextString("");
    return true;
}

bool MVDiskServer::getFolder(TextString& out, const TextString& path) {
    out = path;
    return cutToFolder(out);
}

bool MVDiskServer::copyFile(const TextString& from, const TextString& to) {
    if (from.isEmpty() || to.isEmpty())
        return false;
    // A target that may not be written (read-only, or held by a program
    // that denies writers) is refused before any byte is copied, as opening
    // it for writing would be.
    if (fileExists(to)) {
        FILE* probe = openShared(to.text(), "r+");
        if (!probe)
            return false;
        fclose(probe);
    }
    FILE* source = openShared(from.text(), "rb");
    if (!source)
        return false;
    bool ok = false;
    {
        // The target is written beside itself and moved into place only
        // whole: installers trust this result, and a half-copied plug-in
        // must never replace a working one.
        AtomicFileWriter target(to);
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBufferSize]);
        ok = target.isOpen() && buffer;
        while (ok) {
            const size_t read = fread(buffer.get(), 1, kCopyBufferSize, source);
            if (read > 0 && !target.write(buffer.get(), read))
                ok = false;
            else if (read < kCopyBufferSize)
                break;
        }
        if (ok && ferror(source))
            ok = false;
        ok = ok && target.commit();
    }
    fclose(source);
    return ok;
}

bool MVDiskServer::readLines(const TextString& path, TextList& lines) {
    FILE* file = openShared(path.text(), "r");
    if (!file)
        return false;
    bool ok = true;
    try {
        TextList read;
        LineSplitter splitter(read);
        char block[65536];
        size_t n;
        while ((n = fread(block, 1, sizeof block, file)) > 0 && splitter.feed(block, n)) {
        }
        splitter.finish();
        // A list cut short by a read error would silently drop entries.
        ok = !ferror(file);
        if (ok)
            lines.swap(read);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    fclose(file);
    return ok;
}

bool LineSplitter::feed(const char* data, size_t size) {
    const char* end = data + size;
    while (data < end && !ended_) {
        const char c = *data;
        if (pendingCr_) {
            pendingCr_ = false;
            if (c == '\n') {
                ++data;
                continue;
            }
        }
        if (c == '\r' || c == '\n') {
            endLine();
            pendingCr_ = c == '\r';
            ++data;
        } else if (c == '\x1a') {
            ended_ = true;
        } else {
            // Take the whole run of ordinary bytes at once.
            const char* run = data;
            while (run < end && *run != '\r' && *run != '\n' && *run != '\x1a')
                ++run;
            current_.insert(current_.end(), data, run);
            data = run;
        }
    }
    return !ended_;
}

void LineSplitter::finish() {
    if (!current_.empty())
        endLine();
}

void LineSplitter::endLine() {
    current_.push_back('\0');
    lines_.emplace_back(current_.data());
    current_.clear();
}

bool MVDiskServer::getProgramFilesFolder(TextString& out) {
    int size = 0;
    char value[kEnvironmentBufferSize];
    if (!readEnvironmentVariable(size, value, "PROGRAMW6432"))
        readEnvironmentVariable(size, value, "PROGRAMFILES");
    out = value;
    // A 32-bit process on a system without "PROGRAMW6432" sees the x86
    // folder in "PROGRAMFILES"; the native folder is that without the suffix.
    if (out.endsWith(" (x86)", true))
        out = out.substring(0, out.length() - 6);
    return !out.isEmpty();
}

bool MVDiskServer::getProgramFilesX86Folder(TextString& out, bool excludeNative) {
    int size = 0;
    char value[kEnvironmentBufferSize];
    const bool found = readEnvironmentVariable(size, value, "PROGRAMFILES(X86)");
    if (excludeNative) {
        char native[kEnvironmentBufferSize];
        readEnvironmentVariable(size, native, "PROGRAMW6432");
        if (found && strcmp(value, native) == 0)
            value[0] = '\0';
    } else if (!found) {
        readEnvironmentVariable(size, value, "PROGRAMFILES");
    }
    out = value;
    return !out.isEmpty();
}

void MVDiskServer::makeUniqueFileName(TextString& path) {
    while (fileExists(path))
        path.incrementTrailingNumber();
}

bool copyTextSafe(char* destination, size_t destinationSize, const char* source) {
    if (!destination || destinationSize == 0)
        return false;
    if (!source)
        source = "";
    const size_t length = strlen(source);
    const size_t copied = length < destinationSize ? length : destinationSize - 1;
    memcpy(destination, source, copied);
    destination[copied] = '\0';
    return copied == length;
}

bool isEndOfFile(FILE* stream) {
    return stream && feof(stream) != 0;
}
