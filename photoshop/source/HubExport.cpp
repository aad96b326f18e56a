#include "HubExport.h"

#include "ActionSteps.h"
#include "DiskServer.h"
#include "LayerFileName.h"
#include "PhotoshopRequests.h"
#include "SmallFiles.h"

namespace {

const char* textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

// Makes a folder current for a while and brings the previous one back on
// every way out.
class CurrentFolderScope {
  public:
    explicit CurrentFolderScope(const TextString& folder) : previous_(currentFolder()) {
        setCurrentFolder(folder);
    }
    ~CurrentFolderScope() { setCurrentFolder(previous_); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

  private:
    TextString previous_;
};

// Photoshop's images left in the default project folder from earlier runs.
// Only regular files of that folder, named by their absolute path, and only
// when the folder exists: whatever folder is current is never touched.
void removeProjectImages() {
    const TextString folder = projectFolder();
    if (!isFolder(folder))
        return;
    for (const char* extension : {".bmp", ".psd"})
        for (const TextString& path : folderEntries(folder, TextString("*") + extension))
            if (path.endsWith(extension, true) && MVDiskServer::fileExists(path))
                deleteFile(path);
}

// Step by step as the log shows it: the folder switch is logged, the images
// go, and the artist's current folder comes back.
void clearProjectImages() {
    CurrentFolderScope scope(projectFolder());
    actionLog("    (newCurPath = %s)", textOf(currentFolder()));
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
    return deleteFile(actionLogPath());
}

PsError executeHubExport() {
    startActionLog();
    actionLog("PhotoshopQevPlugin executed!");
    actionLog("[RELEASE]");
    actionLog(" curPath = %s", textOf(currentFolder()));
    clearProjectImages();

    const TextString layerName = targetLayerName();
    actionLog("Layer Name = %s", textOf(layerName));
    const TextString meshName = layerFileName(layerName);
    if (compareN(meshName.text(), layerName.text(), 0) != 0)
        actionLog("  file name = %s", textOf(meshName));

    const TextString meshNameWithFolder = projectFile(meshName);
    const TextString objFileName = meshNameWithFolder + ".obj";
    detectReturnToHub(objFileName);
    removeEarlierExport(meshNameWithFolder);

    actionLog("exporting 3D model....(.PSD)!");
    exportLayerAs3DModel(objFileName.text(), 0);

    const ObjectNames objectNames{meshNameWithFolder};
    loadPhotoshopSettings();
    if (exportObjectsToHub(objectNames))
        deleteLogFile();
    return kPsNoError;
}
