// Ardune's typed preferences in any "KEY = VALUE" settings file: the key
// comes in buffer1, the value goes to or comes from buffer2 as a text, an
// int32 or a float32. The exports wrap these calls; everything here is free
// of the operating system.
#pragma once

#include "TextString.h"

#include <cstdint>

enum class PrefType { String, Bool, Int, Float };

// The key in buffer1, read up to its NUL or its size, trimmed of blanks and
// tabs: " K " and "K" address the same line.
TextString prefKey(const char* buffer, int size);

// A key that a write may store: not empty and without "=", which would split
// the line somewhere else on reading (CR and LF are refused by the writer).
bool isWritableKey(const TextString& key);

// 32-bit little-endian values read byte by byte (Ardune's buffer may be
// unaligned); false, value untouched, for a null buffer or fewer than 4 bytes.
bool readInt32From(const char* buffer, int size, int32_t& value);
bool readFloatFrom(const char* buffer, int size, float& value);

// The text a typed write stores: the text in buffer2, "TRUE"/"FALSE", "%d"
// or "%f" of the float widened to double. False when buffer2 holds no number.
bool prefValueText(PrefType type, const char* buffer, int size, TextString& value);

// Stores a value that was read into buffer2 as its type. An empty value, a
// value that holds no number, or a buffer too small for a number leaves it
// untouched; a text is cut to the buffer's size.
void storePrefValue(PrefType type, const TextString& value, char* buffer, int size);

// The whole typed read: 1.0 when the key was found (its value may be empty),
// else 0.0.
float readPref(PrefType type, const char* file, const char* buffer1, int size1, char* buffer2,
               int size2);

// The whole typed write: 1.0 when the key was already in the file, 0.0 when
// it is new or nothing was written (a refused key, no number in buffer2, a
// file that cannot be read or written).
float writePref(PrefType type, const char* file, const char* buffer1, int size1,
                const char* buffer2, int size2);
