// The message-box helper that every dialog test relies on: a real message
// box, found by class "#32770", read and dismissed with OK.
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <future>
#include <string>

namespace {

// Polls for a shown "#32770" box of that process, leaving it up.
bool waitForVisibleBoxOf(DWORD processId, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", nullptr));) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == processId && IsWindowVisible(w))
                return true;
        }
        Sleep(20);
    }
    return false;
}

} // namespace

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

// Another program's box, as Wine's crash box of a test run beside this one,
// is never taken for this process's own; it is taken when that program's box
// is asked for.
TEST(DismissDialog, TakesOnlyABoxOfTheProgramItWaitsFor) {
    const std::string program = binFolder() + "ForeignBox.exe";
    std::string commandLine = "\"" + program + "\" \"Program Error\" \"\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION foreign = {};
    ASSERT_TRUE(CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &foreign));
    CloseHandle(foreign.hThread);
    if (!waitForVisibleBoxOf(foreign.dwProcessId, 10000)) {
        TerminateProcess(foreign.hProcess, 0);
        CloseHandle(foreign.hProcess);
        FAIL() << "the other program showed no box";
    }

    EXPECT_FALSE(dismissDialog(200).found);
    auto shown = std::async(std::launch::async,
                            [] { return MessageBoxA(nullptr, "Own text.", "Own box", MB_OK); });
    const SeenDialog own = dismissDialog(10000);
    EXPECT_EQ(own.title, "Own box");
    ASSERT_EQ(shown.wait_for(std::chrono::seconds(10)), std::future_status::ready);

    const SeenDialog other = dismissDialogOf(program, 10000);
    EXPECT_EQ(other.title, "Program Error");
    EXPECT_EQ(WaitForSingleObject(foreign.hProcess, 10000), WAIT_OBJECT_0);
    DWORD pressed = 0;
    GetExitCodeProcess(foreign.hProcess, &pressed);
    EXPECT_EQ(pressed, static_cast<DWORD>(IDOK));
    if (pressed != IDOK)
        TerminateProcess(foreign.hProcess, 0);
    CloseHandle(foreign.hProcess);
}
