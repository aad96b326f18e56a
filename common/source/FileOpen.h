// Opening files the way every deliverable shares them: a reader denies
// writers, a writer denies everyone. Files are always opened in binary; the
// Windows text-mode translation, where a file format needs it, is done
// explicitly (TextMode.h) so that every build produces the same bytes.
#pragma once

#include <cstdio>

// mode is "r", "w" or "a", optionally with "b" and "+"; the stream is binary
// in any case. Null for a null or empty path or when the open fails.
FILE* openShared(const char* path, const char* mode);

// Creates a new file for writing in binary, denying everyone. Null when the
// name is taken already (by a file, a folder or a link, which is never
// followed) or the file cannot be made.
FILE* createNewShared(const char* path);
