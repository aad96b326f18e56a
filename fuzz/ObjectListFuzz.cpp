// The object list's readers on any bytes. The parse must equal a plain
// reading of the rules (lines end at runs of CR and LF, cut at a NUL,
// trimmed, blank ones skipped); walking the list one entry at a time must
// give the same entries before trimming and always make progress; the
// project folder must be the text before its last line end.
#include "ObjectList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string line) {
    line = line.c_str(); // a line ends at its NUL
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

Texts reference(const std::string& bytes) {
    Texts entries;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        const std::string line = trimmed(bytes.substr(at, end - at));
        if (!line.empty())
            entries.push_back(line);
        while (end < bytes.size() && isLineEnd(bytes[end]))
            ++end;
        at = end;
    }
    return entries;
}

Texts strings(const ObjectEntries& entries) {
    Texts out;
    for (const TextString& e : entries)
        out.emplace_back(e.text() ? e.text() : "");
    return out;
}

void check(bool ok) {
    if (!ok)
        abort();
}

void checkWalk(const std::string& bytes, const Texts& parsed) {
    std::string list = bytes;
    TextString entry;
    std::string rest;
    Texts walked;
    while (takeFirstObject(list, entry, rest)) {
        check(rest.size() < list.size());
        const std::string text = entry.text() ? entry.text() : "";
        check(text.find_first_of("\r\n") == std::string::npos);
        // Taken as the whole-list reader takes it: trimmed, never empty.
        check(!text.empty() && trimmed(text) == text);
        walked.push_back(text);
        list.swap(rest);
    }
    check(parseObjectList(list.data(), list.size()).empty());
    check(walked == parsed);
}

void checkProjectFolder(const std::string& bytes) {
    const std::string text = bytes.c_str();
    const TextString folder = projectFolderFromText(text.empty() ? nullptr : text.c_str());
    const std::string got = folder.text() ? folder.text() : "";
    const size_t cut = text.find_last_of("\r\n");
    check(got == (cut == std::string::npos ? text : text.substr(0, cut)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Texts parsed = strings(parseObjectList(bytes.data(), bytes.size()));
    check(parsed == reference(bytes));
    for (const std::string& e : parsed)
        check(!e.empty() && !isBlank(e.front()) && !isBlank(e.back()) &&
              e.find_first_of("\r\n") == std::string::npos);

    // What the core library (LF) and the return side (CR LF) would write
    // back reads as the same entries.
    for (const char* end : {"\n", "\r\n"}) {
        std::string written;
        for (const std::string& e : parsed)
            written += e + end;
        check(strings(parseObjectList(written.data(), written.size())) == parsed);
    }
    checkWalk(bytes, parsed);
    checkProjectFolder(bytes);
    return 0;
}
