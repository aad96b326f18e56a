// Free text helpers of the mesh library.
#pragma once

// 0 for "No", "0", "False", "#f"; 1 for "Yes", "1", "True", "#t" (ASCII case
// ignored, whole text only); -1 for anything else, null included.
int parseTriStateBool(const char* text);

// printf into the caller's buffer of size bytes; the result is cut to fit
// and always terminated (nothing is written when size < 1). The format is a
// literal of the caller's.
void formatToBuffer(char* buffer, int size, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
