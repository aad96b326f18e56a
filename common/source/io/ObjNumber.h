// The number grammar of OBJ vertex and texture-vertex lines, computed in
// float32 step by step as the file format's reader always has:
//   [+|-] digits [. digits] [e [+|-] digits]   or   . digits [e ...]
// value := value * 10 + digit for every mantissa digit, the divisor
// := divisor * 10 for every decimal, the result value / divisor * sign,
// times a power of ten made by repeated squaring (its reciprocal for a
// negative exponent). Only a blank or a line end ends a number; any other
// character ("E", ",", a second ".") makes it bad.
//
// While the mantissa is an integer below 2^24 the float steps are exact, so
// it is gathered as an integer until then: the same result, fewer float
// operations.
#pragma once

#include "ObjBlockReader.h"

#include <cstdint>

enum class NumberEnd { Blank, LineEnd, Bad };

namespace objnumber {

// fl(fl(... fl(1 * 10) ...) * 10): the divisor after n decimals; infinite
// from 39 on.
constexpr int divisorCount = 48;
struct DivisorTable {
    float value[divisorCount];
};
extern const DivisorTable divisors;

inline float divisorFor(int decimals) {
    return divisors.value[decimals < divisorCount ? decimals : divisorCount - 1];
}

// 10^exponent in float32 by repeated squaring.
inline float powerOfTen(int exponent) {
    float result = 1.0f, base = 10.0f;
    while (exponent > 0) {
        if (exponent & 1)
            result = result * base;
        base = base * base;
        exponent >>= 1;
    }
    return result;
}

// Mantissa digits: exact in an integer while below 2^24, then in float32.
struct Mantissa {
    uint32_t exact = 0;
    float value = 0.0f;
    bool inFloat = false;

    void add(unsigned digit) {
        if (!inFloat) {
            if (exact <= 1677720u) { // exact * 10 + 9 < 2^24
                exact = exact * 10u + digit;
                return;
            }
            value = static_cast<float>(exact);
            inFloat = true;
        }
        value = value * 10.0f;
        value = value + static_cast<float>(digit);
    }
    float get() const { return inFloat ? value : static_cast<float>(exact); }
};

inline NumberEnd endOf(char c) {
    if (isBlank(c))
        return NumberEnd::Blank;
    return isLineEnd(c) ? NumberEnd::LineEnd : NumberEnd::Bad;
}

} // namespace objnumber

// Reads the number that starts at p (with "+", "-", "." or a digit). On
// return p is at the character that ended it (for Bad, the offending one).
inline NumberEnd readObjNumber(const char*& p, float& result) {
    using namespace objnumber;
    const char* s = p;
    float sign = 1.0f;
    Mantissa mantissa;
    int decimals = 0;
    bool inFraction = false;
    if (*s == '-' || *s == '+') {
        sign = *s == '-' ? -1.0f : 1.0f;
        ++s;
    } else if (*s == '.') {
        inFraction = true;
        ++s;
    }
    if (!inFraction) {
        for (; isDigit(*s); ++s)
            mantissa.add(static_cast<unsigned>(*s - '0'));
        if (*s == '.') {
            inFraction = true;
            ++s;
        } else if (*s != 'e') {
            p = s;
            const NumberEnd end = endOf(*s);
            result = mantissa.get() * sign;
            return end;
        }
    }
    if (inFraction) {
        for (; isDigit(*s); ++s, ++decimals)
            mantissa.add(static_cast<unsigned>(*s - '0'));
        if (*s != 'e') {
            p = s;
            result = mantissa.get() / divisorFor(decimals) * sign;
            return endOf(*s);
        }
    }
    ++s; // past "e"
    const float base = mantissa.get() / divisorFor(decimals) * sign;
    int exponentSign = 1;
    int exponent = 0;
    if (*s == '+' || *s == '-') {
        exponentSign = *s == '-' ? -1 : 1;
        ++s;
    } else if (!isDigit(*s)) { // no exponent after all
        p = s;
        result = base;
        return endOf(*s);
    }
    for (; isDigit(*s); ++s)
        if (exponent < 100000) // far beyond float range: the power stays infinite
            exponent = exponent * 10 + (*s - '0');
    p = s;
    const float power = powerOfTen(exponent);
    result = base * (exponentSign < 0 ? 1.0f / power : power);
    return endOf(*s);
}
