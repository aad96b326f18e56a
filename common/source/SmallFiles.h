// Single small files and starting programs: the exchange files between
// deliverables (an application id, a project folder, an object path) go
// through readTextFile and writeTextFile, so their limits bind every writer.
#pragma once

#include "TextString.h"

constexpr int kMaxReadTextFileBytes = 4096;
constexpr int kMaxWriteTextFileChars = 32768;

// A whole file of at most 4096 bytes, read in text mode. Fails (and leaves
// the null text) when the file is missing, too large, or reads back fewer
// bytes than its size, which a CR LF pair or a 0x1A byte causes.
bool readTextFile(const TextString& path, TextString& out);

// Replaces the file whole by text (1 to 32768 characters), LF written as
// CR LF; a write that fails leaves the old file. An empty or longer text
// fails and leaves the file empty.
bool writeTextFile(const TextString& path, const TextString& text);

// Windows DeleteFileA; false for an empty path.
bool deleteFile(const TextString& path);

// Silent shell deletion of everything the pattern names.
bool deleteFiles(const TextString& pattern, bool recursive, bool allowUndo);

// Starts a ".bat" (any case, hidden) or ".exe" (lower case, shown) file
// through the shell in its own folder. True when the shell accepted it.
bool launchFile(const TextString& path, const TextString& parameters);
bool launchFileAsAdmin(const TextString& path, const TextString& parameters);

void sleepMs(int milliseconds);

template <typename T> void DeleteIfNotNull(T* block) { delete block; }
