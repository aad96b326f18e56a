/*
 * Converts Ardune's raw arguments into TextString values and writes results into its buffers, with
 * each read and write bounded by the size passed in.
 */
#include "HubBuffers.h"

#include <cmath>
#include <cstring>

TextString argumentText(const char* text) { return TextString(text); }

TextString bufferText(const char* buffer, int size) {
    if (!buffer || size < 1)
        return TextString();
    // memchr looks at no more than size bytes, so a buffer without a NUL ends at its size.
    const void* nul = memchr(buffer, '\0', static_cast<size_t>(size));
    const char* end = nul ? static_cast<const char*>(nul) : buffer + size;
    TextString result;
    // A leading NUL gives the empty text "", not the null text, so an empty input stays distinct
    // from a missing buffer.
    if (end == buffer)
        result = "";
    else
        result.assignRange(buffer, end);
    return result;
}

void returnText(const TextString& text, char* buffer, int size) {
    if (!buffer || size < 1)
        return;
    size_t length = static_cast<size_t>(text.length());
    if (length > static_cast<size_t>(size) - 1)
        length = static_cast<size_t>(size) - 1;
    if (length > 0)
        memcpy(buffer, text.text(), length);
    // With size 1 only the NUL is written.
    buffer[length] = '\0';
}

bool writeInt32At(char* buffer, int size, int offset, int32_t value) {
    if (!buffer || offset < 0 || size < 4 || offset > size - 4)
        return false;
    const uint32_t bits = static_cast<uint32_t>(value);
    // The bytes are written lowest first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i)
        buffer[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return true;
}

bool writeFloatAt(char* buffer, int size, int offset, float value) {
    int32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return writeInt32At(buffer, size, offset, bits);
}

bool indexFromNumber(double number, int count, int& index) {
    // Compare before converting: NaN fails both tests, and no value outside
    // the int range is ever converted.
    if (!(number > -1.0 && number < static_cast<double>(count)))
        return false;
    // Example: -0.5 passes the range test and truncates to 0, so every number in (-1, 1) selects
    // index 0.
    index = static_cast<int>(number);
    return index >= 0 && index < count;
}
