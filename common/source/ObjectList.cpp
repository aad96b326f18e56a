#include "ObjectList.h"

#include "ConfigFile.h"

#include <cstring>

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The entry of one line without its line end: cut at a NUL and trimmed;
// empty when nothing is left. Every reader of the list takes entries so.
void trimEntry(const char*& begin, const char*& end) {
    if (const void* nul = memchr(begin, '\0', static_cast<size_t>(end - begin)))
        end = static_cast<const char*>(nul);
    while (end > begin && isBlank(end[-1]))
        --end;
    while (begin < end && isBlank(*begin))
        ++begin;
}

void addEntry(ObjectEntries& entries, const char* begin, const char* end) {
    trimEntry(begin, end);
    if (begin == end)
        return;
    entries.emplace_back();
    entries.back().assignRange(begin, end);
}

} // namespace

ObjectEntries parseObjectList(const char* bytes, size_t size) {
    ObjectEntries entries;
    const char* end = bytes + size;
    const char* line = bytes;
    for (const char* p = bytes; p < end; ++p) {
        if (isLineEnd(*p)) {
            // Empty lines between the ends of a run trim to nothing.
            addEntry(entries, line, p);
            line = p + 1;
        }
    }
    if (line < end)
        addEntry(entries, line, end);
    return entries;
}

bool readObjectList(const TextString& path, ObjectEntries& entries) {
    entries.clear();
    std::string bytes;
    if (!readWholeFile(path, bytes))
        return false;
    entries = parseObjectList(bytes.data(), bytes.size());
    return true;
}

bool takeFirstObject(const std::string& list, TextString& entry, std::string& rest) {
    // Blank lines at the front are passed over, so none puts a line end or
    // nothing at all into the object path.
    const char* const end = list.data() + list.size();
    for (const char* line = list.data(); line < end;) {
        const char* lineEnd = line;
        while (lineEnd < end && !isLineEnd(*lineEnd))
            ++lineEnd;
        const char* first = line;
        const char* last = lineEnd;
        trimEntry(first, last);
        if (first < last) {
            entry.assignRange(first, last);
            rest = lineEnd < end ? std::string(lineEnd + 1, end) : std::string();
            return true;
        }
        line = lineEnd < end ? lineEnd + 1 : end;
    }
    return false;
}

TextString projectFolderFromText(const TextString& text) {
    const int cut = text.findLastOf("\r\n");
    if (cut < 0)
        return text;
    return text.substring(0, cut);
}
