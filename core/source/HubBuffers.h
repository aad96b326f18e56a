// How the exports read their arguments and write into Ardune's buffers.
// Ardune owns every buffer: nothing is ever written past the size passed
// with it, and an input text is never read past that size.
#pragma once

#include "TextString.h"

#include <cstdint>

// Argument 1: a NUL-terminated text, null giving the null text.
TextString argumentText(const char* text);

// An input text in a buffer: read up to its NUL or its size, whichever
// comes first. A null buffer or a size below 1 gives the null text.
TextString bufferText(const char* buffer, int size);

// Copies text and its NUL into the buffer, cut to size - 1 bytes. A null
// buffer or a size below 1 receives nothing. A null text writes "".
void returnText(const TextString& text, char* buffer, int size);

// Little-endian 32-bit values at a byte offset, written only when the
// buffer holds all four bytes.
bool writeInt32At(char* buffer, int size, int offset, int32_t value);
bool writeFloatAt(char* buffer, int size, int offset, float value);

// The number argument as a table index: truncated toward zero. NaN, values
// outside the int range and indices outside [0, count) are refused.
bool indexFromNumber(double number, int count, int& index);
