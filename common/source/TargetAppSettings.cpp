#include "TargetAppSettings.h"

#include "ConfigFile.h"
#include "DiskServer.h"
#include "SharedFolders.h"
#include "SmallFiles.h"

TargetAppSettings& targetAppSettings() {
    static TargetAppSettings settings;
    return settings;
}

TextString hubApplicationFile() {
    return hubFile("Qev_Application.txt");
}

TextString hubProjectPathFile() {
    return hubFile("Qev_ProjectPath.txt");
}

TextString appsFolderFile(const TextString& name) {
    return appsFolder() + pathSeparator() + name;
}

TextString readHubPath() {
    // The settings reader removes one pair of quotes, unquoteText a second.
    return unquoteText(readConfigValue(hubFile("Qev_Config.txt"), "PATH", nullptr));
}

TextString surroundWith(const TextString& text, const TextString& wrap) {
    return wrap + text + wrap;
}

TextString readProjectFolder(const TextString& projectPathFile) {
    TextString folder;
    readTextFile(projectPathFile, folder);
    // Ardune ends the folder with one LF or with nothing: only a line end is
    // dropped, never the folder's own last character.
    const int length = folder.length();
    if (length > 0 && (folder.text()[length - 1] == '\n' || folder.text()[length - 1] == '\r'))
        folder = folder.substring(0, length - 1);
    return folder;
}

void loadExchangeSettings(TargetAppSettings& settings) {
    settings.projectPathFile = hubProjectPathFile();
    settings.objectPathFile = hubObjectPathFile();
    settings.objectListFile = hubObjectListFile();
    settings.projectFolder = readProjectFolder(settings.projectPathFile);
    // Not looked at: a folder that cannot be made is for its users to notice.
    if (!settings.projectFolder.isEmpty() && !MVDiskServer::isDirectory(settings.projectFolder))
        MVDiskServer::createDirectory(settings.projectFolder);
}

void loadPhotoshopSettings() {
    TargetAppSettings& settings = targetAppSettings();
    loadExchangeSettings(settings);
    settings.appExePath = readAppPath("Photoshop", nullptr);
    settings.isLoaded = true;
}

void loadMaxSettings() {
    TargetAppSettings& settings = targetAppSettings();
    loadExchangeSettings(settings);
    settings.commandFile = appFile("Max", "comA2M.dat");
    settings.appExePath = readAppPath("Max", nullptr);
    settings.isLoaded = true;
}
