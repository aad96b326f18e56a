// "KEY = VALUE" settings files ("Qev_Config.txt" and the files Ardune names)
// and the small line and value helpers that other readers share.
//
// Keys compare after ASCII upper-casing; the newest written line stands at
// the top of the file; one pair of surrounding double quotes is removed from
// a value on reading. Files are read and written in binary: a rewrite keeps
// every other line's bytes, CR LF included.
#pragma once

#include "TextString.h"

#include <string>

// The value of the first line from the top whose key equals key; the null
// text when there is none or the file cannot be read. found (may be null)
// tells whether such a line exists.
TextString readConfigValue(const TextString& path, const TextString& key, bool* found);

// Puts "KEY = value" LF at the top of the file and drops every older line of
// that key; found (may be null) tells whether one was dropped. The file is
// replaced only when the new content was written whole. A key or value
// holding CR or LF is refused (false, file untouched): it would add a line.
// So is an existing file that cannot be read; only a missing one is empty.
bool writeConfigValue(const TextString& path, const TextString& key, const TextString& value,
                      bool* found);

// The same two operations on bytes already in memory: the value lookup, and
// the content that the rewrite puts on disk.
TextString findConfigValue(const char* data, size_t size, const TextString& key, bool* found);
std::string rewriteConfigContent(const char* data, size_t size, const TextString& key,
                                 const TextString& value, bool* found);

// The first byte after the first run of CR and LF bytes of a NUL-terminated
// text; null when the text ends first (or for a null pointer).
const char* nextLine(const char* text);

// Splits one line (its line end may be included) at its first "=" into a
// trimmed key and value. False, leaving both untouched, for a null begin, an
// empty range or an empty key; an empty value gives the null text.
bool splitKeyValue(const char* begin, const char* end, TextString& key, TextString& value);

// False for "No", "0", "False" and "#f" in any case; true otherwise, "" too.
bool isTrueWord(const TextString& text);

// The leading number of a text as the scanf "%f" conversion reads it into a
// 32-bit float. False when the text does not start with a number.
bool scanNumber(const TextString& text, float& value);
// scanNumber's value, or 0 when there is none.
float scanFloat(const TextString& text);
// scanFloat truncated toward zero and clamped to the int range; NaN and a
// text that is not a number give 0.
int scanInt(const TextString& text);
// The same conversion for a float already read.
int truncateToInt(float value);

// Reads a whole file of any size in binary; false when it does not open or
// a read fails.
bool readWholeFile(const TextString& path, std::string& bytes);
