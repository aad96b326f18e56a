// Modo's installer: puts the configuration file into Modo's "resrc" folder
// and the plug-in build that Modo's version and bitness call for into its
// "extra" folder.
#include "DiskServer.h"
#include "InstallerFrame.h"
#include "SharedFolders.h"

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

// The plug-in build that is shipped (the folder of its payload), named when
// the build Modo calls for is missing from the application folder.
TextString providedBuild() {
    return installFolderOf(kModoPlugIn.path);
}

TextString buildNotProvidedText(const TextString& build, int major) {
    return TextString::format("Sorry, Qev does not provide the build '%s' that this Modo(%d) "
                              "needs.\nQev provides only the build '%s', for 64-bit Modo 401 to "
                              "500.",
                              build.text(), major, providedBuild().text());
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

    // Whichever build the deployment put into the application folder is
    // installed; only a missing one is reported as not provided.
    const TextString build =
        TextString::format("Modo%d - %dbits", major < 501 ? 401 : 501, is64 ? 64 : 32);
    const TextString payload = build + "/qevio.lx";
    if (!MVDiskServer::fileExists(appFile(kId, payload)))
        return finishInstall(kId, buildNotProvidedText(build, major));
    copyInstallFile(kId, payload, dir + "/extra/qevio.lx", message);
    return finishInstall(kId, message);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runInstaller(installModo);
}
