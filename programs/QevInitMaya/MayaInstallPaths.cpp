/*
 * Works out the Maya installer's paths from text alone: the two lines that source the start-up
 * script, and a documents folder split around its user's folder so other users' folders can be
 * built from it.
 */
#include "MayaInstallPaths.h"

#include "InstallerFrame.h"

const char* const kPerUserSetupLine =
    "eval(\"source \\\"C:/Users/Public/Marovek/QevApps/Maya/QevScript.mel\\\"\");";
const char* const kInstallationSetupLine = "eval(\"source \\\"startup/QevScript.mel\\\"\");";

TextString mayaInstallationFolder(const TextString& executablePath) {
    return installFolderOf(installFolderOf(executablePath));
}

bool splitDocumentsFolder(const TextString& documents, const TextString& user, TextString& root,
                          TextString& rest) {
    if (user.isEmpty() || documents.isEmpty())
        return false;
    TextString docs = documents;
    docs.replaceChars("/\\", '\\');
    if (!docs.endsWith("\\", false))
        docs.append("\\");
    const TextString marker = "\\" + user + "\\";
    // The last match: "C:\Users\Ann\Documents\" with "ann" matches at 8, root keeps 0..8,
    // "C:\Users\", and rest starts at 12, "\Documents\".
    const int at = docs.reverseFind(marker, true);
    if (at < 0)
        return false;
    root = docs.substring(0, at + 1);
    rest = docs.substring(at + 1 + user.length(), -1);
    return true;
}
