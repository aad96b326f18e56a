#include "SmallFiles.h"

#include "AtomicFile.h"
#include "FileOpen.h"
#include "FileWrappers.h"
#include "TextMode.h"

#include <string>

bool readTextFile(const TextString& path, TextString& out) {
    out.release();
    if (path.isEmpty())
        return false;
    FILE* file = openShared(path.text(), "r");
    if (!file)
        return false;
    // 64-bit: the run-time's long position says nothing past 2 GB.
    const int64_t size = fileLength64(file);
    if (size < 0 || size > kMaxReadTextFileBytes) {
        fclose(file);
        return false;
    }
    std::string bytes(static_cast<size_t>(size), ' ');
    const size_t read = fread(&bytes[0], 1, bytes.size(), file);
    fclose(file);
    // Text mode reads fewer bytes than the size when it folds CR LF or stops
    // at 0x1A; such a file is refused.
    const size_t decoded = decodeTextModeBytes(&bytes[0], read);
    if (decoded != static_cast<size_t>(size))
        return false;
    if (size > 0)
        out = bytes.c_str();
    return true;
}

bool writeTextFile(const TextString& path, const TextString& text) {
    if (path.isEmpty())
        return false;
    // An empty or over-long text still leaves an empty file (an application
    // id file that names nothing), and fails.
    const int length = text.length();
    const bool fits = length >= 1 && length <= kMaxWriteTextFileChars;
    std::string bytes;
    if (fits)
        appendTextModeBytes(bytes, text.text(), static_cast<size_t>(length));
    // Whole or nothing: a write that fails leaves the old text.
    AtomicFileWriter file(path);
    return file.write(bytes.data(), bytes.size()) && file.commit() && fits;
}
