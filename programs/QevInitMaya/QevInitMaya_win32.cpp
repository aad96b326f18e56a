// Maya's installer: the start-up script into the Maya installation's
// "scripts/startup" folder, the line that sources it in the installation's
// "userSetup.mel", and the line that sources the shared copy in every user's
// existing per-version "userSetup.mel". Started elevated by the core
// library; reports through the install log.
#include "EnsureLine.h"
#include "InstallerFrame.h"
#include "MayaInstallPaths.h"
#include "MayaUserSetups.h"

#include <windows.h>

namespace {

const char* const kMaya = kMayaStartupScript.appId;

int installMaya() {
    TextString path;
    TextString message;
    if (!readInstalledAppPath(kMaya, path, message))
        return finishInstall(kMaya, message);
    const TextString dir = mayaInstallationFolder(path);
    // The users' files first; the copy runs whatever they gave.
    const bool usersDone = addLineToUserSetups(kPerUserSetupLine);
    const bool copied = copyInstallFile(kMaya, kMayaStartupScript.path,
                                        dir + "/scripts/startup/QevScript.mel", message);
    if (!copied)
        return finishInstall(kMaya, message);
    if (!usersDone || !ensureLineInFile(dir + "/scripts/userSetup.mel", kInstallationSetupLine))
        return finishInstall(kMaya, installFailureText(kMaya));
    return finishInstall(kMaya, TextString());
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runInstaller(installMaya);
}
