#include "MayaScan.h"

#include "TextString.h"

#include <limits>

namespace maya {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

int64_t readInteger(const char*& p, const char* end) {
    int64_t value = 0;
    int64_t sign = 1;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '+') {
            sign = 1;
        } else if (c == '-') {
            sign = -1;
        } else if (isDigit(c)) {
            value = value * 10 + (c - '0');
            if (value > integerLimit)
                value = integerLimit;
        } else {
            break;
        }
    }
    return sign * value;
}

float readFloat(const char*& p, const char* end) {
    double mantissa = 0.0;
    double divisor = 0.0;
    double sign = 1.0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '+') {
            sign = 1.0;
        } else if (c == '-') {
            sign = -1.0;
        } else if (c == '.') {
            divisor = 1.0;
        } else if (isDigit(c)) {
            mantissa = mantissa * 10.0 + (c - '0');
            divisor *= 10.0;
        } else {
            break;
        }
    }
    const double value = divisor > 0.0 ? sign * mantissa / divisor : sign * mantissa;
    // Only thousands of digits get here; converting them unchecked would be
    // undefined, so they end as the infinity that rounding would give.
    constexpr float floatMax = std::numeric_limits<float>::max();
    constexpr double roundsToInfinity = 3.4028235677973366e38; // float max + half an ulp
    if (value > floatMax || value < -floatMax) {
        const float magnitude = (value >= roundsToInfinity || value <= -roundsToInfinity)
                                    ? std::numeric_limits<float>::infinity()
                                    : floatMax;
        return value > 0 ? magnitude : -magnitude;
    }
    return static_cast<float>(value);
}

const char* skipSignedDigits(const char* p, const char* end) {
    while (p < end && (isDigit(*p) || *p == '+' || *p == '-'))
        ++p;
    return p;
}

bool startsWithNoCase(const char* p, const char* end, const char* literal, size_t length) {
    if (static_cast<size_t>(end - p) < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (caseTable[static_cast<unsigned char>(p[i])] !=
            caseTable[static_cast<unsigned char>(literal[i])])
            return false;
    return true;
}

bool readCountStatement(const char* p, const char* end, const char* attribute, size_t length,
                        int64_t& count) {
    if (!startsWithNoCase(p, end, "setAttr -s"))
        return false;
    p = skipBlanks(p + 10, end);
    const int64_t value = readInteger(p, end);
    p = skipBlanks(p, end);
    if (!startsWithNoCase(p, end, attribute, length))
        return false;
    count = value;
    return true;
}

void readIndexRange(const char* p, const char* end, int64_t& first, int64_t& last) {
    p = skipBlanks(p, end);
    first = readInteger(p, end);
    if (p < end && *p == ':') {
        ++p;
        last = readInteger(p, end);
    } else {
        last = first;
    }
}

} // namespace maya
