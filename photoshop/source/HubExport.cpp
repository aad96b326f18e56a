#include "HubExport.h"

#include "DiskServer.h"
#include "LayerFileName.h"
#include "LogFile.h"
#include "PhotoshopRequests.h"
#include "ReturnToHub.h"
#include "SharedFolders.h"
#include "SmallFiles.h"
#include "TargetAppSettings.h"

namespace {

const char* textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

TextString currentFolder() {
    TextString folder;
    MVDiskServer::getCurrentDirectory(folder);
    return folder;
}

// Makes a folder current for a while and brings the previous one back on
// every way out.
class CurrentFolderScope {
  public:
    explicit CurrentFolderScope(const TextString& folder) : previous_(currentFolder()) {
        MVDiskServer::setCurrentDirectory(folder);
    }
    ~CurrentFolderScope() { MVDiskServer::setCurrentDirectory(previous_); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

  private:
    TextString previous_;
};

// Photoshop's images left in the default project folder from earlier runs.
// Only regular files of that folder, named by their absolute path, and only
// when the folder exists: whatever folder is current is never touched.
void removeProjectImages() {
    const TextString& folder = defaultProjectFolder();
    if (!MVDiskServer::isDirectory(folder))
        return;
    for (const char* extension : {".bmp", ".psd"}) {
        TextList paths;
        MVDiskServer::findFiles(paths, TextString("*") + extension, folder, 0, 0);
        for (const TextString& path : paths)
            if (path.endsWith(extension, true) && MVDiskServer::fileExists(path))
                deleteFile(path);
    }
}

// Step by step as the log shows it: the folder switch is logged, the images
// go, and the artist's current folder comes back.
void clearProjectImages() {
    CurrentFolderScope scope(defaultProjectFolder());
    logPrintf("    (newCurPath = %s)", textOf(currentFolder()));
    removeProjectImages();
}

// What an earlier run left under this entry's name: an OBJ there after the
// export must be the one Photoshop has just written.
void removeEarlierExport(const TextString& entry) {
    deleteFile(entry + ".obj");
    deleteFile(entry + ".mtl");
}

} // namespace

bool deleteLogFile() {
    return deleteFile(logFilePath());
}

PsError executeHubExport() {
    setLogFilePath(defaultProjectFile(TextString("Qev_PhotoshopPlugin.txt")));
    initLog();
    logPrintf("PhotoshopQevPlugin executed!");
    logPrintf("[RELEASE]");
    logPrintf(" curPath = %s", textOf(currentFolder()));
    clearProjectImages();

    const TextString layerName = targetLayerName();
    logPrintf("Layer Name = %s", textOf(layerName));
    const TextString meshName = layerFileName(layerName);
    if (compareN(meshName.text(), layerName.text(), 0) != 0)
        logPrintf("  file name = %s", textOf(meshName));

    const TextString meshNameWithFolder = defaultProjectFile(meshName);
    const TextString objFileName = meshNameWithFolder + ".obj";
    detectReturnToHub(objFileName);
    removeEarlierExport(meshNameWithFolder);

    logPrintf("exporting 3D model....(.PSD)!");
    exportLayerAs3DModel(objFileName.text(), 0);

    MVArray<TextString> objectNames;
    objectNames.add(meshNameWithFolder);
    loadPhotoshopSettings();
    if (exportObjectsToHub(objectNames))
        deleteLogFile();
    return kPsNoError;
}
