#include "MayaSmoothAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MayaSmoothAngle, FoldsTheSettingIntoZeroTo180) {
    const struct {
        const char* setting;
        float angle;
    } cases[] = {
        {nullptr, 30.0f},
        {"30", 30.0f},
        {"-30", 30.0f},
        {"200", 160.0f},
        {"540", 180.0f},
        {"720", 0.0f},
        {"\"45\"", 45.0f},
        {"  12.5deg", 12.5f},
        {"180", 180.0f},
        {"360", 0.0f},
        {"-360", 0.0f},
        {"-180", 180.0f},
        {"+90", 90.0f},
        {"1e2", 100.0f},
        {"0x10", 16.0f},
        {"", 30.0f},
        {"abc", 30.0f},
        {"\"", 30.0f},
        {"--5", 30.0f},
        {"1e-50", 0.0f},
        // Beyond float precision a subtracting loop would never end; these
        // fold at once.
        {"1e11", 32.0f},
        {"-1e11", 32.0f},
        {"3e38", std::fmod(3e38f, 360.0f)},
        // Not finite: the default, not every edge hard.
        {"inf", 30.0f},
        {"-infinity", 30.0f},
        {"nan", 30.0f},
        {"1e39", 30.0f},
        {"1e400", 30.0f},
    };
    for (const auto& c : cases) {
        const float angle = mayaSmoothAngle(c.setting);
        EXPECT_EQ(angle, c.angle) << (c.setting ? c.setting : "(absent)");
        EXPECT_TRUE(angle >= 0.0f && angle <= 180.0f);
    }
    // A negative angle just short of a multiple of 360 may round to 360 on
    // the way up; it still ends inside the range.
    const float tiny = mayaSmoothAngle("-0.00000001");
    EXPECT_TRUE(tiny >= 0.0f && tiny <= 180.0f) << tiny;
}

TEST(MayaSmoothAngle, Threshold) {
    EXPECT_NEAR(mayaSmoothThreshold(30.0f), 0.866025f, 1e-6f);
    EXPECT_EQ(mayaSmoothThreshold(0.0f), 1.0f);
    EXPECT_EQ(mayaSmoothThreshold(180.0f), -1.0f);
    EXPECT_EQ(mayaSmoothThreshold(NAN), mayaSmoothThreshold(30.0f));
}

} // namespace
