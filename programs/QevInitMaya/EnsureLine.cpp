#include "EnsureLine.h"

#include "FileOpen.h"
#include "TextMode.h"

#include <cstdio>
#include <string>

namespace {

// The file's bytes as they are: text mode would end them at a 0x1A, and a
// line after it would be added again on every install.
std::string readFileBytes(const char* path) {
    std::string bytes;
    FILE* file = openShared(path, "r");
    if (!file)
        return bytes;
    char block[65536];
    size_t n = 0;
    while ((n = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, n);
    fclose(file);
    return bytes;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Does any line, without its surrounding blanks and tabs, equal the wanted
// line? Lines end at CR and LF, and at a 0x1A: an older editor leaves that
// end mark right after our line, which the installer writes with no line end.
bool holdsLine(const std::string& text, const TextString& line) {
    static const char kLineEnds[] = "\r\n\x1a";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(kLineEnds, start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        size_t last = end;
        while (first < last && isBlank(text[first]))
            ++first;
        while (last > first && isBlank(text[last - 1]))
            --last;
        const std::string candidate = text.substr(first, last - first);
        if (compareNoCaseN(candidate.c_str(), line.text(), 0) == 0 &&
            candidate.size() == static_cast<size_t>(line.length()))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool ensureLineInFile(const TextString& path, const TextString& line) {
    if (line.isEmpty())
        return true;
    const std::string text = readFileBytes(path.text());
    if (!text.empty() && holdsLine(text, line))
        return true;
    FILE* file = openShared(path.text(), "a");
    if (!file)
        return false;
    std::string bytes;
    const std::string wanted = std::string("\n") + line.text();
    appendTextModeBytes(bytes, wanted.data(), wanted.size());
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return (fclose(file) == 0) && written;
}
