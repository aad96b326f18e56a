// WM_CLOSE destroys the signal window (the default handling); its thread
// must then end instead of spinning on a window that is gone. A program of
// its own: the window does not come back in this process.
#include "HubLibrary.h"
#include "SignalSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SignalWindowClose, ThreadEndsQuietlyAndInitializeStillReturns) {
    makeFolders("C:\\Users\\Public\\Marovek\\Qevmark");
    HubLibrary hub;
    ASSERT_TRUE(hub.loaded());
    hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    const std::vector<HWND> windows = signalWindowsOfThisProcess();
    ASSERT_EQ(windows.size(), 1u);
    const DWORD threadId = GetWindowThreadProcessId(windows[0], nullptr);
    HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, threadId);
    ASSERT_NE(thread, nullptr);

    DWORD_PTR result = 1;
    ASSERT_TRUE(sendBounded(windows[0], WM_CLOSE, result));
    EXPECT_EQ(result, 0u);
    // An ended thread uses no CPU time; one that spins never ends.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(signalWindowsOfThisProcess().empty());

    // Started once per process: a later call neither restarts nor waits.
    const int threads = threadsOfThisProcess();
    hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    EXPECT_EQ(threadsOfThisProcess(), threads);
    EXPECT_TRUE(signalWindowsOfThisProcess().empty());
}

} // namespace
