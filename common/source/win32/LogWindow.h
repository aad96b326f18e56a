// A plain top-level window that shows log lines in a multi-line edit
// control: at most one per process, created on first use on the calling
// thread (which must pump its messages) and never destroyed by the program.
// Its menu (LogWindow.rc) opens a text file into the view, saves the view,
// clears the view and closes the window.
#pragma once

#include "TextString.h"

#include <windows.h>

#include <vector>

extern const char kLogWindowClass[];

class LogWindow {
  public:
    // Creates the window on the first call, shown and enabled.
    static LogWindow& instance();

    void show(bool visible);
    void setEnabled(bool enabled);
    // Adds a line to the shown text (lines joined by CR LF, none after the
    // last); nothing while disabled.
    void appendLine(const TextString& line);
    // Forgets every line and shows "cleared !".
    void clear();

    bool isEnabled() const { return enabled_; }
    bool isVisible() const { return visible_; }
    HWND mainWindow() const { return mainWindow_; }
    HWND editWindow() const { return editWindow_; }

    LogWindow(const LogWindow&) = delete;
    LogWindow& operator=(const LogWindow&) = delete;

  private:
    LogWindow();
    void create();
    friend LRESULT CALLBACK logWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool enabled_ = false;
    bool visible_ = false;
    // The whole shown text, NUL-terminated; empty before the first line.
    std::vector<char> text_;
    HWND mainWindow_ = nullptr;
    HWND editWindow_ = nullptr;
};
