/*
 * Tests the MayaScan readers and the MayaOutput writers against fixed tables, a plain reference
 * reader and snprintf. Each reader takes a start pointer and an end pointer, and moves the start
 * pointer past what it reads, so the tests check both the value and how far the pointer moved. The
 * writers fill a caller's buffer and return a pointer one past the last character, with no NUL
 * needed.
 */
#include "MayaScan.h"
#include "MayaOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// One reader result: the value, and how many characters the reader moved past.
struct Read {
    int64_t value;
    size_t consumed;
};

// Runs readInteger over the whole string and measures the distance from the string's start to
// where the pointer was left.
Read integerOf(const std::string& text) {
    const char* p = text.c_str();
    const int64_t value = maya::readInteger(p, text.c_str() + text.size());
    return {value, static_cast<size_t>(p - text.c_str())};
}

TEST(MayaScan, IntegerReader) {
    // The table shows that a sign inside the digits sets the sign of the whole number while digits
    // keep adding up ("1-2" gives -12 over 3 characters), that a lone "-" is consumed and gives 0,
    // and that a space or ";" ends the number unconsumed.
    const struct {
        const char* text;
        int64_t value;
        size_t consumed;
    } cases[] = {
        {"12", 12, 2},
        {"-3", -3, 2},
        {"1-2", -12, 3},
        {"+7 8", 7, 2},
        {"", 0, 0},
        {"x", 0, 0},
        {"-", 0, 1},
        {"42;", 42, 2},
        {"2147483647", 2147483647, 10},
        {"-2147483648", -2147483648LL, 11},
        {"99999999999", 99999999999LL, 11},
        // Far past any table: saturates instead of overflowing.
        {"99999999999999999999999999", maya::integerLimit, 26},
        {"-99999999999999999999999999", -maya::integerLimit, 27},
    };
    // The text is streamed into each failure message so a failing case names its input.
    for (const auto& c : cases) {
        const Read read = integerOf(c.text);
        EXPECT_EQ(read.value, c.value) << c.text;
        EXPECT_EQ(read.consumed, c.consumed) << c.text;
    }
    // The reader stops at the end it is given, not at the NUL.
    const char* text = "1234";
    // The end is set two characters in, so "34" must stay unread even though the string goes on to
    // its NUL.
    const char* p = text;
    EXPECT_EQ(maya::readInteger(p, text + 2), 12);
    EXPECT_EQ(p, text + 2);
}

TEST(MayaScan, FloatReader) {
    // As in the reference reader below, "e" ends a number ("1e-05" reads as 1 over one character),
    // and a second "." restarts the divisor, so "1.2.3" gives digits 123 over 10, which is 12.3.
    const struct {
        const char* text;
        float value;
        size_t consumed;
    } cases[] = {
        {"0.25", 0.25f, 4},
        {"-.5", -0.5f, 3},
        {"7.", 7.0f, 2},
        {"12", 12.0f, 2},
        {"1e-05", 1.0f, 1},
        {"-3", -3.0f, 2},
        {"0.1", 0.1f, 3},
        {"", 0.0f, 0},
        {"1.2.3", 12.3f, 5},
        {"1-.5", -1.5f, 4},
        {"3.14159 2", 3.14159f, 7},
    };
    for (const auto& c : cases) {
        const char* p = c.text;
        const float value = maya::readFloat(p, c.text + strlen(c.text));
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(p - c.text), c.consumed) << c.text;
    }
    // Division by ten per decimal, in double, then rounded once to float.
    const char* text = "0.30000001";
    const char* p = text;
    // The expected value is built the same way, in double, and then cast to float once; rounding
    // twice could differ in the last bit.
    EXPECT_EQ(maya::readFloat(p, text + strlen(text)), static_cast<float>(30000001.0 / 1e8));
    // Digits beyond the float's range give infinity, never an undefined conversion.
    const std::string huge(60, '9');
    p = huge.c_str();
    EXPECT_EQ(maya::readFloat(p, p + huge.size()), std::numeric_limits<float>::infinity());
}

// The reader's arithmetic as plainly as it can be written: every digit
// multiplies the mantissa, and after a "." the divisor, by ten in double.
float plainFloatReader(const std::string& text) {
    // A divisor of 0 means no "." yet; it stays 0 under the multiplications until a "." sets it to
    // 1. For "12.34" the mantissa ends at 1234 and the divisor at 100, giving 12.34.
    double mantissa = 0.0, divisor = 0.0, sign = 1.0;
    for (char c : text) {
        if (c == '+' || c == '-')
            sign = c == '-' ? -1.0 : 1.0;
        else if (c == '.')
            divisor = 1.0;
        else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10.0 + (c - '0');
            divisor *= 10.0;
        } else
            break;
    }
    // With no ".", there is nothing to divide by, so the value is just the signed mantissa.
    const double value = divisor > 0.0 ? sign * mantissa / divisor : sign * mantissa;
    const float big = std::numeric_limits<float>::max();
    // Doubles above the largest float are handled here, so only in-range values reach the cast
    // below, because converting an out-of-range double to float is undefined in C++. Values below
    // the threshold round down to the largest float; the rest become infinity; both keep the sign.
    if (std::fabs(value) > big) // rounds to infinity past max + half an ulp
        return std::copysign(std::fabs(value) >= 3.4028235677973366e38 ? INFINITY : big, value);
    return static_cast<float>(value);
}

TEST(MayaScan, FloatReaderKeepsThePlainArithmeticOnLongNumbers) {
    std::mt19937 random(3);
    // Each digit appears four times in the alphabet, so digits are four times as likely as each of
    // the three symbols; sizeof minus one leaves out the NUL.
    const char alphabet[] = "0123456789012345678901234567890123456789.-+";
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        // Every tenth string may be up to 90 characters long, long enough to pass double precision
        // and the float range; the others stay at 24 or fewer.
        const size_t length = 1 + random() % (i % 10 == 0 ? 90 : 24);
        for (size_t k = 0; k < length; ++k)
            text += alphabet[random() % (sizeof alphabet - 1)];
        const char* p = text.c_str();
        const float value = maya::readFloat(p, text.c_str() + text.size());
        const float expected = plainFloatReader(text);
        // The results are compared byte for byte, so -0.0 against 0.0 counts as a mismatch, which
        // a float comparison would miss.
        ASSERT_EQ(memcmp(&value, &expected, sizeof value), 0) << text;
    }
}

TEST(MayaScan, StatementReaders) {
    // Upper-case keyword, flag and attribute still match the lower-case attribute given, and the
    // count after -s is stored.
    const std::string line = "SETATTR -S 12 \".FC\";";
    int64_t count = -1;
    EXPECT_TRUE(
        maya::readCountStatement(line.c_str(), line.c_str() + line.size(), "\".fc\"", count));
    EXPECT_EQ(count, 12);
    // An extra flag after the count and an indexed attribute make this statement a mismatch.
    const std::string other = "setAttr -s 6 -ch 24 \".fc[0:5]\"";
    EXPECT_FALSE(
        maya::readCountStatement(other.c_str(), other.c_str() + other.size(), "\".fc\"", count));
    // A statement cut off inside the attribute is refused.
    const std::string cut = "setAttr -s 6 \".f";
    EXPECT_FALSE(maya::readCountStatement(cut.c_str(), cut.c_str() + cut.size(), "\".fc\"", count));

    const struct {
        const char* text;
        int64_t first, last;
    } ranges[] = {
        {"0:3]\"", 0, 3}, {" 500:999]", 500, 999},          {"7]\"", 7, 7},
        {"7", 7, 7},      {"0:2147483647]", 0, 2147483647}, {"]", 0, 0},
    };
    // As the table shows, a single index gives first equal to last, a leading space is skipped,
    // and "]" with no digits gives 0 for both.
    for (const auto& r : ranges) {
        int64_t first = -1, last = -1;
        maya::readIndexRange(r.text, r.text + strlen(r.text), first, last);
        EXPECT_EQ(first, r.first) << r.text;
        EXPECT_EQ(last, r.last) << r.text;
    }
}

// 128 bytes hold even the largest float at five decimals, which has 39 integer digits.
std::string fixed5(float value) {
    char text[128];
    char* end = putFixed5(text, value);
    return std::string(text, end);
}

std::string printf5(float value) {
    char text[128];
    // The float converts to double exactly, so printf formats the float's own binary value.
    snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
    return text;
}

// Every golden entry is checked against snprintf as well, so the table itself is known to match
// printf: a negative value that rounds to zero keeps its minus sign, and 123456.78f prints the
// exact value the float holds.
TEST(MayaOutput, FiveDecimalsAsPrintfWritesThem) {
    const struct {
        float value;
        const char* text;
    } golden[] = {
        {0.0f, "0.00000"},
        {-0.0f, "-0.00000"},
        {0.5f, "0.50000"},
        {1.0f, "1.00000"},
        {0.1f, "0.10000"},
        {-0.000004f, "-0.00000"},
        {0.000005f, "0.00000"},
        {0.125f, "0.12500"},
        {2.000005f, "2.00001"},
        {0.999999f, "1.00000"},
        {-1.5f, "-1.50000"},
        {123456.78f, "123456.78125"},
        {1e10f, "10000000000.00000"},
        {0.333333343f, "0.33333"},
    };
    for (const auto& g : golden) {
        EXPECT_EQ(fixed5(g.value), g.text) << g.value;
        EXPECT_EQ(printf5(g.value), g.text) << g.value;
    }
    // Halfway cases in the float's own value: printf rounds the exact binary
    // value, so must we.
    for (float value : {0.000015f, 0.000025f, 1.000005f, 0.123455f, 3.999995f, 1e-6f, 5e-6f,
                        std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::infinity()})
        for (float sign : {1.0f, -1.0f})
            EXPECT_EQ(fixed5(sign * value), printf5(sign * value)) << sign * value;

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    std::uniform_int_distribution<uint32_t> bits;
    // Odd rounds use random bit patterns, which reach denormals, huge values and infinities; NaN
    // patterns are skipped. ASSERT stops at the first mismatch so one fault does not flood the
    // log.
    for (int i = 0; i < 200000; ++i) {
        float value = unit(random);
        if (i % 2) {
            const uint32_t b = bits(random);
            memcpy(&value, &b, sizeof value);
            if (std::isnan(value))
                continue;
        }
        ASSERT_EQ(fixed5(value), printf5(value)) << value;
    }
}

TEST(MayaOutput, IntegersAsPrintfWritesThem) {
    // Includes both 32-bit bounds and a negative, against %lld.
    for (long long value : {0LL, -1LL, 7LL, 2147483647LL, -2147483648LL}) {
        char text[32];
        char* end = putInt(text, value);
        char expected[32];
        snprintf(expected, sizeof expected, "%lld", value);
        EXPECT_EQ(std::string(text, end), expected);
    }
}

} // namespace
