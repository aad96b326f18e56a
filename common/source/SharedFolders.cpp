/*
 * Builds the shared folder texts once into one function-local record and hands out references to
 * its members; the file builders join names onto them with the backslash and return new texts. The
 * quote helpers wrap and unwrap the executable paths kept under the "PATH" key of an application's
 * or the hub's "Qev_Config.txt", which the settings reader reads and writes.
 */
#include "SharedFolders.h"

#include "ConfigFile.h"

namespace {

// Members are built in declaration order, so root and separator must stay above every member that
// joins them.
struct Folders {
    TextString root{"C:\\Users\\Public\\Marovek"};
    TextString separator{"\\"};
    TextString apps{root + separator + "QevApps"};
    TextString hub{root + separator + "Qevmark"};
    TextString projects{root + separator + "QevProjects"};
    TextString defaultProject{root + separator + "QevProjects" + separator + "Default"};
};

// Built on first use, so code that runs during another unit's start-up
// still finds them; the initializer below makes that first use the load.
const Folders& folders() {
    static const Folders built;
    return built;
}

// Initialising this namespace-scope reference calls folders() during this unit's static
// initialisation, so the record already exists once the module has loaded.
const Folders& builtAtLoad = folders();

const char* const kConfigFile = "Qev_Config.txt";
const char* const kPathKey = "PATH";

} // namespace

const TextString& rootFolder() {
    return folders().root;
}
const TextString& pathSeparator() {
    return folders().separator;
}
const TextString& appsFolder() {
    return folders().apps;
}
const TextString& hubFolder() {
    return folders().hub;
}
const TextString& projectsFolder() {
    return folders().projects;
}
const TextString& defaultProjectFolder() {
    return folders().defaultProject;
}

TextString quoteText(const TextString& text) {
    return "\"" + text + "\"";
}

TextString unquoteText(const TextString& text) {
    const int length = text.length();
    // Two quotes alone give substring(1, 1), a zero-length but non-null text; a single quote is
    // both first and last byte.
    if (length > 0 && text.text()[0] == '"' && text.text()[length - 1] == '"')
        return length == 1 ? TextString() : text.substring(1, length - 1);
    return text;
}

TextString hubFile(const TextString& name) {
    return hubFolder() + pathSeparator() + name;
}

TextString hubObjectPathFile() {
    return hubFile("Qev_ObjectPath.txt");
}

TextString hubObjectListFile() {
    return hubFile("Qev_ObjectList.txt");
}

TextString defaultProjectFile(const TextString& name) {
    return defaultProjectFolder() + pathSeparator() + name;
}

TextString appFile(const TextString& id, const TextString& name) {
    return appsFolder() + pathSeparator() + id + pathSeparator() + name;
}

TextString readAppPath(const TextString& id, bool* found) {
    return unquoteText(readConfigValue(appFile(id, kConfigFile), kPathKey, found));
}

bool writeAppPath(const TextString& id, const TextString& path) {
    return writeConfigValue(appFile(id, kConfigFile), kPathKey, quoteText(path), nullptr);
}

bool writeHubPath(const TextString& path) {
    return writeConfigValue(hubFile(kConfigFile), kPathKey, quoteText(path), nullptr);
}
