// The log window as a real window under Wine: its class, its edit control,
// the lines it shows, its menu commands and its file dialogs. There is one
// window per process, so the tests run in the order written and the last
// one closes it.
#include "TestFiles.h"
#include "win32/LogWindow.h"
#include "win32/LogWindowIds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// Set when the pump sees WM_QUIT, which the exit command is expected to post.
bool quitPosted = false;

// Dispatches this thread's messages until done() holds; false on time-out.
template <typename Done> bool pumpUntil(Done done, int timeoutMs = 5000) {
    // The loop polls every 10 ms. The log window belongs to this thread, so posted commands only
    // run while this loop dispatches them. A modal file dialog opened by a command runs its own
    // loop inside DispatchMessageA.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                quitPosted = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

std::string windowText(HWND window) {
    // The buffer has room for one extra character, the terminating NUL; the string is then cut to
    // the count actually copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::string shown() {
    return windowText(LogWindow::instance().editWindow());
}

void command(WORD id) {
    // The command is posted rather than sent, so it runs only when pumpUntil dispatches it.
    PostMessageA(LogWindow::instance().mainWindow(), WM_COMMAND, id, 0);
}

// Answers the file dialog that the window opens on this process's thread:
// types the path into its file name box and presses OK. Cancels a dialog
// it cannot fill, so the window's thread never stays blocked.
class FileDialogAnswer {
  public:
    // The helper thread starts at once, before the test posts the command, and waits for the
    // dialog to appear.
    explicit FileDialogAnswer(std::string path)
        : thread_([this, path] { answered_ = answer(path); }) {}
    ~FileDialogAnswer() {
        if (thread_.joinable())
            thread_.join();
    }
    // This joins the helper and leaves thread_ empty, so the destructor does not join it a second
    // time. The destructor joins only when answered() was never called.
    bool answered() {
        thread_.join();
        thread_ = std::thread();
        return answered_;
    }

  private:
    // This EnumWindows callback takes the first visible window of this process with the standard
    // dialog class "#32770". It returns FALSE to stop the enumeration there.
    static BOOL CALLBACK matchDialog(HWND window, LPARAM found) {
        char name[32] = "";
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        GetClassNameA(window, name, sizeof name);
        if (process == GetCurrentProcessId() && strcmp(name, "#32770") == 0 &&
            IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static HWND findDialog() {
        HWND found = nullptr;
        EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static bool answer(const std::string& path) {
        HWND dialog = nullptr;
        // Waits up to 10 s, in steps of 20 ms, for the dialog to show.
        for (int waited = 0; !dialog && waited <= 10000; waited += 20) {
            Sleep(20);
            dialog = findDialog();
        }
        if (!dialog)
            return false;
        // The file name box: a combo box (cmb13) or an edit (edt1).
        HWND name = GetDlgItem(dialog, 0x47c);
        if (!name)
            name = GetDlgItem(dialog, 0x480);
        if (!name) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return false;
        }
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        // OK is posted as a BN_CLICKED notification with the button's handle, the same message a
        // click produces.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return true;
    }

    // answered_ is declared before thread_, so it is initialized before the thread that writes it
    // starts.
    bool answered_ = false;
    std::thread thread_;
};

TEST(LogWindow, IsCreatedShownAndEnabledOnFirstUse) {
    // The first call of instance() makes the window, so before that call no window of this class
    // exists.
    EXPECT_EQ(FindWindowA(kLogWindowClass, nullptr), nullptr);
    LogWindow& log = LogWindow::instance();
    ASSERT_NE(log.mainWindow(), nullptr);
    ASSERT_NE(log.editWindow(), nullptr);
    EXPECT_EQ(&LogWindow::instance(), &log);
    // The window's title is the class name itself.
    EXPECT_EQ(FindWindowA(kLogWindowClass, kLogWindowClass), log.mainWindow());
    EXPECT_TRUE(IsWindowVisible(log.mainWindow()));
    EXPECT_TRUE(log.isVisible());
    EXPECT_TRUE(log.isEnabled());
    EXPECT_NE(GetMenu(log.mainWindow()), nullptr);
    EXPECT_EQ(GetDlgItem(log.mainWindow(), IDC_LOG_WINDOW_EDIT), log.editWindow());
    char name[16] = "";
    GetClassNameA(log.editWindow(), name, sizeof name);
    EXPECT_STRCASEEQ(name, "Edit");
    // The edit control must be multi-line to show lines joined by CR LF.
    EXPECT_TRUE(GetWindowLongA(log.editWindow(), GWL_STYLE) & ES_MULTILINE);
    EXPECT_EQ(shown(), "");
}

TEST(LogWindow, ShowsLinesJoinedByCrLf) {
    LogWindow& log = LogWindow::instance();
    log.appendLine("first");
    // A single line shows without a line end. Later lines are joined by CR LF, with "%s" kept
    // literally and an empty line kept.
    EXPECT_EQ(shown(), "first");
    log.appendLine("second %s");
    log.appendLine("");
    log.appendLine("fourth");
    EXPECT_EQ(shown(), "first\r\nsecond %s\r\n\r\nfourth");

    log.setEnabled(false);
    // While the window is disabled, appended lines are dropped, not held back, so enabling it
    // again does not bring "ignored" back.
    log.appendLine("ignored");
    EXPECT_FALSE(log.isEnabled());
    log.setEnabled(true);
    EXPECT_EQ(shown(), "first\r\nsecond %s\r\n\r\nfourth");
}

TEST(LogWindow, HidesAndShows) {
    LogWindow& log = LogWindow::instance();
    log.show(false);
    EXPECT_FALSE(IsWindowVisible(log.mainWindow()));
    EXPECT_FALSE(log.isVisible());
    log.show(true);
    EXPECT_TRUE(IsWindowVisible(log.mainWindow()));
}

TEST(LogWindow, EditControlFillsTheClientArea) {
    LogWindow& log = LogWindow::instance();
    // After a resize, the edit control must follow. The client rectangle starts at 0,0, so its
    // right and bottom are its width and height.
    SetWindowPos(log.mainWindow(), nullptr, 0, 0, 500, 640, SWP_NOZORDER | SWP_NOMOVE);
    RECT client, edit;
    GetClientRect(log.mainWindow(), &client);
    GetWindowRect(log.editWindow(), &edit);
    EXPECT_EQ(edit.right - edit.left, client.right);
    EXPECT_EQ(edit.bottom - edit.top, client.bottom);
}

TEST(LogWindow, ClearCommandEmptiesOnlyTheView) {
    // The menu command blanks only the edit control. The next append rebuilds the view from every
    // stored line plus "fifth".
    command(IDM_LOG_WINDOW_CLEAR);
    EXPECT_TRUE(pumpUntil([] { return shown().empty(); }));
    LogWindow::instance().appendLine("fifth");
    EXPECT_EQ(shown(), "first\r\nsecond %s\r\n\r\nfourth\r\nfifth");
}

TEST(LogWindow, ClearForgetsTheLines) {
    // clear() forgets the stored lines and shows "cleared !" in their place. That text then stays
    // as the first stored line.
    LogWindow::instance().clear();
    EXPECT_EQ(shown(), "cleared !");
    LogWindow::instance().appendLine("next");
    EXPECT_EQ(shown(), "cleared !\r\nnext");
}

TEST(LogWindow, SavesTheViewToTheChosenFile) {
    const std::string path = makeScratchFolder("log-window-save") + "saved.txt";
    FileDialogAnswer answer(path);
    command(IDM_LOG_WINDOW_SAVE);
    // pumpUntil dispatches the save command, and the helper thread fills in its dialog. The wait
    // ends once the file exists.
    EXPECT_TRUE(pumpUntil([&] { return pathExists(path); }, 15000));
    EXPECT_TRUE(answer.answered());
    // The file holds exactly the view, with no final line end.
    EXPECT_EQ(readBytes(path), "cleared !\r\nnext");
}

TEST(LogWindow, OpensAFileIntoTheView) {
    const std::string path = makeScratchFolder("log-window-open") + "old log.txt";
    writeBytes(path, "0.0s: from disk\r\n1.2s: second\r\n");
    FileDialogAnswer answer(path);
    command(IDM_LOG_WINDOW_OPEN);
    // The opened file is shown as it is, with its CR LF pairs and final line end included.
    EXPECT_TRUE(pumpUntil([] { return shown() == "0.0s: from disk\r\n1.2s: second\r\n"; }, 15000));
    EXPECT_TRUE(answer.answered());
    // The stored lines were not replaced.
    LogWindow::instance().appendLine("kept");
    EXPECT_EQ(shown(), "cleared !\r\nnext\r\nkept");
}

TEST(LogWindow, ExitClosesTheWindow) {
    // The handle is kept so it can still be checked after the window object forgets it.
    HWND window = LogWindow::instance().mainWindow();
    command(IDM_LOG_WINDOW_EXIT);
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(window); }));
    // Closing the window posts WM_QUIT, which the pump records.
    EXPECT_TRUE(pumpUntil([] { return quitPosted; }));
    // Afterwards instance() reports no window, and appending a line does not create a new one.
    EXPECT_EQ(LogWindow::instance().mainWindow(), nullptr);
    LogWindow::instance().appendLine("after close"); // harmless
    EXPECT_EQ(FindWindowA(kLogWindowClass, nullptr), nullptr);
}

} // namespace
