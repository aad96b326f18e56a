// InitializeQev waits for its signal window without taking anything from
// Ardune's queue: a message that Ardune posted to one of its own windows,
// with the number of the window thread's "ready", stays there. A program of
// its own: the window starts once per process.
#include "HubLibrary.h"
#include "SignalSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kReadyNumber = WM_USER + 27;

TEST(SignalQueue, ArdunesOwnMessagesStayInItsQueue) {
    makeFolders("C:\\Users\\Public\\Marovek\\Qevmark");
    const HINSTANCE self = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = self;
    windowClass.lpszClassName = "QevQueueTestWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    // One of Ardune's windows, on the thread that calls the library.
    HWND own = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, self, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(PostMessageA(own, kReadyNumber, 1, 2));

    HubLibrary hub;
    ASSERT_TRUE(hub.loaded());
    hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    EXPECT_EQ(signalWindowsOfThisProcess().size(), 1u);
    // Whatever the window thread might still post has arrived by now.
    Sleep(300);

    std::vector<MSG> left;
    MSG message;
    while (PeekMessageA(&message, nullptr, kReadyNumber, kReadyNumber, PM_REMOVE))
        left.push_back(message);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].hwnd, own);
    EXPECT_EQ(left[0].wParam, 1u);
    EXPECT_EQ(left[0].lParam, 2);
    DestroyWindow(own);
}

} // namespace
