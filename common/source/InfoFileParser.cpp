/*
 * Lines of a keyword file are cut from a private copy of its bytes, trimmed of blanks and tabs,
 * and offered to the registered keywords in list order. The first key whose match returns true
 * stops the search, so one line sets at most one value. The key nodes belong to InfoKeyList and
 * are deleted one by one in free.
 */
#include "InfoFileParser.h"

#include "ConfigFile.h"

#include <cstring>
#include <string>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool endsLine(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

} // namespace

bool InfoKey::match(const char* line, void* target) const {
    const char* word = keyword.text() ? keyword.text() : "";
    const char* p = line;
    // A line shorter than the keyword fails here, before its NUL is compared.
    for (; *word; ++word, ++p) {
        if (*p == '\0')
            return false;
        if (caseTable[static_cast<unsigned char>(*word)] !=
            caseTable[static_cast<unsigned char>(*p)])
            return false;
    }
    // No separator is required after the keyword, so the keyword "Name" also matches the line
    // "Names x" and passes "s x" to its setter.
    if (*p == '\0') {
        setter(p, target);
        return true;
    }
    while (*p == '\t' || *p == ' ' || *p == ':' || *p == '=')
        ++p;
    if (*p != '\0')
        setter(p, target);
    return true;
}

void InfoKeyList::add(const TextString& keyword, InfoSetter setter) {
    InfoKey* key = new InfoKey;
    key->keyword = keyword;
    key->setter = setter;
    key->next = head;
    head = key;
}

void InfoKeyList::free() {
    while (head) {
        InfoKey* next = head->next;
        delete head;
        head = next;
    }
}

void InfoFileParser::offer(const char* line, void* target) const {
    for (const InfoKey* key = keys_.head; key; key = key->next)
        if (key->match(line, target))
            return;
}

void InfoFileParser::parseBytes(const char* data, size_t size, void* target) const {
    // A working copy: each line is cut in place with a NUL.
    std::string text(data ? data : "", data ? strnlen(data, size) : 0);
    char* p = &text[0];
    char* const end = p + text.size();
    while (p < end) {
        char* lineEnd = p;
        // The std::string copy always ends with a NUL, so the last line stops there even without a
        // line end.
        while (!endsLine(*lineEnd))
            ++lineEnd;
        char* next = lineEnd;
        // A whole run of CR and LF is skipped at once, so empty lines between line ends are never
        // offered.
        while (next < end && (*next == '\r' || *next == '\n'))
            ++next;
        char* begin = p;
        while (begin < lineEnd && isBlank(*begin))
            ++begin;
        while (lineEnd > begin && isBlank(lineEnd[-1]))
            --lineEnd;
        *lineEnd = '\0';
        offer(begin, target);
        p = next;
    }
}

bool InfoFileParser::parse(const TextString& path, void* target) const {
    std::string bytes;
    if (!readWholeFile(path, bytes) || bytes.empty())
        return false;
    parseBytes(bytes.data(), bytes.size(), target);
    return true;
}

TextString stripInfoQuotes(const char* value) {
    if (!value)
        return TextString();
    size_t begin = 0;
    size_t end = strlen(value);
    // For example, "abc" gives abc, "abc gives abc, and a lone " gives the null text because end
    // is not past begin.
    if (end > 0 && value[0] == '"') {
        begin = 1;
        if (end >= 2 && value[end - 1] == '"')
            --end;
    }
    if (end <= begin)
        return TextString();
    TextString result;
    result.assignRange(value + begin, value + end);
    return result;
}
