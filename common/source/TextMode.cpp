/*
 * Converts line ends between memory and disk form by hand: the writer expands each LF into a new
 * string, and the reader rewrites the bytes it was given in place.
 */
#include "TextMode.h"

#include <cstring>

void appendTextModeBytes(std::string& out, const char* text, size_t size) {
    out.reserve(out.size() + size + size / 16);
    const char* end = text + size;
    while (text < end) {
        const char* lf = static_cast<const char*>(memchr(text, '\n', static_cast<size_t>(end - text)));
        if (!lf) {
            out.append(text, end);
            break;
        }
        out.append(text, lf);
        out.append("\r\n", 2);
        text = lf + 1;
    }
}

size_t decodeTextModeBytes(char* data, size_t size) {
    size_t in = 0, out = 0;
    while (in < size) {
        const char c = data[in];
        if (c == '\x1a')
            break;
        // out never passes in, so writing back into data never overwrites a byte still to be read;
        // "a\r\r\nb" decodes to "a\r\nb".
        if (c == '\r' && in + 1 < size && data[in + 1] == '\n') {
            data[out++] = '\n';
            in += 2;
            continue;
        }
        data[out++] = c;
        ++in;
    }
    return out;
}
