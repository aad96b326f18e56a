// Making sure that a text file of the user's holds one line, as Maya's
// "userSetup.mel" files must source our start-up script.
#pragma once

#include "TextString.h"

// True when the file holds the line, or the line was appended to it (the
// file is created when missing). An existing line (ended by CR, LF or a
// 0x1A) matches when it equals the wanted one, ASCII case ignored, after its
// own leading and trailing blanks and tabs are dropped. The line is appended
// in place, after a line end (CR LF), with no line end of its own, so the
// file stays the same file with its owner and rights. An empty line is there
// already: nothing is done. False when the file cannot be opened for
// appending or the append fails.
bool ensureLineInFile(const TextString& path, const TextString& line);
