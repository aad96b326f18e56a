// The assertion report as the 64-bit Photoshop plug-in shows it: a real
// message box, found and dismissed by the test.
#include "AssertDialog.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

TEST(AssertMessageBox, ShowsTheReportAndLetsTheWorkGoOn) {
    ASSERT_TRUE(assertDialogInstalled());
    clearAssertIgnoreList();
    auto reported = std::async(std::launch::async, [] {
        assertFailed("*t<size", "common/source/BoolArray.cpp", 1314);
        return true;
    });
    const SeenDialog seen = dismissDialog(10000);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "Assert!!!");
    EXPECT_EQ(seen.text,
              "An assert occured in [file: common/source/BoolArray.cpp] - [line: 1314]"
              "\n\n*t<size\n\n"
              "Click on \"Cancel\" to ignore the assert and never ask again this assert\n"
              "Click on \"Try again\" to debug the assert\n"
              "Click on \"Continue\" to ignore the assert this time only");
    ASSERT_EQ(reported.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(reported.get());

    // Not silenced: the same check shows the box again.
    auto again = std::async(std::launch::async, [] { assertFailed("*t<size", "x.cpp", 1); });
    EXPECT_TRUE(dismissDialog(10000).found);
    EXPECT_EQ(again.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

} // namespace
