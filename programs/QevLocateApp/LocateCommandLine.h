// The locator's command line: an application id, blanks or tabs, and the
// file name of the application's executable, e.g. 'Maya maya.exe' or, as the
// core library passes a shipped "LOCATE_COMMAND", '"Maya" "maya.exe"'.
// No operating system needed.
#pragma once

#include "TextString.h"

struct LocateRequest {
    TextString id;
    TextString fileName;
};

// The command line after the program's own name (quoted or not) and the
// blanks or tabs that follow it.
const char* commandLineArguments(const char* commandLine);

// Splits the arguments. Leading blanks and tabs are skipped; the id runs to
// the next blank or tab, the file name is the rest; double quotes are
// removed from both. False (a malformed command line) when either is empty,
// when nothing follows the id, when the id is "." or holds '\', '/', ':' or
// ".." or the file name '\', '/' or ':': both come from a file anyone can write,
// and may not lead the locator's writes or its search out of their folders.
bool parseLocateCommandLine(const char* arguments, LocateRequest& request);
