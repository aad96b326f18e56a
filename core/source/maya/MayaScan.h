// Readers over one line of a Maya ASCII file. Every reader stops at the end
// of the line it is given and never reads past it; numbers never overflow.
#pragma once

#include <cstddef>
#include <cstdint>

namespace maya {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline const char* skipBlanks(const char* p, const char* end) {
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// Integer reader: "+" and "-" set the sign wherever they stand among the
// digits ("1-2" reads as -12), any other byte stops it, no digits read as 0.
// The magnitude saturates at integerLimit, so callers range-check the
// result instead of meeting an overflow.
constexpr int64_t integerLimit = int64_t(1) << 40;
int64_t readInteger(const char*& p, const char* end);

// An integer after blanks, as an int: false when it lies outside
// -INT_MAX..INT_MAX (an id or count that fits no table).
bool readIntEntry(const char*& p, const char* end, int& value);

// Float reader: digits, "+"/"-" and "." as the integer reader reads them, the
// value being mantissa / divisor where every digit after a "." multiplies
// the divisor by ten. Exponents are not read ("1e-05" reads as 1).
float readFloat(const char*& p, const char* end);

// Skips a run of "+", "-" and digits.
const char* skipSignedDigits(const char* p, const char* end);

// True when [p, end) begins with the literal, ASCII case ignored.
bool startsWithNoCase(const char* p, const char* end, const char* literal, size_t length);
template <size_t N>
bool startsWithNoCase(const char* p, const char* end, const char (&literal)[N]) {
    return startsWithNoCase(p, end, literal, N - 1);
}

// "setAttr -s" N attribute, with p at the line's first non-blank byte and the
// attribute given with its quotes (for instance "\".fc\""). False when the
// line is not that statement.
bool readCountStatement(const char* p, const char* end, const char* attribute, size_t length,
                        int64_t& count);
template <size_t N>
bool readCountStatement(const char* p, const char* end, const char (&attribute)[N],
                        int64_t& count) {
    return readCountStatement(p, end, attribute, N - 1, count);
}

// The index range after a header literal such as "setAttr \".fc[": "first:last",
// or a single index "7" read as 7:7. p points just past the literal.
void readIndexRange(const char* p, const char* end, int64_t& first, int64_t& last);

} // namespace maya
