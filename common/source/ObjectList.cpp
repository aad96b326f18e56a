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

// One line without its line end: cut at a NUL, trimmed, appended unless
// nothing is left.
void addEntry(ObjectEntries& entries, const char* begin, const char* end) {
    if (const void* nul = memchr(begin, '\0', static_cast<size_t>(end - begin)))
        end = static_cast<const char*>(nul);
    while (end > begin && isBlank(end[-1]))
        --end;
    while (begin < end && isBlank(*begin))
        ++begin;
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
    // Passing over every line end at the front, not just one, keeps a blank
    // line from putting a line end into the object path.
    size_t begin = 0;
    while (begin < list.size() && isLineEnd(list[begin]))
        ++begin;
    if (begin == list.size())
        return false;
    size_t end = begin;
    while (end < list.size() && !isLineEnd(list[end]))
        ++end;
    const size_t nul = list.find('\0', begin);
    const size_t textEnd = nul < end ? nul : end;
    if (textEnd == begin)
        entry = "";
    else
        entry.assignRange(list.data() + begin, list.data() + textEnd);
    rest = end < list.size() ? list.substr(end + 1) : std::string();
    return true;
}

TextString projectFolderFromText(const TextString& text) {
    const int cut = text.findLastOf("\r\n");
    if (cut < 0)
        return text;
    return text.substring(0, cut);
}
