// The signal window inside a process that loaded the library as Ardune
// does: one thread and one window however often InitializeQev runs, and the
// signal turned into the key "5" posted to the hub's own "Ardune" window.
#include "HubLibrary.h"
#include "SignalSupport.h"
#include "StandInProcess.h"
#include "WinTestSupport.h"
#include "WindowOwner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kSignal = WM_USER + 28;

class SignalWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        makeFolders("C:\\Users\\Public\\Marovek\\Qevmark");
        ASSERT_TRUE(hub.loaded());
    }
    HWND initializedWindow() {
        hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
        const std::vector<HWND> windows = signalWindowsOfThisProcess();
        return windows.size() == 1 ? windows[0] : nullptr;
    }
    HubLibrary hub;
};

TEST_F(SignalWindow, InitializeStartsOneThreadAndOneWindow) {
    const int before = threadsOfThisProcess();
    const bool existed = !signalWindowsOfThisProcess().empty();
    hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    const int afterFirst = threadsOfThisProcess();
    hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    EXPECT_EQ(afterFirst - before, existed ? 0 : 1);
    EXPECT_EQ(threadsOfThisProcess(), afterFirst);
    const std::vector<HWND> windows = signalWindowsOfThisProcess();
    ASSERT_EQ(windows.size(), 1u);
    // Hidden, and owned by a thread other than Ardune's.
    EXPECT_FALSE(IsWindowVisible(windows[0]));
    EXPECT_NE(GetWindowThreadProcessId(windows[0], nullptr), GetCurrentThreadId());
}

TEST_F(SignalWindow, SignalPostsKeyFiveToArduneAndNothingToDecoys) {
    // The decoys start first, in processes of their own: their classes then
    // carry their own spelling for every process that looks at them.
    StandInProcess decoys, ownedDecoys;
    ASSERT_TRUE(decoys.start(binFolder() + "StandInApp.exe", {"top:ardune", "top:ArduneX"}));
    ASSERT_TRUE(
        ownedDecoys.start(binFolder() + "StandInApp.exe", {"owned:Ardune", "child:Ardune"}));
    WindowOwner ardune;
    ASSERT_TRUE(ardune.start({{"Ardune", WindowSpec::TopLevel}}));
    bool decoyKeepsItsSpelling = false;
    for (const SeenWindow& seen : windowsOfProcess(decoys.processId()))
        decoyKeepsItsSpelling = decoyKeepsItsSpelling || seen.className == "ardune";
    ASSERT_TRUE(decoyKeepsItsSpelling);

    HWND signal = initializedWindow();
    ASSERT_NE(signal, nullptr);
    DWORD_PTR result = 0;
    ASSERT_TRUE(sendBounded(signal, kSignal, result));
    EXPECT_EQ(result, kSignal);
    ASSERT_TRUE(ardune.waitForMessages(2, 5000));
    // Posted, so a second signal queues behind the first.
    ASSERT_TRUE(PostMessageA(signal, kSignal, 7, 9));
    ASSERT_TRUE(ardune.waitForMessages(4, 5000));
    // And sent from another process.
    StandInProcess sender;
    ASSERT_TRUE(sender.start(binFolder() + "StandInApp.exe", {"signal"}));
    EXPECT_EQ(sender.stop(), "stopped\nsignal=0x41C\n");
    ASSERT_TRUE(ardune.waitForMessages(6, 5000));
    Sleep(200);
    const std::vector<PostedMessage> seen = ardune.messages();
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].message, i % 2 == 0 ? WM_KEYDOWN : WM_KEYUP) << i;
        EXPECT_EQ(seen[i].wParam, 0x35u) << i;
        EXPECT_EQ(seen[i].lParam, 0) << i;
    }
    EXPECT_EQ(decoys.stop(), "stopped\n");
    EXPECT_EQ(ownedDecoys.stop(), "stopped\n");
}

TEST_F(SignalWindow, KeyGoesToThisProcesssArduneBeforeAnothers) {
    WindowOwner ardune;
    ASSERT_TRUE(ardune.start({{"Ardune", WindowSpec::TopLevel}}));
    // A second Ardune, started later: its window lies above ours.
    StandInProcess other;
    ASSERT_TRUE(other.start(binFolder() + "StandInApp.exe", {"top:Ardune"}));
    HWND signal = initializedWindow();
    ASSERT_NE(signal, nullptr);
    DWORD_PTR result = 0;
    ASSERT_TRUE(sendBounded(signal, kSignal, result));
    EXPECT_TRUE(ardune.waitForMessages(2, 5000));

    // With no window of its own the library falls back to the desktop's.
    ardune.stop();
    ASSERT_TRUE(sendBounded(signal, kSignal, result));
    Sleep(300);
    EXPECT_EQ(other.stop(), "stopped\n" + postedMessageLine({0, WM_KEYDOWN, 0x35, 0}) + "\n" +
                                postedMessageLine({0, WM_KEYUP, 0x35, 0}) + "\n");
}

TEST_F(SignalWindow, WithoutArduneTheSignalIsConsumed) {
    StandInProcess decoys;
    ASSERT_TRUE(decoys.start(binFolder() + "StandInApp.exe", {"top:ArduneX"}));
    HWND signal = initializedWindow();
    ASSERT_NE(signal, nullptr);
    DWORD_PTR result = 0;
    ASSERT_TRUE(sendBounded(signal, kSignal, result));
    EXPECT_EQ(result, kSignal);
    // Other messages get the default handling.
    ASSERT_TRUE(sendBounded(signal, WM_NULL, result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(decoys.stop(), "stopped\n");
}

TEST(SignalWindowLifetime, LibraryStaysLoadedWhileItsWindowCanBeCalled) {
    makeFolders("C:\\Users\\Public\\Marovek\\Qevmark");
    {
        HubLibrary hub;
        ASSERT_TRUE(hub.loaded());
        hub.call("InitializeQev", "C:\\Apps\\Ardune\\");
    }
    // Ardune let go of the library; its window procedure must still be there.
    EXPECT_NE(GetModuleHandleA("QevDLL.dll"), nullptr);
    const std::vector<HWND> windows = signalWindowsOfThisProcess();
    ASSERT_EQ(windows.size(), 1u);
    WindowOwner ardune;
    ASSERT_TRUE(ardune.start({{"Ardune", WindowSpec::TopLevel}}));
    DWORD_PTR result = 0;
    ASSERT_TRUE(sendBounded(windows[0], kSignal, result));
    EXPECT_EQ(result, kSignal);
    EXPECT_TRUE(ardune.waitForMessages(2, 5000));
}

} // namespace
