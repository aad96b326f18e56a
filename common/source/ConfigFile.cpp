/*
 * Reads and rewrites "KEY = VALUE" text, either in memory or in a file. readConfigValue and
 * writeConfigValue load the whole file with readWholeFile, then pass the bytes to findConfigValue
 * or rewriteConfigContent. Both walk the content with lineAfter, split each line with
 * splitKeyValue and compare upper-cased keys. The rewrite puts the new line first and copies every
 * other line byte for byte, and AtomicFileWriter replaces the file only after a successful commit.
 * The number helpers turn a value text into a float or a clamped int.
 */
#include "ConfigFile.h"

#include "AtomicFile.h"
#include "DiskServer.h"
#include "FileOpen.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The start of the line after the one at p, within [p, end): past the first
// run of CR and LF bytes, or end when there is none.
const char* lineAfter(const char* p, const char* end) {
    while (p < end && !isLineBreak(*p))
        ++p;
    // A whole run of breaks is skipped at once, so CR LF pairs and blank lines never start a line
    // of their own.
    while (p < end && isLineBreak(*p))
        ++p;
    return p;
}

void trimBlanks(const char*& begin, const char*& end) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// The key of one line, upper-cased; false for a line without a key.
bool lineKey(const char* begin, const char* end, TextString& key) {
    TextString value;
    if (!splitKeyValue(begin, end, key, value))
        return false;
    key.toUpper();
    return true;
}

TextString upperCased(const TextString& text) {
    TextString copy(text);
    copy.toUpper();
    return copy;
}

bool holdsLineBreak(const TextString& text) {
    return text.text() && strpbrk(text.text(), "\r\n") != nullptr;
}

} // namespace

const char* nextLine(const char* text) {
    if (!text)
        return nullptr;
    while (*text && !isLineBreak(*text))
        ++text;
    if (!*text)
        return nullptr;
    // The whole run of breaks is skipped, so "a\r\n\r\nb" gives a pointer at "b"; breaks with
    // nothing after them give null.
    while (isLineBreak(*text))
        ++text;
    return *text ? text : nullptr;
}

bool splitKeyValue(const char* begin, const char* end, TextString& key, TextString& value) {
    if (!begin || end <= begin)
        return false;
    const char* stop = end;
    // Line-end and blank bytes are cut before the search for "=", so "Key = v \r\n" gives a stop
    // just after "v".
    while (stop > begin && (isLineBreak(stop[-1]) || isBlank(stop[-1])))
        --stop;
    const char* equals =
        static_cast<const char*>(memchr(begin, '=', static_cast<size_t>(stop - begin)));
    const char* keyBegin = begin;
    // Without "=", the whole trimmed line is the key and the value is empty, so "FLAG" gives the
    // key FLAG.
    const char* keyEnd = equals ? equals : stop;
    trimBlanks(keyBegin, keyEnd);
    if (keyBegin == keyEnd)
        return false;
    const char* valueBegin = equals ? equals + 1 : stop;
    const char* valueEnd = stop;
    trimBlanks(valueBegin, valueEnd);
    key.assignRange(keyBegin, keyEnd);
    value.assignRange(valueBegin, valueEnd);
    return true;
}

TextString findConfigValue(const char* data, size_t size, const TextString& key, bool* found) {
    if (found)
        *found = false;
    if (!data)
        return TextString();
    const TextString wanted = upperCased(key);
    // The content is a NUL-terminated text: a NUL byte ends it.
    const char* end = data + strnlen(data, size);
    // The first matching line wins, and the rewrite puts the newest line at the top, so the newest
    // value is found.
    for (const char* line = data; line < end;) {
        const char* next = lineAfter(line, end);
        TextString lineKeyText, value;
        if (splitKeyValue(line, next, lineKeyText, value)) {
            lineKeyText.toUpper();
            if (compareN(lineKeyText.text(), wanted.text(), 0) == 0) {
                if (found)
                    *found = true;
                const int length = value.length();
                // length > 1 leaves a lone quote as it is; "\"ab\"" loses only its outer pair.
                if (length > 1 && value.text()[0] == '"' && value.text()[length - 1] == '"')
                    return value.substring(1, length - 1);
                return value;
            }
        }
        line = next;
    }
    return TextString();
}

std::string rewriteConfigContent(const char* data, size_t size, const TextString& key,
                                 const TextString& value, bool* found) {
    if (found)
        *found = false;
    const TextString wanted = upperCased(key);
    std::string content;
    // The extra 4 bytes hold " = " and the LF.
    content.reserve(size + static_cast<size_t>(wanted.length() + value.length()) + 4);
    // An empty key or value appends nothing, so its text pointer is never read.
    if (!wanted.isEmpty())
        content += wanted.text();
    content += " = ";
    if (!value.isEmpty())
        content += value.text();
    content += '\n';
    // Every line keeps its own bytes and line end; only lines of the key go.
    const char* end = data ? data + size : data;
    for (const char* line = data; line < end;) {
        const char* next = lineAfter(line, end);
        TextString lineKeyText;
        // Every line with the key is dropped, duplicates included, and found reports whether any
        // was.
        if (lineKey(line, next, lineKeyText) &&
            compareN(lineKeyText.text(), wanted.text(), 0) == 0) {
            if (found)
                *found = true;
        } else {
            content.append(line, static_cast<size_t>(next - line));
        }
        line = next;
    }
    return content;
}

TextString readConfigValue(const TextString& path, const TextString& key, bool* found) {
    if (found)
        *found = false;
    std::string bytes;
    if (!readWholeFile(path, bytes))
        return TextString();
    return findConfigValue(bytes.c_str(), bytes.size(), key, found);
}

bool writeConfigValue(const TextString& path, const TextString& key, const TextString& value,
                      bool* found) {
    if (found)
        *found = false;
    if (path.isEmpty() || holdsLineBreak(key) || holdsLineBreak(value))
        return false;
    // Only a missing file counts as empty: one that exists but cannot be read
    // (held by another writer) would otherwise be replaced by a single line.
    std::string old;
    if (!readWholeFile(path, old) && MVDiskServer::fileExists(path))
        return false;
    const std::string content = rewriteConfigContent(old.data(), old.size(), key, value, found);
    // A failed write returns before commit, so the old file stays in place.
    AtomicFileWriter writer(path);
    if (!writer.write(content.data(), content.size()))
        return false;
    return writer.commit();
}

bool isTrueWord(const TextString& text) {
    for (const char* word : {"No", "0", "False", "#f"})
        if (compareNoCaseN(text.text(), word, 0) == 0)
            return false;
    return true;
}

bool scanNumber(const TextString& text, float& value) {
    float scanned = 0.0f;
    // A null text scans as "" and therefore fails.
    if (sscanf(text.text() ? text.text() : "", "%f", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

float scanFloat(const TextString& text) {
    float value = 0.0f;
    return scanNumber(text, value) ? value : 0.0f;
}

int truncateToInt(float value) {
    // Only NaN compares unequal to itself.
    if (value != value)
        return 0;
    // 2147483648 is a float exactly; everything at or beyond it clamps.
    if (value >= 2147483648.0f)
        return INT_MAX;
    // -2147483648 equals INT_MIN exactly and so passes to the cast; anything below it clamps.
    if (value < -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

int scanInt(const TextString& text) {
    return truncateToInt(scanFloat(text));
}

bool readWholeFile(const TextString& path, std::string& bytes) {
    bytes.clear();
    FILE* file = openShared(path.text(), "r");
    if (!file)
        return false;
    char chunk[65536];
    size_t got;
    // fread returns 0 at the end of the file and on an error; ferror afterwards tells the two
    // apart.
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    const bool ok = !ferror(file);
    fclose(file);
    // On a read error the bytes gathered so far are dropped, so a caller never gets part of a
    // file.
    if (!ok)
        bytes.clear();
    return ok;
}
