#include "MayaScan.h"

#include "TextString.h"

#include <climits>
#include <limits>

namespace maya {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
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

bool readIntEntry(const char*& p, const char* end, int& value) {
    p = skipBlanks(p, end);
    const int64_t read = readInteger(p, end);
    value = static_cast<int>(read);
    return read >= -INT_MAX && read <= INT_MAX;
}

namespace {

// Powers of ten as the reader's divisor reaches them, one multiplication at a
// time (exact up to 1e22, rounded the same way after that).
struct DivisorTable {
    double power[64];
    DivisorTable() {
        power[0] = 1.0;
        for (int k = 1; k < 64; ++k)
            power[k] = power[k - 1] * 10.0;
    }
};
const DivisorTable divisors;

// Below this the mantissa is exact in a double, so counting it in an integer
// gives exactly the value that the reader's double arithmetic gives.
constexpr uint64_t exactMantissa = uint64_t(1) << 53;

float toFloat(double value) {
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

// The rest of a number whose mantissa has outgrown exact integers: the
// reader's double arithmetic, digit by digit.
double readLongMantissa(const char*& p, const char* end, double mantissa, int& decimals,
                        double& sign) {
    for (; p < end; ++p) {
        const char c = *p;
        if (isDigit(c)) {
            mantissa = mantissa * 10.0 + (c - '0');
            decimals += decimals >= 0;
        } else if (c == '.') {
            decimals = 0;
        } else if (c == '+' || c == '-') {
            sign = c == '-' ? -1.0 : 1.0;
        } else {
            break;
        }
    }
    return mantissa;
}

} // namespace

float readFloat(const char*& p, const char* end) {
    uint64_t whole = 0;
    int decimals = -1; // digits since the last ".", -1 before any "."
    double sign = 1.0;
    double value = 0.0;
    for (;; ++p) {
        if (p == end) {
            value = static_cast<double>(whole);
            break;
        }
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit <= 9) {
            if (whole >= exactMantissa / 10) {
                value = readLongMantissa(p, end, static_cast<double>(whole), decimals, sign);
                break;
            }
            whole = whole * 10 + digit;
            decimals += decimals >= 0;
        } else if (*p == '.') {
            decimals = 0;
        } else if (*p == '+' || *p == '-') {
            sign = *p == '-' ? -1.0 : 1.0;
        } else {
            value = static_cast<double>(whole);
            break;
        }
    }
    if (decimals <= 0)
        return toFloat(sign * value);
    double divisor = divisors.power[decimals < 63 ? decimals : 63];
    for (int k = 63; k < decimals; ++k)
        divisor *= 10.0;
    return toFloat(sign * value / divisor);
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
