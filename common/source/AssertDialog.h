// The report of a failed consistency check of the mesh library: a warning
// box with Cancel (never ask again for this check), Try Again and Continue.
//
// It only reports. A check that guards a write stops that write itself, in
// every build; the report comes on top, and only where a presenter is
// installed. The 64-bit Photoshop plug-in installs the message box by
// linking the qevassertdialog library (QEV_ASSERT_DIALOG); every other
// deliverable has none, so nothing is shown there.
#pragma once

enum class AssertButton { Cancel, TryAgain, Continue };

// Shows the box text under the title and returns the button pressed.
using AssertPresenter = AssertButton (*)(const char* text, const char* title);

// Returns the presenter that was installed before (null: none).
AssertPresenter setAssertPresenter(AssertPresenter presenter);

// message: the failed condition's text (may be null); file and line: where.
// Returns at once when no presenter is installed or the user silenced this
// message (ASCII case ignored).
void assertFailed(const char* message, const char* file, int line);

// The title of the box.
const char* assertBoxTitle();

// Forgets every silenced check (the list otherwise lives as long as the
// module).
void clearAssertIgnoreList();

#ifdef QEV_ASSERT_DIALOG
// True once the message box is the presenter (AssertDialog_win32.cpp).
bool assertDialogInstalled();
#endif
