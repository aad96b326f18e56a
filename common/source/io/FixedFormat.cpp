// A float below 2^32 in magnitude is an integer part I (exact in 64 bits)
// plus a fraction F = k * 2^e with k < 2^24. The decimals are
// round(F * 10^p) = round(k * 5^p * 2^(e + p)), where k * 5^p < 2^64 for
// p <= 17: one multiplication and one shift give the exact digits and the
// exact tie. Larger values and infinities or NaNs go to snprintf, which is
// what this must match anyway.
#include "FixedFormat.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Powers {
    uint64_t five[maxFixedPrecision + 1];
    uint64_t ten[maxFixedPrecision + 1];
};

constexpr Powers makePowers() {
    Powers p{};
    p.five[0] = p.ten[0] = 1;
    for (int i = 1; i <= maxFixedPrecision; ++i) {
        p.five[i] = 5 * p.five[i - 1];
        p.ten[i] = 10 * p.ten[i - 1];
    }
    return p;
}

constexpr Powers powers = makePowers();

const char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// q / 2^r rounded to nearest, ties to even (r >= 1).
uint64_t shiftRoundEven(uint64_t q, int r) {
    if (r > 64)
        return 0;
    if (r == 64) // q * 5^p always has an odd factor, so q is never exactly 2^63
        return q > (1ull << 63) ? 1 : 0;
    const uint64_t n = q >> r;
    const uint64_t rest = q & ((1ull << r) - 1);
    const uint64_t half = 1ull << (r - 1);
    return (rest > half || (rest == half && (n & 1))) ? n + 1 : n;
}

// round(k * 2^e * 10^precision) = round(k * 5^precision * 2^(e + precision))
// for a fraction k * 2^e below 1, k < 2^24.
uint64_t scaledFraction(uint64_t k, int e, int precision) {
    if (k == 0)
        return 0;
    const int shift = e + precision;
    const uint64_t q = k * powers.five[precision];
    return shift >= 0 ? q << shift : shiftRoundEven(q, -shift);
}

// The last `count` digits of value, zero-padded, written backwards from end.
void writePaddedDigits(char* end, uint64_t value, int count) {
    while (count >= 2) {
        const unsigned pair = static_cast<unsigned>(value % 100);
        value /= 100;
        end -= 2;
        memcpy(end, digitPairs + 2 * pair, 2);
        count -= 2;
    }
    if (count == 1)
        *--end = static_cast<char>('0' + value % 10);
}

char* formatWithPrintf(char* out, float value, int precision) {
    char text[fixedTextCapacity + 8];
    const int n = snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(value));
    const int length = n < 0 ? 0 : (n < fixedTextCapacity ? n : fixedTextCapacity);
    memcpy(out, text, static_cast<size_t>(length));
    return out + length;
}

} // namespace

char* formatFixed(char* out, float value, int precision) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    // Infinities, NaNs and magnitudes of 2^32 and more: printf itself.
    if (precision < 1 || precision > maxFixedPrecision || biased >= 127 + 32)
        return formatWithPrintf(out, value, precision);
    if (bits >> 31)
        *out++ = '-';
    // |value| = m * 2^e with m < 2^24.
    const uint64_t m = biased == 0 ? (bits & 0x7FFFFFu) : ((bits & 0x7FFFFFu) | 0x800000u);
    const int e = (biased == 0 ? 1 : biased) - 150;
    uint64_t integer = 0, decimals = 0;
    if (e >= 0) {
        integer = m << e;
    } else if (e > -64) {
        integer = m >> -e;
        decimals = scaledFraction(m & ((uint64_t(1) << -e) - 1), e, precision);
    } else {
        decimals = scaledFraction(m, e, precision);
    }
    if (decimals == powers.ten[precision]) {
        ++integer;
        decimals = 0;
    }
    out = std::to_chars(out, out + 24, integer).ptr;
    *out++ = '.';
    writePaddedDigits(out + precision, decimals, precision);
    return out + precision;
}
