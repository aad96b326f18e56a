// What the five installers share. Each works for one application id, reads
// the application's "PATH", copies its files from its folder under "QevApps"
// into the application's own folders and reports once, through the install
// log "Qev_InstallLog.txt" that the core library waits for: empty for
// success, else the message for Ardune to show.
#pragma once

#include "InstallPayloads.h"
#include "TextString.h"

// "Error: the specified path to <id> application was not found!\n\Cffffff(<path>)";
// a path that was never configured prints as "()".
TextString installPathNotFoundText(const TextString& id, const TextString& path);
// "An error occurred during installation of Qev for <id>. ..."
TextString installFailureText(const TextString& id);
// The failure text, and when the file to copy is missing from the
// application's "QevApps" folder, a line that names it: then no lack of
// rights is to blame.
TextString installCopyFailureText(const TextString& id, const TextString& source);

// The folder of an executable path: cut at its last '/' or '\', the
// separator dropped; the whole path when it holds neither.
TextString installFolderOf(const TextString& path);

// The configured executable path of the application when it names an
// existing regular file; otherwise false, with the path-not-found text in
// message.
bool readInstalledAppPath(const TextString& id, TextString& path, TextString& message);

// Copies the file of that name in the application's "QevApps" folder to
// target (replaced whole, or left as it was); false with message set to
// installCopyFailureText on failure.
bool copyInstallFile(const TextString& id, const TextString& name, const TextString& target,
                     TextString& message);

// Writes the install log once, whole (beside it, then moved into place), so
// the core library never reads it empty before the message is in: an empty
// file for success, else the message with each LF written as CR LF.
bool writeInstallLog(const TextString& id, const TextString& message);

// Ends an installer's run: writes the log and gives the exit code, 0 for
// success (an empty message) and -1 otherwise.
int finishInstall(const TextString& id, const TextString& message);

// The whole run of an installer that copies one payload into the folder of
// the application's executable: the 3ds Max and Cinema 4D installers.
// destination starts with '/' and is appended to that folder.
int runOneFileInstaller(const InstallPayload& payload, const TextString& destination);

// Runs an installer's body, catching everything: an installer that fails
// in an unforeseen way exits with -1 like any other failure.
template <typename Body> int runInstaller(Body body) {
    try {
        return body();
    } catch (...) {
        return -1;
    }
}
