/*
 * Implements the single LogWindow. create registers the class and makes the main window, passing
 * the object along so that logWindowProc links the window to it on WM_CREATE and builds the edit
 * child. appendLine keeps the whole text in text_ and pushes it into the edit control on each
 * call. The menu commands act on the control alone, so Open and Clear change what is shown but not
 * text_. Destroying the window ends the thread's message loop and nulls both handles; after that,
 * lines are still stored but shown nowhere.
 */
#include "win32/LogWindow.h"

#include "AtomicFile.h"
#include "FileOpen.h"
#include "win32/LogWindowIds.h"

#include <commdlg.h>

#include <new>
#include <string>

// Used both as the window class name and as the window title.
const char kLogWindowClass[] = "LogWindow_UNKNOWN_CASE";

namespace {

// Pairs of description and pattern, each ended by a NUL; the literal's own NUL ends the list.
constexpr char kTextFilter[] = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

HWND createEditControl(HWND parent) {
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                    ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                0, 0, 100, 100, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LOG_WINDOW_EDIT)),
                                GetModuleHandleA(nullptr), nullptr);
    if (!edit) {
        MessageBoxA(parent, "Could not create edit box.", "Error", MB_OK | MB_ICONERROR);
        return nullptr;
    }
    // FALSE in the low word sets the font without redrawing the control at once.
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 MAKELPARAM(FALSE, 0));
    return edit;
}

bool askFileName(HWND owner, bool forSaving, char (&path)[MAX_PATH]) {
    path[0] = '\0';
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = kTextFilter;
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH;
    request.lpstrDefExt = "txt";
    // Saving asks before overwriting and needs an existing folder; opening needs an existing file.
    // lpstrDefExt adds .txt to a name typed without an extension.
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY |
                    (forSaving ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    return (forSaving ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request)) != FALSE;
}

// The view shows the file's bytes as they are; the stored lines stay.
void openIntoView(HWND owner, HWND edit) {
    char path[MAX_PATH];
    if (!askFileName(owner, false, path))
        return;
    FILE* file = openShared(path, "rb");
    if (!file)
        return;
    try {
        std::string bytes;
        char block[65536];
        size_t n;
        // Reads in 64 KiB blocks until fread returns 0; a read error leaves the view unchanged.
        while ((n = fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, n);
        if (!ferror(file))
            SetWindowTextA(edit, bytes.c_str());
    } catch (const std::bad_alloc&) {
        // Too large to show: the view keeps what it had.
    }
    fclose(file);
}

// The file chosen is replaced only once the whole view was written.
void saveView(HWND owner, HWND edit) {
    char path[MAX_PATH];
    if (!askFileName(owner, true, path))
        return;
    try {
        // One extra byte holds the NUL that GetWindowTextA writes; the resize drops it again, so
        // the file gets the text without a terminator.
        std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
        text.resize(
            static_cast<size_t>(GetWindowTextA(edit, &text[0], static_cast<int>(text.size()))));
        AtomicFileWriter writer(path);
        writer.write(text.data(), text.size());
        writer.commit();
    } catch (const std::bad_alloc&) {
    }
}

LRESULT onCommand(HWND window, LogWindow* log, WPARAM wParam, LPARAM lParam) {
    HWND edit = log ? log->editWindow() : nullptr;
    switch (LOWORD(wParam)) {
    case IDM_LOG_WINDOW_EXIT:
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case IDM_LOG_WINDOW_OPEN:
        openIntoView(window, edit);
        return 0;
    case IDM_LOG_WINDOW_SAVE:
        saveView(window, edit);
        return 0;
    case IDM_LOG_WINDOW_CLEAR:
        // Only the control is emptied: text_ keeps its lines, and the next appendLine shows them
        // all again.
        SetWindowTextA(edit, "");
        return 0;
    default:
        return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK logWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for any message that arrives before WM_CREATE stores the object.
    LogWindow* log = reinterpret_cast<LogWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        log = static_cast<LogWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(log));
        // The handles are set only here; create never stores what CreateWindowExA returns.
        log->mainWindow_ = window;
        log->editWindow_ = createEditControl(window);
        return 0;
    }
    case WM_SIZE: {
        RECT client;
        GetClientRect(window, &client);
        // The edit control fills the whole client area.
        if (log && log->editWindow_)
            SetWindowPos(log->editWindow_, nullptr, 0, 0, client.right, client.bottom,
                         SWP_NOZORDER);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Posts WM_QUIT, which ends the message loop of the thread that created the window.
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // Later lines go nowhere rather than to a stale handle.
        if (log)
            log->mainWindow_ = log->editWindow_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_COMMAND:
        return onCommand(window, log, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LogWindow& LogWindow::instance() {
    // Heap-allocated and never deleted, so no destructor runs at exit to tear the window down.
    static LogWindow* window = new LogWindow; // lives as long as the process
    return *window;
}

LogWindow::LogWindow() {
    // If create fails, mainWindow_ stays null. show then only records visible_, and appendLine
    // stores lines without showing them.
    create();
    show(true);
    setEnabled(true);
}

void LogWindow::create() {
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = logWindowProc;
    windowClass.hInstance = module;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_LOG_WINDOW_MENU);
    windowClass.lpszClassName = kLogWindowClass;
    if (!RegisterClassExA(&windowClass)) {
        MessageBoxA(nullptr, "Window Registration Failed!", "Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // this travels as the creation parameter to WM_CREATE; the window opens at x 800, y 0, sized
    // 300 by 420.
    HWND window = CreateWindowExA(0, kLogWindowClass, kLogWindowClass, WS_OVERLAPPEDWINDOW, 800, 0,
                                  300, 420, nullptr, nullptr, module, this);
    if (!window) {
        MessageBoxA(nullptr, "Window Creation Failed!", "Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

void LogWindow::show(bool visible) {
    visible_ = visible;
    if (mainWindow_)
        ShowWindow(mainWindow_, visible ? SW_SHOW : SW_HIDE);
}

void LogWindow::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void LogWindow::appendLine(const TextString& line) {
    if (!enabled_)
        return;
    // After "a", text_ holds a and NUL. Appending "b" turns that NUL into CR, adds LF, then b and
    // a new NUL, giving a CR LF b NUL.
    if (text_.empty()) {
        text_.reserve(5000);
    } else {
        text_.back() = '\r';
        text_.push_back('\n');
    }
    const char* chars = line.text() ? line.text() : "";
    text_.insert(text_.end(), chars, chars + line.length());
    text_.push_back('\0');
    // The whole text is sent again for every line, not only the new one.
    if (editWindow_)
        SetWindowTextA(editWindow_, text_.data());
}

void LogWindow::clear() {
    // While disabled, the note is skipped as well, which leaves text_ empty.
    text_.clear();
    appendLine("cleared !");
}
