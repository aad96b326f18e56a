#include "MayaSmoothAngle.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A number beyond the float's range reads as infinity when too large and as
// zero when too small.
float outOfRange(const char* begin, const char* end, std::chars_format format) {
    double wide = 0.0;
    const std::from_chars_result read = std::from_chars(begin, end, wide, format);
    if (read.ec == std::errc())
        return std::fabs(wide) > 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
    const char marks[] = {format == std::chars_format::hex ? 'p' : 'e',
                          format == std::chars_format::hex ? 'P' : 'E'};
    for (const char mark : marks) {
        const char* exponent = static_cast<const char*>(memchr(begin, mark, end - begin));
        if (exponent)
            return exponent + 1 < end && exponent[1] == '-'
                       ? 0.0f
                       : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

// A decimal or hexadecimal number, infinity or NaN at the start of
// [p, end) after white space, as "%f" would read it into a float. False
// when nothing there forms a number.
bool scanNumber(const char* p, const char* end, float& result) {
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p < end && *p == '-')
        return false; // from_chars would take a second sign
    std::chars_format format = std::chars_format::general;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(p[2])) || p[2] == '.')) {
        format = std::chars_format::hex;
        p += 2;
    }
    float value = 0.0f;
    const std::from_chars_result read = std::from_chars(p, end, value, format);
    if (read.ptr == p)
        return false;
    if (read.ec == std::errc::result_out_of_range)
        value = outOfRange(p, read.ptr, format);
    result = negative ? -value : value;
    return true;
}

} // namespace

float mayaSmoothAngle(const char* setting) {
    if (!setting)
        return mayaDefaultSmoothAngle;
    const char* begin = setting;
    const char* end = setting + strlen(setting);
    if (end - begin >= 2 && *begin == '"' && end[-1] == '"') {
        ++begin;
        --end;
    }
    float angle = 0.0f;
    if (!scanNumber(begin, end, angle) || !std::isfinite(angle))
        return mayaDefaultSmoothAngle;
    // fmod folds any finite value at once; subtracting 360 in a loop never
    // ends once 360 is below the float's spacing.
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f)
        angle += 360.0f;
    if (angle >= 360.0f)
        angle -= 360.0f;
    if (angle >= 180.0f)
        angle = 360.0f - angle;
    return angle;
}

float mayaSmoothThreshold(float angle) {
    if (!std::isfinite(angle))
        angle = mayaDefaultSmoothAngle;
    const float radians = angle * 0.017453292f;
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}
