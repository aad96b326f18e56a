// Another program's message box, for the tests of the helper that dismisses
// boxes: "ForeignBox.exe TITLE TEXT" shows one box and exits with the button
// that closed it (0 when none could be shown).
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc != 3)
        return 0;
    return MessageBoxA(nullptr, __argv[2], __argv[1], MB_OK);
}
