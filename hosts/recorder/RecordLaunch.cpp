// Stand-in program for the program-start tests. Whatever name it is copied
// to, it records how it was started into "<its own path>.record.txt":
//   cmdline=<the whole command line>
//   cwd=<the working folder>
//   show=<the show mode it was given, -1 when none>
// The record is written beside and moved into place whole, so a test that
// polls for it never reads half of it.
#include "LaunchRecord.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return writeFileWhole(ownExePath() + ".record.txt", launchRecord()) ? 0 : 2;
}
