// 3ds Max's way back, started by the side script inside 3ds Max once it has
// written a ".xmax" file per object: records "Max" as the application the
// objects come from, turns each file into the object's mesh file, and when
// one was written starts QevmarkFromApp (which starts Ardune with its return
// script) and raises Ardune's window. Two command lines:
//   UseObjectList                      every entry of the object list
//   [IMPORT][<entry>][<.xmax path>]    one object
// No window, nothing shown; the exit code is always 0.
#include "AppLauncher.h"
#include "DiskServer.h"
#include "MaxReturn.h"
#include "ProcessServer.h"
#include "SharedFolders.h"
#include "SmallFiles.h"
#include "TargetAppSettings.h"

#include <windows.h>

// Ardune's window (class "Ardune"), raised without waiting on Ardune.
bool activateHubWindow() {
    HWND window = findHubWindow();
    bringToFront(window);
    return window != nullptr;
}

namespace {

const char* const kReturnProgram = "C:\\Users\\Public\\Marovek\\Qevmark\\QevmarkFromApp.exe";

// Out of memory on one object loses that object only.
MaxReturnResult returnObject(const TextString& xmaxPath, const TextString& qevPath) {
    try {
        return returnMaxObject(xmaxPath, qevPath);
    } catch (...) {
        return MaxReturnResult::unwritable;
    }
}

void startReturnToHub() {
    openWithShell(kReturnProgram, TextString(), TextString());
    activateHubWindow();
}

} // namespace

// 0 at least one mesh file written, 2 none.
int importObjectList() {
    TextList lines;
    MVDiskServer::readLines(targetAppSettings().objectListFile, lines);
    int written = 0;
    for (const TextString& entry : lines) {
        if (entry.isEmpty())
            continue;
        if (returnObject(entry + ".xmax", entry + ".qev") == MaxReturnResult::written)
            ++written;
    }
    if (written == 0)
        return 2;
    startReturnToHub();
    return 0;
}

// 0 written, 1 malformed command, 2 the mesh file not written, 3 the
// ".xmax" file not read.
int importSingleCommand(TextString commandLine) {
    TextString fields[3];
    int from = 0;
    for (TextString& field : fields) {
        int start = from, end = commandLine.length();
        if (!commandLine.findBetween("[", "]", start, end, false))
            return 1;
        field = commandLine.substring(start, end);
        if (field.text() == nullptr)
            field = "";
        from = end + 1;
        if (&field == &fields[0]) {
            field.toUpper();
            if (field != TextString("IMPORT"))
                return 1;
        }
    }
    switch (returnObject(fields[2], fields[1] + ".qev")) {
    case MaxReturnResult::unreadable:
        return 3;
    case MaxReturnResult::unwritable:
        return 2;
    case MaxReturnResult::written:
        break;
    }
    startReturnToHub();
    return 0;
}

int dispatchCommandLine(const TextString& commandLine) {
    if (commandLine == TextString("UseObjectList"))
        return importObjectList();
    return importSingleCommand(commandLine);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    try {
        writeTextFile(hubApplicationFile(), "Max");
        loadMaxSettings();
        dispatchCommandLine(commandLine ? commandLine : "");
    } catch (...) {
    }
    return 0;
}
