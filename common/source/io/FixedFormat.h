// Fixed-point decimal text of a float: exactly the characters that printf's
// "%.Nf" gives for the value widened to double in the C locale (exact
// decimal expansion, ties rounded to even, "-" on every negative value and
// on -0), without printf's cost. The OBJ writer formats every coordinate
// through it.
#pragma once

// Room that formatFixed may need, whatever the value: a sign, 39 integer
// digits, the point and up to maxFixedPrecision decimals.
constexpr int maxFixedPrecision = 17;
constexpr int fixedTextCapacity = 64;

// Writes the text (no NUL) at out, which has room for fixedTextCapacity
// characters, and returns the end. precision: 1..maxFixedPrecision.
char* formatFixed(char* out, float value, int precision);
