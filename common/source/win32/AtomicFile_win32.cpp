#include "AtomicFile.h"

#include <windows.h>

namespace {

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A target that someone holds cannot be replaced: asking first spares the
// exchange's own temporary file, which some file systems leave behind when
// it fails.
bool canBeReplaced(const char* target) {
    HANDLE file =
        CreateFileA(target, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool moveOver(const char* source, const char* target) {
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

bool fitsPathLimit(const char* target) {
    // The whole path as Windows resolves it, with its NUL.
    const DWORD needed = GetFullPathNameA(target, 0, nullptr, nullptr);
    return needed != 0 && needed <= MAX_PATH;
}

bool replaceFile(const char* source, const char* target) {
    if (!fitsPathLimit(target))
        return false;
    const DWORD attributes = GetFileAttributesA(target);
    // Only a file is exchanged; the move refuses to replace a folder.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return moveOver(source, target);
    // An existing target keeps what it was, its permissions and attributes
    // (a hidden flag, for instance): only its content is exchanged. Where
    // that cannot be done, the move replaces it.
    if (!canBeReplaced(target))
        return false;
    if (!ReplaceFileA(target, source, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
        !moveOver(source, target))
        return false;
    // Not every file system's exchange carries the attributes over, and the
    // move never does.
    const DWORD now = GetFileAttributesA(target);
    if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != (attributes & kKeptAttributes))
        SetFileAttributesA(target, (now & ~kKeptAttributes) | (attributes & kKeptAttributes));
    return true;
}

bool removeFile(const char* path) {
    return DeleteFileA(path) != 0;
}
