// 3ds Max's way back, started by the side script inside 3ds Max once it has
// written a ".xmax" file per object: records "Max" as the application the
// objects come from, turns each file into the object's mesh file, and when
// one was written starts QevmarkFromApp (which starts Ardune with its return
// script) and raises Ardune's window. Two command lines:
//   UseObjectList                      every entry of the object list
//   [IMPORT][<entry>][<.xmax path>]    one object
// No window, nothing shown; the exit code is always 0.
#include "AppLauncher.h"
#include "MaxReturn.h"
#include "ObjectList.h"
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

// Ardune writes the mesh file of every object it sends, so an ".xmax" last
// written before it is left from an earlier visit to 3ds Max (the object was
// deleted there, or the side script failed): converted, it would undo all
// that was sculpted since. Equal times count as this visit, for file
// systems with coarse times.
bool writtenBeforeMeshFile(const TextString& xmaxPath, const TextString& qevPath) {
    WIN32_FILE_ATTRIBUTE_DATA xmax, qev;
    return GetFileAttributesExA(xmaxPath.text(), GetFileExInfoStandard, &xmax) &&
           GetFileAttributesExA(qevPath.text(), GetFileExInfoStandard, &qev) &&
           CompareFileTime(&xmax.ftLastWriteTime, &qev.ftLastWriteTime) < 0;
}

// Out of memory on one object loses that object only. An ".xmax" of an
// earlier visit counts as none.
MaxReturnResult returnObject(const TextString& xmaxPath, const TextString& qevPath) {
    if (writtenBeforeMeshFile(xmaxPath, qevPath))
        return MaxReturnResult::unreadable;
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
    ObjectEntries entries;
    readObjectList(targetAppSettings().objectListFile, entries);
    int written = 0;
    for (const TextString& entry : entries) {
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
