// The assertion report as a real message box. Compiled only into the
// deliverable that shows it (the qevassertdialog library, which defines
// QEV_ASSERT_DIALOG); linking it installs the box as the presenter.
#ifndef QEV_ASSERT_DIALOG
#error "AssertDialog_win32.cpp belongs to the qevassertdialog build only"
#endif

#include "AssertDialog.h"

#include <windows.h>

namespace {

AssertButton showAssertMessageBox(const char* text, const char* title) {
    // No owner; task-modal so the caller's windows stay disabled meanwhile.
    const int pressed =
        MessageBoxA(nullptr, text, title, MB_ICONWARNING | MB_CANCELTRYCONTINUE | MB_TASKMODAL);
    if (pressed == IDCANCEL)
        return AssertButton::Cancel;
    return pressed == IDTRYAGAIN ? AssertButton::TryAgain : AssertButton::Continue;
}

const bool installed = (setAssertPresenter(showAssertMessageBox), true);

} // namespace

// Lets a deliverable name the box explicitly, so the linker keeps it.
bool assertDialogInstalled() {
    return installed;
}
