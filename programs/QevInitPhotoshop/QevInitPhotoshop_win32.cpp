// Photoshop's installer: puts the plug-in of Photoshop's bitness into its
// "Plug-ins/Qev" folder, creating that folder, and keeps a timed log of
// every step in the default project folder beside the install log.
#include "DiskServer.h"
#include "InstallerFrame.h"
#include "LogFile.h"
#include "SharedFolders.h"

#include <windows.h>

namespace {

const char* const kId = kPhotoshopPlugIn64.appId;
// Neither the Program Files folder nor the executable tells the bitness:
// the extension alone names no file, and the copy fails naming it.
const char* const kUntoldPlugIn = ".8li";

TextString folderCreationFailureText() {
    return "An error occurred during installation of Qev for Photoshop. (Folder Creation)\nOne "
           "possible cause could be unsufficient permissions to write to Photoshop installation "
           "folder.\nPlease run Ardune as an administrator and try again to install Qev for "
           "Photoshop!";
}

// Outside text goes into the log only as an argument.
void logLine(const TextString& text) {
    logPrintf("%s", text.text() ? text.text() : "");
}

// dir lies in folder: a prefix that ends at a folder boundary, so that
// "C:\Program Files Extra" is not inside "C:\Program Files".
bool isInFolder(const TextString& dir, const TextString& folder) {
    if (folder.isEmpty() || !dir.startsWithPath(folder))
        return false;
    const int length = folder.length();
    const char last = folder.charAt(length - 1);
    const char next = dir.charAt(length);
    return last == '\\' || last == '/' || next == '\0' || next == '\\' || next == '/';
}

// The 32-bit plug-in for a 32-bit Photoshop, the 64-bit one for a 64-bit
// Photoshop, by the Program Files folder that holds it (the x86 one first),
// else by the executable itself; kUntoldPlugIn when neither tells.
TextString pluginFile(const TextString& dir, const TextString& exePath) {
    TextString x86;
    TextString native;
    MVDiskServer::getProgramFilesX86Folder(x86, false);
    MVDiskServer::getProgramFilesFolder(native);
    if (isInFolder(dir, x86)) {
        logLine("Photoshop '32' bit installation case!");
        return kPhotoshopPlugIn32.path;
    }
    if (isInFolder(dir, native)) {
        logLine("Photoshop '64' bit installation case!");
        return kPhotoshopPlugIn64.path;
    }
    bool is64 = false;
    int major = 0;
    int minor = 0;
    if (!MVDiskServer::getExeInfo(exePath, is64, major, minor)) {
        logLine("Photoshop outside the Program Files folders, and its executable tells no "
                "bitness!");
        return kUntoldPlugIn;
    }
    logLine(is64 ? "Photoshop '64' bit installation case (by its executable)!"
                 : "Photoshop '32' bit installation case (by its executable)!");
    return is64 ? kPhotoshopPlugIn64.path : kPhotoshopPlugIn32.path;
}

int installPhotoshop() {
    setLogFilePath(defaultProjectFile("Qev_PhotoshopInstallLog.txt"));
    initLog();
    logLine("QevInitPhotoshop executed!");
    logLine("[RELEASE]");

    TextString path;
    TextString message;
    const bool found = readInstalledAppPath(kId, path, message);
    logPrintf("appPath = %s", path.text() ? path.text() : "");
    if (!found) {
        logLine("MVDiskServer::fileExists(..) returned FALSE");
        return finishInstall(kId, message);
    }

    const TextString dir = installFolderOf(path);
    const TextString folder = dir + "/Plug-ins/Qev";
    if (MVDiskServer::isDirectory(folder)) {
        logLine("'" + folder + "' already exists!");
    } else {
        logLine("'" + folder + "' NOT existing!");
        if (!MVDiskServer::createDirectory(folder)) {
            logLine("ERROR creating folder: " + folder);
            return finishInstall(kId, folderCreationFailureText());
        }
        logLine("folder created successfully: " + folder);
    }

    const TextString file = pluginFile(dir, path);
    const TextString target = folder + "/" + file;
    if (!copyInstallFile(kId, file, target, message)) {
        finishInstall(kId, message);
        logLine("Error copying file:");
        logLine("  From:'" + appFile(kId, file) + "'");
        logLine("  To:'" + target + "'");
        return -1;
    }
    logLine("'" + target + "' created successfully (copied)");
    finishInstall(kId, TextString());
    logLine("Installation finished successfully!");
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runInstaller(installPhotoshop);
}
