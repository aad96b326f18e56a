#include "ReturnToHub.h"
#include "FixUps.h"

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

// Photoshop's export of the layer. Without its UVs (withUVs false) it gives
// the same vertices, faces and texture path, for a fraction of the memory.
bool loadExport(const TextString& objFileName, MVQevMesh& mesh, bool withUVs) {
    MVObjImport_QevMesh objImport;
    return objImport.loadObjFile(objFileName, mesh, withUVs);
}

void weld(MVQevMesh& mesh) {
    mesh.mergeEqualVertices();
}

// The export read again, this time whole with its UVs, and welded; false
// when it can no longer be read.
bool weldExport(const TextString& objFileName, MVQevMesh& mesh) {
    if (!loadExport(objFileName, mesh, true))
        return false;
    weld(mesh);
    return true;
}

void releaseGeometry(MVQevMesh& mesh) {
    mesh.vertices.freeMemory();
    mesh.faceIndices.freeMemory();
    mesh.cornerUVs.freeMemory();
    mesh.cornerUVIndices.freeMemory();
    mesh.uvTable.freeMemory();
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
    // A returning layer usually keeps the kept copy's geometry: its export
    // is read for its counts and texture alone, and read whole only when the
    // road falls back to welding it.
    const bool withUVs = !g_returnToHub;
    if (!loadExport(objFileName, qevMesh, withUVs)) {
        logPrintf("Error on loading obj file : %s", textOf(objFileName));
        return EntryResult::notA3DLayer;
    }
    logPrintf("TexName: '%s'", textOf(qevMesh.texturePath));
    if (!reusePreviousGeometry(objFileName, qevMesh)) {
        logPrintf("Error on loading obj file : %s", textOf(objFileName));
        return EntryResult::notA3DLayer;
    }
    placeTexture(qevMesh);
    logPrintf("TexName: '%s'", textOf(qevMesh.texturePath));
    logPrintf("doFlipAndSwitch...");
    flipVerticesYZ(qevMesh.vertices);
    flipTextureV(qevMesh.cornerUVs);
    flipTextureV(qevMesh.uvTable);
    logPrintf("saveToQevFile...");
    if (!qevMesh.saveToQevFile(qevFileName, true)) {
        logPrintf("Error on saving qev file : %s", textOf(qevFileName));
        warnMeshNotSaved(qevFileName);
        return EntryResult::notSaved;
    }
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

bool reusePreviousGeometry(const TextString& objFileName, MVQevMesh& mesh) {
    if (!g_returnToHub) {
        logPrintf("Not A Return to Ardune -> mergeEqualVertices()");
        weld(mesh);
        return true;
    }
    // Of the export only its counts are needed from here on: its geometry
    // goes before the kept copy is read, so the two never share memory.
    const int exportFaces = mesh.faceCount();
    const int exportVertices = mesh.vertices.size();
    const int exportFaceIndices = mesh.faceIndices.size();
    releaseGeometry(mesh);
    logPrintf("A Return to Ardune: try to read previous 3D geometry");
    logPrintf("---- NEW_BAD_PS_OBJ_EXPORT_HACK ----");
    const TextString prevMeshFileName = objFileName + ".prevAD2PS.obj";
    MVQevMesh prevQevMesh;
    MVObjImport_QevMesh objImport;
    if (!objImport.loadObjFile(prevMeshFileName, prevQevMesh, true)) {
        logPrintf("  read previous 3D geometry FAILED : -> mergeEqualVertices");
        return weldExport(objFileName, mesh);
    }
    logPrintf("   check prev mesh and current mesh compatibility");
    logPrintf("   prevMesh: %d fac,  %d vtx", prevQevMesh.faceCount(), prevQevMesh.vertices.size());
    logPrintf("   curMesh : %d fac,  %d vtx", exportFaces, exportVertices);
    if (exportFaceIndices < prevQevMesh.faceIndices.size()) {
        logPrintf("   -> NOT compatible meshes");
        logPrintf("   -> mergeEqualVertices()");
        prevQevMesh.clear();
        return weldExport(objFileName, mesh);
    }
    logPrintf("   -> compatible meshes (#quad > prev#quad : poor check)");
    logPrintf("   -> keep previous geometry (quads, vtx and uvs)");
    takeGeometry(mesh, prevQevMesh);
    return true;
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
