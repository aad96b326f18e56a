/*
 * Reads the word forms of a yes/no setting, and formats into a caller's fixed buffer.
 */
#include "StringExtras.h"

#include "TextString.h"

#include <cstdarg>
#include <cstdio>

int parseTriStateBool(const char* text) {
    if (!text)
        return -1;
    static const char* const falseWords[] = {"No", "0", "False", "#f"};
    static const char* const trueWords[] = {"Yes", "1", "True", "#t"};
    // With n of 0 compareNoCaseN compares whole texts, so "Yes!" or "1 " match no word.
    for (const char* word : falseWords)
        if (compareNoCaseN(text, word, 0) == 0)
            return 0;
    for (const char* word : trueWords)
        if (compareNoCaseN(text, word, 0) == 0)
            return 1;
    return -1;
}

void formatToBuffer(char* buffer, int size, const char* fmt, ...) {
    if (!buffer || size < 1)
        return;
    // Terminated before the format is checked, so a null format leaves an empty buffer.
    buffer[0] = '\0';
    if (!fmt)
        return;
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, static_cast<size_t>(size), fmt, args);
    va_end(args);
}
