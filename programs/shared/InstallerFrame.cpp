/*
 * Builds the texts that installers report, and runs the one-file install. In that run a single
 * message string is passed along: the path read sets it on failure, the copy runs only when the
 * read succeeded, and at the end the log is written with that message. An empty message means
 * success and gives exit code 0; any text gives -1.
 */
#include "InstallerFrame.h"

#include "AtomicFile.h"
#include "DiskServer.h"
#include "SharedFolders.h"
#include "TextMode.h"

#include <string>

namespace {

const char* const kInstallLog = "Qev_InstallLog.txt";

} // namespace

TextString installPathNotFoundText(const TextString& id, const TextString& path) {
    return TextString::format(
        "Error: the specified path to %s application was not found!\n\\Cffffff(%s)", id.text(),
        path.text() ? path.text() : "");
}

TextString installFailureText(const TextString& id) {
    return TextString::format(
        "An error occurred during installation of Qev for %s.\nOne possible cause could be "
        "unsufficient permissions to write to %s installation folder.\nPlease run Ardune as an "
        "administrator and try again to install Qev for %s!",
        id.text(), id.text(), id.text());
}

TextString installCopyFailureText(const TextString& id, const TextString& source) {
    TextString text = installFailureText(id);
    // The existence check runs only after a failed copy, so a missing source adds a line that
    // names it instead of pointing at permissions.
    if (!MVDiskServer::fileExists(source))
        text.append(TextString("\nThe file to install is missing: ") + source);
    return text;
}

TextString installFolderOf(const TextString& path) {
    const int separator = path.findLastOf("/\\");
    // "C:\Max\3dsmax.exe" gives "C:\Max". Unlike folderOfProgram, a bare "3dsmax.exe" comes back
    // whole, not empty.
    return separator < 0 ? TextString(path) : path.substring(0, separator);
}

bool readInstalledAppPath(const TextString& id, TextString& path, TextString& message) {
    // No found flag is asked for: an unset or stale path fails fileExists and takes the not-found
    // message.
    path = readAppPath(id, nullptr);
    if (MVDiskServer::fileExists(path))
        return true;
    message = installPathNotFoundText(id, path);
    return false;
}

bool copyInstallFile(const TextString& id, const TextString& name, const TextString& target,
                     TextString& message) {
    const TextString source = appFile(id, name);
    if (MVDiskServer::copyFile(source, target))
        return true;
    message = installCopyFailureText(id, source);
    return false;
}

bool writeInstallLog(const TextString& id, const TextString& message) {
    std::string bytes;
    // With an empty message the log is written with zero bytes, which is the success signal.
    if (!message.isEmpty())
        appendTextModeBytes(bytes, message.text(), static_cast<size_t>(message.length()));
    AtomicFileWriter log(appFile(id, kInstallLog));
    return log.isOpen() && log.write(bytes.data(), bytes.size()) && log.commit();
}

int finishInstall(const TextString& id, const TextString& message) {
    // A failed log write is not reported; the exit code depends only on the message.
    writeInstallLog(id, message);
    return message.isEmpty() ? 0 : -1;
}

int runOneFileInstaller(const InstallPayload& payload, const TextString& destination) {
    const TextString id = payload.appId;
    TextString path;
    TextString message;
    if (readInstalledAppPath(id, path, message))
        copyInstallFile(id, payload.path, installFolderOf(path) + destination, message);
    return finishInstall(id, message);
}
