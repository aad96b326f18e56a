// File and folder routines that need no instance: existence tests, path
// edits, copying, folders, reading a text file as lines, the current folder,
// the Program Files folders, executable information and a recursive search.
// Paths may mix '\' and '/'; where a routine joins a folder and a name it
// puts '\' between them. No routine shows a message or logs.
#pragma once

#include "TextString.h"

#include <cstddef>
#include <cstdio>
#include <vector>

using TextList = std::vector<TextString>;

// Environment values are read into this many bytes: 260 characters and NUL.
constexpr int kEnvironmentBufferSize = 261;
// The current folder is read into this many bytes.
constexpr int kCurrentFolderBufferSize = 512;
// copyFile moves the data through one buffer of this size.
constexpr size_t kCopyBufferSize = 1048576;

class MVDiskServer {
  public:
    // True when path names an existing regular file (not a folder).
    static bool fileExists(const TextString& path);
    // True when a find-first search finds any entry (file or folder) for the
    // path, which may hold wildcards.
    static bool entryExists(const TextString& path);
    // A bare drive ("C:") counts as a folder when its root exists.
    static bool isDirectory(const TextString& path);

    // The extension gets a '.' in front when it has none; it must not be
    // empty. Compared ignoring ASCII case. addExtension is false (and changes
    // nothing) when the path already ends with it; cutExtension is false
    // when it does not.
    static bool addExtension(TextString& path, const TextString& extension);
    static bool cutExtension(TextString& path, const TextString& extension);
    static bool hasExtension(const TextString& path, const TextString& extension);
    // Keeps the path up to and including its last separator; empty when it
    // has none. Always true.
    static bool cutToFolder(TextString& path);
    static bool getFolder(TextString& out, const TextString& path);

    // Removes an empty folder.
    static bool removeDirectory(const TextString& path);
    // Renames or moves a file or folder; fails when the target exists.
    static bool renameFile(const TextString& from, const TextString& to);
    // Byte copy. The target is replaced only when every byte was read,
    // written, flushed and closed; on any failure no partial target is left
    // and an existing target stays as it was.
    static bool copyFile(const TextString& from, const TextString& to);
    // One folder level; the parent must exist.
    static bool createDirectory(const TextString& path);

    // The file's lines in order, read in text mode; CR or LF ends a line,
    // an empty line counts, a final line end adds no empty line. On failure
    // (missing file, read error, out of memory) lines stays untouched.
    static bool readLines(const TextString& path, TextList& lines);

    // out := the process's current folder; the empty text (and false) when
    // it cannot be read into kCurrentFolderBufferSize bytes.
    static bool getCurrentDirectory(TextString& out);
    static bool setCurrentDirectory(const TextString& path);

    // The 64-bit Program Files folder ("PROGRAMW6432", else "PROGRAMFILES"
    // without a trailing " (x86)"); false and empty when neither is set.
    static bool getProgramFilesFolder(TextString& out);
    // The x86 Program Files folder ("PROGRAMFILES(X86)"). excludeNative:
    // empty when that is the native folder too, or unset. Without it an
    // unset value falls back to "PROGRAMFILES". False when out is empty.
    static bool getProgramFilesX86Folder(TextString& out, bool excludeNative);

    // Bitness and product version (major.minor) of an executable with a
    // version resource. is64 may be set even when a later step fails.
    static bool getExeInfo(const TextString& path, bool& is64, int& major, int& minor);

    // Appends folder + '\' + name for every entry matching pattern in folder
    // and, while depth > 0, in its sub-folders, pre-order in the listing's
    // own order. stopAtFirst > 0 stops after the first level that matched;
    // each deeper level gets stopAtFirst - 1. True when anything was found.
    static bool findFiles(TextList& results, const TextString& pattern, const TextString& folder,
                          int depth, int stopAtFirst);

    // Counts the number at the end of the base name up until the path names
    // no regular file.
    static void makeUniqueFileName(TextString& path);
};

// The path becomes the text after its last separator. Always true.
bool fileNameOfPath(TextString& path);

// Copies source into destination, cut to fit with its NUL. Nothing happens
// for a null destination or a size of 0; a null source gives "". False when
// the text did not fit (or nothing could be written).
bool copyTextSafe(char* destination, size_t destinationSize, const char* source);

bool isEndOfFile(FILE* stream);

// The variable's value and its size including the NUL. An unset variable,
// or a value longer than 260 characters, gives "" and size 0.
bool readEnvironmentVariable(int& size, char (&buffer)[kEnvironmentBufferSize], const char* name);

// Splits text-mode bytes into lines as they arrive in blocks of any size:
// CR LF is one line end, a lone CR or LF ends a line, 0x1A ends the data.
class LineSplitter {
  public:
    explicit LineSplitter(TextList& lines) : lines_(lines) {}
    // False once the data has ended (0x1A seen); later bytes are ignored.
    bool feed(const char* data, size_t size);
    // Adds the characters after the last line end, if any.
    void finish();

  private:
    void endLine();
    TextList& lines_;
    std::vector<char> current_;
    bool pendingCr_ = false;
    bool ended_ = false;
};
