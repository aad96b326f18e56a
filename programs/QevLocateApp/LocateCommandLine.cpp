/*
 * Reads a raw Windows command line in two steps. commandLineArguments steps over the program's own
 * name, quoted or bare. parseLocateCommandLine cuts the rest into an id and a file name, and
 * rejects either when it could name another folder.
 */
#include "LocateCommandLine.h"

#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* skipBlanks(const char* p) {
    while (isBlank(*p))
        ++p;
    return p;
}

} // namespace

const char* commandLineArguments(const char* commandLine) {
    const char* p = commandLine ? commandLine : "";
    // A quoted name runs to the closing quote; with no closing quote the whole line is eaten and
    // no arguments remain.
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) {
        }
        if (*p)
            ++p;
    } else {
        while (*p && !isBlank(*p))
            ++p;
    }
    return skipBlanks(p);
}

bool parseLocateCommandLine(const char* arguments, LocateRequest& request) {
    const char* id = skipBlanks(arguments ? arguments : "");
    const char* idEnd = id;
    while (*idEnd && !isBlank(*idEnd))
        ++idEnd;
    // "Maya" alone fails here, since nothing follows the id.
    if (idEnd == id || *idEnd == '\0')
        return false;
    TextString parsedId;
    parsedId.assignRange(id, idEnd);
    parsedId.removeChars("\"");
    TextString fileName(skipBlanks(idEnd));
    fileName.removeChars("\"");
    // "." would name the applications' folder itself, as ".." its parent.
    if (parsedId.isEmpty() || parsedId.findFirstOf("\\/:") >= 0 ||
        strcmp(parsedId.text(), ".") == 0 || strstr(parsedId.text(), "..") != nullptr)
        return false;
    if (fileName.isEmpty() || fileName.findFirstOf("\\/:") >= 0)
        return false;
    request.id = parsedId;
    request.fileName = fileName;
    return true;
}
