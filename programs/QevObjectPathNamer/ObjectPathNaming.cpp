/*
 * Builds the path Ardune gets for an incoming object. The object's bare name goes after the
 * project with ".adt", and is numbered until no regular file of that name exists. Then the
 * extension is dropped and a drive is put in front when there is none. The file test is passed in,
 * so the numbering never touches the disk itself.
 */
#include "ObjectPathNaming.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* kSeparators = "/\\";
constexpr const char* kArduneExtension = ".adt";
// More digits than this are kept as part of the name: their number plus
// one would no longer fit in 64 bits.
constexpr size_t kMaxNumberDigits = 18;

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}
bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A drive letter and colon, or two leading separators as a UNC path starts.
bool hasDriveOrUncStart(const std::string& path) {
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':')
        return true;
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

std::string textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

} // namespace

TextString objectNameOf(const TextString& object) {
    std::string name = textOf(object);
    const size_t separator = name.find_last_of(kSeparators);
    if (separator != std::string::npos)
        name.erase(0, separator + 1);
    // Only the last extension goes: "a/b/Head.v2.obj" gives "Head.v2".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name.c_str();
}

void makeUniqueNumberedPath(TextString& path, const RegularFileTest& isRegularFile) {
    if (!isRegularFile(path))
        return;
    std::string base = textOf(path), extension;
    const size_t dot = base.rfind('.');
    const size_t separator = base.find_last_of(kSeparators);
    // A dot counts only after the last separator, so "C:\my.proj\Head" has no extension.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        extension = base.substr(dot);
        base.erase(dot);
    }
    // With no non-digit at all, npos plus one wraps to 0 and the whole base is the digit run; for
    // "Head007" the run starts at 4.
    const size_t digitsStart = base.find_last_not_of("0123456789") + 1;
    uint64_t number = 0;
    // "Head007" gives number 7 and base "Head", so the first try is "Head8"; with no digits number
    // stays 0 and "Head.adt" tries "Head1.adt"; more than 18 digits stay in base and numbering
    // starts at 1 after them.
    if (base.size() - digitsStart <= kMaxNumberDigits) {
        for (size_t i = digitsStart; i < base.size(); ++i)
            number = number * 10 + static_cast<uint64_t>(base[i] - '0');
        base.erase(digitsStart);
    }
    do {
        ++number;
        path = (base + std::to_string(number) + extension).c_str();
    } while (isRegularFile(path));
}

TextString nameObjectPath(const TextString& project, const TextString& object,
                          const RegularFileTest& isRegularFile) {
    TextString candidate = project + objectNameOf(object) + kArduneExtension;
    makeUniqueNumberedPath(candidate, isRegularFile);
    std::string result = textOf(candidate);
    // The last dot is always the one of ".adt", which the numbering keeps at the end.
    result.erase(result.rfind('.'));
    if (!hasDriveOrUncStart(result)) {
        // Whatever stands before the first separator is no drive: it goes,
        // and the path is put on C:.
        const size_t separator = result.find_first_of(kSeparators);
        // "Proj\Head" loses "Proj" and becomes "C:\Head"; "\Proj\Head" keeps everything and
        // becomes "C:\Proj\Head"; "Head" becomes "C:Head".
        if (separator != std::string::npos && separator > 0)
            result.erase(0, separator);
        result.insert(0, "C:");
    }
    return result.c_str();
}
