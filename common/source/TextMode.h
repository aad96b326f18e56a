// The Windows run-time's text mode, done explicitly so that the native and
// the Windows builds read and write identical bytes.
//   writing: every LF becomes CR LF;
//   reading: CR LF becomes LF, a lone CR is kept, a 0x1A byte ends the data.
#pragma once

#include <cstddef>
#include <string>

// Appends `size` bytes of text to `out` as text mode writes them.
void appendTextModeBytes(std::string& out, const char* text, size_t size);

// Decodes `size` bytes read from disk in place; returns the decoded length.
size_t decodeTextModeBytes(char* data, size_t size);
