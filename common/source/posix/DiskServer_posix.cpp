// The folder and environment routines that portable code (the log, the
// settings) uses, so that it also runs natively.
#include "DiskServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool MVDiskServer::removeDirectory(const TextString& path) {
    return !path.isEmpty() && rmdir(path.text()) == 0;
}

// Empty paths are refused before any system call is made.
bool MVDiskServer::renameFile(const TextString& from, const TextString& to) {
    if (from.isEmpty() || to.isEmpty())
        return false;
    // Like Windows: an existing target is never replaced.
    if (renameat2(AT_FDCWD, from.text(), AT_FDCWD, to.text(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL (the file system refuses the flag) and ENOSYS (the kernel lacks renameat2) fall back
    // to the check below. Any other error, such as EEXIST for an existing target, is a real
    // failure.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // lstat also sees a dangling symbolic link at the target, so even such a link blocks the plain
    // rename.
    struct stat status;
    return lstat(to.text(), &status) != 0 && rename(from.text(), to.text()) == 0;
}

bool MVDiskServer::createDirectory(const TextString& path) {
    return !path.isEmpty() && mkdir(path.text(), 0777) == 0;
}

bool MVDiskServer::getCurrentDirectory(TextString& out) {
    // getcwd fails when the folder's path does not fit the buffer; out is then emptied rather than
    // left holding an earlier value.
    char folder[kCurrentFolderBufferSize];
    if (!getcwd(folder, sizeof folder)) {
        out = "";
        return false;
    }
    out = folder;
    return true;
}

bool MVDiskServer::setCurrentDirectory(const TextString& path) {
    return !path.isEmpty() && chdir(path.text()) == 0;
}

// size counts the terminating NUL, so "abc" gives size 4. An unset or empty variable, or one of
// kEnvironmentBufferSize characters or more, gives false with an empty buffer and size 0.
bool readEnvironmentVariable(int& size, char (&buffer)[kEnvironmentBufferSize], const char* name) {
    const char* value = getenv(name);
    const size_t length = value ? strlen(value) : 0;
    if (length == 0 || length >= static_cast<size_t>(kEnvironmentBufferSize)) {
        buffer[0] = '\0';
        size = 0;
        return false;
    }
    // length + 1 copies the NUL as well; the bound check above keeps it inside the buffer.
    memcpy(buffer, value, length + 1);
    size = static_cast<int>(length) + 1;
    return true;
}
