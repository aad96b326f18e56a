// Modo's installer: puts the configuration file into Modo's "resrc" folder
// and the plug-in build that Modo's version and bitness call for into its
// "extra" folder.
#include "DiskServer.h"
#include "InstallerFrame.h"

#include <windows.h>

namespace {

const char* const kId = kModoPlugIn.appId;

TextString versionNotDetectedText() {
    return "Sorry, Qev was not able to detect your Modo version.\nQev requires Modo 401 or above.";
}

TextString versionTooOldText(int major) {
    return TextString::format("Sorry, this version of Modo(%d) is too old and is not compatible "
                              "with Qev.\nQev requires Modo 401 or above.",
                              major);
}

int installModo() {
    TextString path;
    TextString message;
    if (!readInstalledAppPath(kId, path, message))
        return finishInstall(kId, message);

    // The configuration file goes first, so that an old or unreadable Modo
    // still receives it.
    const TextString dir = installFolderOf(path);
    if (!copyInstallFile(kId, kModoConfig.path, dir + "/resrc/Qev_Cat401.cfg", message))
        return finishInstall(kId, message);

    bool is64 = false;
    int major = 0;
    int minor = 0;
    if (!MVDiskServer::getExeInfo(path, is64, major, minor))
        return finishInstall(kId, versionNotDetectedText());
    if (major < 401)
        return finishInstall(kId, versionTooOldText(major));

    // The build that Modo's version and bitness call for; a missing one is a
    // failed copy like any other, and the message names the file.
    const TextString build =
        TextString::format("Modo%d - %dbits/qevio.lx", major < 501 ? 401 : 501, is64 ? 64 : 32);
    copyInstallFile(kId, build, dir + "/extra/qevio.lx", message);
    return finishInstall(kId, message);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runInstaller(installModo);
}
