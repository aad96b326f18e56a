#include "FixUps.h"
#include "ReturnToHub.h"

#include "DiskServer.h"
#include "LogFile.h"
#include "SharedFolders.h"
#include "SmallFiles.h"
#include "TargetAppSettings.h"
#include "io/ObjImport.h"
#include "scene/QevMesh.h"

namespace {

bool g_returnToHub = false;

const char* textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

void weld(MVQevMesh& mesh) {
    mesh.mergeEqualVertices();
}

// The kept copy's arrays move into the mesh; the export's texture stays.
void takeGeometry(MVQevMesh& mesh, MVQevMesh& previous) {
    mesh.vertices.swap(previous.vertices);
    mesh.faceIndices.swap(previous.faceIndices);
    mesh.cornerUVs.swap(previous.cornerUVs);
    mesh.cornerUVIndices.swap(previous.cornerUVIndices);
    mesh.uvTable.swap(previous.uvTable);
}

// A bare file name lives in the default project folder.
void placeTexture(MVQevMesh& mesh) {
    TextString folder;
    MVDiskServer::getFolder(folder, mesh.texturePath);
    if (folder.isEmpty())
        mesh.texturePath = defaultProjectFile(mesh.texturePath);
}

// How one entry's conversion ended; the caller starts what a failure needs.
enum class EntryResult { saved, notA3DLayer, notSaved };

EntryResult convertEntry(const TextString& entry) {
    if (entry.isEmpty())
        return EntryResult::notA3DLayer;
    const TextString qevFileName = entry + ".qev";
    const TextString objFileName = entry + ".obj";
    MVQevMesh qevMesh;
    MVObjImport_QevMesh objImport;
    if (!objImport.loadObjFile(objFileName, qevMesh, true)) {
        logPrintf("Error on loading obj file : %s", textOf(objFileName));
        return EntryResult::notA3DLayer;
    }
    logPrintf("TexName: '%s'", textOf(qevMesh.texturePath));
    reusePreviousGeometry(objFileName, qevMesh);
    placeTexture(qevMesh);
    logPrintf("TexName: '%s'", textOf(qevMesh.texturePath));
    logPrintf("doFlipAndSwitch...");
    flipVerticesYZ(qevMesh.vertices);
    flipTextureV(qevMesh.cornerUVs);
    flipTextureV(qevMesh.uvTable);
    logPrintf("saveToQevFile...");
    if (!qevMesh.saveToQevFile(qevFileName, true))
        return EntryResult::notSaved;
    logPrintf("Qev file saved!!");
    logPrintf("  ->%s", textOf(qevFileName));
    return EntryResult::saved;
}

void writeObjectList(const MVArray<TextString>& entries) {
    TextString concatLines("");
    for (int i = 0; i < entries.size(); ++i)
        concatLines = concatLines + entries.at(i) + "\n";
    const TextString& listFile = targetAppSettings().objectListFile;
    writeTextFile(listFile, concatLines);
    logPrintf("objectList file written!!");
    logPrintf("  ->%s", textOf(listFile));
}

} // namespace

void detectReturnToHub(const TextString& objFileName) {
    g_returnToHub = MVDiskServer::fileExists(objFileName + ".prevAD2PS.obj");
}

void reusePreviousGeometry(const TextString& objFileName, MVQevMesh& mesh) {
    if (!g_returnToHub) {
        logPrintf("Not A Return to Ardune -> mergeEqualVertices()");
        weld(mesh);
        return;
    }
    logPrintf("A Return to Ardune: try to read previous 3D geometry");
    logPrintf("---- NEW_BAD_PS_OBJ_EXPORT_HACK ----");
    const TextString prevMeshFileName = objFileName + ".prevAD2PS.obj";
    MVQevMesh prevQevMesh;
    MVObjImport_QevMesh objImport;
    if (!objImport.loadObjFile(prevMeshFileName, prevQevMesh, true)) {
        logPrintf("  read previous 3D geometry FAILED : -> mergeEqualVertices");
        weld(mesh);
        return;
    }
    logPrintf("   check prev mesh and current mesh compatibility");
    logPrintf("   prevMesh: %d fac,  %d vtx", prevQevMesh.faceCount(), prevQevMesh.vertices.size());
    logPrintf("   curMesh : %d fac,  %d vtx", mesh.faceCount(), mesh.vertices.size());
    if (mesh.faceIndices.size() < prevQevMesh.faceIndices.size()) {
        logPrintf("   -> NOT compatible meshes");
        logPrintf("   -> mergeEqualVertices()");
        weld(mesh);
        return;
    }
    logPrintf("   -> compatible meshes (#quad > prev#quad : poor check)");
    logPrintf("   -> keep previous geometry (quads, vtx and uvs)");
    takeGeometry(mesh, prevQevMesh);
}

bool exportObjectsToHub(const MVArray<TextString>& entries) {
    writeTextFile(hubApplicationFile(), TextString("Photoshop"));
    writeObjectList(entries);
    for (int i = 0; i < entries.size(); ++i) {
        const EntryResult result = convertEntry(entries.at(i));
        if (result == EntryResult::notA3DLayer)
            runNotA3DLayerScript();
        if (result != EntryResult::saved)
            return false;
    }
    logPrintf(". Executing QevmarkFromApp.exe....");
    startQevmarkFromApp();
    sleepMs(1000);
    runHubScript(appsFolderFile(TextString("Photoshop")) + "/Qev_LoadTextures.ads");
    return true;
}

void runNotA3DLayerScript() {
    runHubScript(appsFolderFile(TextString("Photoshop")) + "/Qev_NotA3DLayer.ads");
}
