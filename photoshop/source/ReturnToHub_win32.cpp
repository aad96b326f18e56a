// Starting QevmarkFromApp and Ardune through the shell, without waiting.
#include "ReturnToHub.h"

#include "DiskServer.h"
#include "LogFile.h"
#include "TargetAppSettings.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>

namespace {

// Falls back to an empty text when the TextString holds no buffer, so the %s logs and the shell
// calls below get "" instead of a null pointer.
const char* textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

} // namespace

void startQevmarkFromApp() {
    // The shell call returns at once and leaves the program running; its result is not looked at
    // here.
    ShellExecuteA(nullptr, "open", "C:\\Users\\Public\\Marovek\\Qevmark\\QevmarkFromApp.exe",
                  nullptr, nullptr, SW_SHOWNORMAL);
}

void warnMeshNotSaved(const TextString& qevFileName) {
    const TextString text = TextString("The mesh file could not be written:\n") +
                            textOf(qevFileName) +
                            "\n\nNothing was sent back to Ardune. Close any program that "
                            "holds the file, make sure it is not read-only and that the disk "
                            "has room, then run Qev again.";
    // A box with no owner window: the call returns only after the artist presses OK.
    MessageBoxA(nullptr, text.text(), "Qev warning!", MB_OK);
}

void runHubScript(const TextString& scriptPath) {
    const TextString pathAD = readHubPath();
    // Without a stored Ardune path, nothing is started and nothing is logged.
    if (pathAD.isEmpty())
        return;
    // Quoted so that a script path with spaces reaches Ardune as one argument.
    const TextString quotedScript = surroundWith(scriptPath, TextString("\""));
    // Cut at the last '/' or '\': for "D:\Apps\Ardune.exe" the name is "Ardune.exe" and the
    // folder, used as the working directory, is "D:\Apps"; with no separator both are the whole
    // path.
    const int separator = pathAD.findLastOf(TextString("/\\"));
    const TextString nameAD = separator < 0 ? pathAD : pathAD.substring(separator + 1, -1);
    const TextString folderAD = separator < 0 ? pathAD : pathAD.substring(0, separator);
    logPrintf(". Executing Ardscript:");
    logPrintf("  -> %s", textOf(quotedScript));
    logPrintf("  ShellExecute open %s %s %s ", textOf(nameAD), textOf(quotedScript),
              textOf(folderAD));
    HINSTANCE launched = ShellExecuteA(nullptr, "open", textOf(nameAD), textOf(quotedScript),
                                       textOf(folderAD), SW_SHOWNORMAL);
    // The shell's result is a number in a handle's clothes.
    logPrintf("  HInstance =  %lld ",
              static_cast<long long>(reinterpret_cast<intptr_t>(launched)));
    // This is the installer-side process's own current directory, logged next to the launch for
    // diagnosis.
    TextString current;
    MVDiskServer::getCurrentDirectory(current);
    logPrintf("  curPath = %s", textOf(current));
}
