// The message-box helper that every dialog test relies on: a real message
// box, found by class "#32770", read and dismissed with OK.
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <future>

TEST(DismissDialog, ReadsAndClosesARealMessageBox) {
    auto shown = std::async(std::launch::async, [] {
        return MessageBoxA(nullptr, "The object has no texture.", "QevmarkToPhotoshop",
                           MB_OK | MB_ICONERROR);
    });
    const SeenDialog seen = dismissDialog(10000);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "QevmarkToPhotoshop");
    EXPECT_EQ(seen.text, "The object has no texture.");
    ASSERT_EQ(shown.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(shown.get(), IDOK);
}

TEST(DismissDialog, GivesUpWhenNoDialogAppears) {
    EXPECT_FALSE(dismissDialog(100).found);
}
