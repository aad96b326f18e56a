/*
 * Adds the source line to the Maya start-up files of every user on the machine. The current user's
 * documents folder and name give the profile root and the documents path inside a profile. Each
 * profile holding a "maya" folder there is listed, and each version folder's existing
 * userSetup.mel goes to ensureLineInFile.
 */
#include "MayaUserSetups.h"

#include "DiskServer.h"
#include "EnsureLine.h"
#include "MayaInstallPaths.h"

#include <windows.h>

#include <shlobj.h>

namespace {

// What a folder (given with its trailing '\') holds, "." and ".." left out,
// as full paths in the listing's order.
TextList entriesOf(const TextString& folder) {
    TextList found, entries;
    // The folder's trailing '\' is cut off before the search.
    MVDiskServer::findFiles(found, "*", folder.substring(0, folder.length() - 1), 0, 0);
    for (const TextString& path : found) {
        TextString name = path;
        fileNameOfPath(name);
        if (name != "." && name != "..")
            entries.push_back(path);
    }
    return entries;
}

bool findProfileLayout(TextString& root, TextString& rest) {
    char documents[MAX_PATH + 1] = "";
    if (!SHGetSpecialFolderPathA(nullptr, documents, CSIDL_PERSONAL, FALSE))
        return false;
    char user[kEnvironmentBufferSize];
    int size = 0;
    readEnvironmentVariable(size, user, "USERNAME");
    return splitDocumentsFolder(documents, user, root, rest);
}

// Every user's "...\maya\" folder, in the listing's order.
TextList mayaUserFolders(const TextString& root, const TextString& rest) {
    TextList folders;
    for (const TextString& user : entriesOf(root)) {
        const TextString maya = user + rest + "maya";
        // Plain files in the profile root are skipped, and so are users with no "maya" folder.
        if (MVDiskServer::isDirectory(user) && MVDiskServer::isDirectory(maya))
            folders.push_back(maya + "\\");
    }
    return folders;
}

} // namespace

bool addLineToUserSetups(const TextString& line) {
    TextString root, rest;
    if (!findProfileLayout(root, rest))
        return true;
    for (const TextString& maya : mayaUserFolders(root, rest)) {
        // Reset for each user: a failed file does not stop that user's other versions, but the
        // walk ends once they are done.
        bool extended = true;
        for (const TextString& version : entriesOf(maya)) {
            const TextString setup = version + "\\scripts\\userSetup.mel";
            if (MVDiskServer::isDirectory(version) && MVDiskServer::fileExists(setup) &&
                !ensureLineInFile(setup, line))
                extended = false;
        }
        if (!extended)
            return false;
    }
    return true;
}
