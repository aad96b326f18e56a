// Photoshop's send command, started by the core library once Ardune has
// written each object as a mesh file and listed it. It converts every listed
// object to OBJ + MTL (keeping a byte copy for the way back), writes the
// script that loads them as 3D layers, makes sure the configured Photoshop
// runs and has it open the script. One pass; what went wrong goes to the
// log only, and the exit code is always 0.
#include "AppLauncher.h"
#include "AtomicFile.h"
#include "DiskServer.h"
#include "FixUps.h"
#include "LayerFileName.h"
#include "Load3DMeshScript.h"
#include "LogFile.h"
#include "ObjectList.h"
#include "ProcessServer.h"
#include "SharedFolders.h"
#include "TargetAppSettings.h"
#include "TextMode.h"
#include "io/ObjWriter.h"
#include "scene/QevMesh.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kLogFile =
    "C:\\Users\\public\\Marovek\\QevProjects\\Default\\QevmarkToPhotoshop_LogFile.txt";

// A byte copy of an OBJ still to be made.
struct PendingCopy {
    TextString objPath;
    TextString copyPath;
};

struct SentObjects {
    std::vector<std::string> objFileNames;
    std::vector<std::string> entries; // parallel to objFileNames
    // Every copy of the send, in the order of the entries, made only once
    // Photoshop is to be handed the script that loads their layers: until
    // then the layers of those names that it holds are still the earlier
    // objects, and the copies they bring back must stay. Which copy that is
    // need not be known from how an entry spells its path: none is made.
    std::vector<PendingCopy> copies;
};

} // namespace

// A top-level window of class "Photoshop" (exact case) that belongs to the
// configured Photoshop when that one runs, to any process otherwise.
BOOL CALLBACK photoshopWindowEnumProc(HWND window, LPARAM param) {
    return takeWindowOfClass(window, param, "Photoshop");
}

void detectPhotoshop(bool& onePhotoshopIsRunning, bool& theGoodOccurenceIsRunning) {
    onePhotoshopIsRunning = false;
    theGoodOccurenceIsRunning = false;
    const uint32_t photoshopProcessId =
        MVProcessServer::findRunningProcessID(targetAppSettings().appExePath);
    const bool found = findTopLevelWindow(photoshopWindowEnumProc, photoshopProcessId) != nullptr;
    onePhotoshopIsRunning = found;
    theGoodOccurenceIsRunning = photoshopProcessId != 0 && found;
}

namespace {

// Outcome of one entry: written, skipped, or the end of the whole run.
enum class EntryResult { sent, skipped, stop };

// A fresh byte copy of the OBJ under that name, so the way back takes this
// object's geometry. The old copy goes first, and a failed copy writes
// nothing (copies are written whole); the log names it. An old copy that is
// read-only or held without delete sharing stays; one whose holder allows
// deletion is gone once the holder lets go.
void keepCopy(const TextString& objPath, const TextString& copyPath) {
    removeFile(copyPath.text());
    if (!MVDiskServer::copyFile(objPath, copyPath))
        logPrintf(" - ERROR when keeping a copy of the OBJ (%s)", copyPath.text());
}

// Where the plug-in looks for the copy when the layer comes back: beside
// Photoshop's export, which goes to the default project folder under the
// layer's name, wherever the object was sent from.
TextString returnCopyPath(const TextString& entry) {
    const TextString layerName = layerNameOf(entry.text()).c_str();
    return defaultProjectFile(layerFileName(layerName)) + ".obj.prevAD2PS.obj";
}

// One file, where its letters and separators differ only in case and kind.
bool isSamePath(const TextString& a, const TextString& b) {
    return a.length() == b.length() && a.startsWithPath(b);
}

// Made in order, so a later object of the list takes the copy's name, as its
// layer replaces the earlier one of that name when the script runs, however
// either entry spells its path. An earlier copy to a path spelled alike is
// dropped, so that an object of Default, whose copy beside it is usually its
// copy for the way back, is copied once.
void queueCopy(std::vector<PendingCopy>& copies, const TextString& objPath,
               const TextString& copyPath) {
    copies.erase(std::remove_if(
                     copies.begin(), copies.end(),
                     [&](const PendingCopy& copy) { return isSamePath(copy.copyPath, copyPath); }),
                 copies.end());
    copies.push_back({objPath, copyPath});
}

EntryResult sendOneObject(const TextString& entry, SentObjects& sent) {
    const TextString meshPath = entry + ".qev";
    auto mesh = std::make_unique<MVQevMesh>();
    if (!mesh->loadFromQevFile(meshPath)) {
        logPrintf(" - ERROR when loading Qev file (%s)", meshPath.text());
        return EntryResult::skipped;
    }
    logPrintf(" - Qev file loaded successfully (%s)", meshPath.text());
    if (mesh->cornerUVs.size() == 0 || mesh->texturePath.isEmpty()) {
        logPrintf(" numUVs = %d", mesh->cornerUVs.size());
        logPrintf(" textureMap = %s", mesh->texturePath.isEmpty() ? "" : mesh->texturePath.text());
        MessageBoxA(nullptr,
                    "UVs and/or Texture is missing in this tool. Create UVs and Texture and "
                    "retry Qev",
                    "Qev warning!", MB_OK);
        return EntryResult::stop;
    }
    flipVerticesYZ(mesh->vertices);
    flipTextureV(mesh->cornerUVs);
    flipTextureV(mesh->uvTable);
    logPrintf(" - Qev file loaded! (%d vtx)", mesh->vertices.size());
    const TextString objPath = entry + ".obj";
    // The writer leaves no OBJ behind when it fails, so nothing stale can be
    // copied or handed to Photoshop.
    if (!saveToObjFile(*mesh, objPath, false, false, true, false, false)) {
        logPrintf(" - ERROR when writing OBJ/MTL files (%s)", objPath.text());
        return EntryResult::skipped;
    }
    queueCopy(sent.copies, objPath, objPath + ".prevAD2PS.obj");
    queueCopy(sent.copies, objPath, returnCopyPath(entry));
    sent.objFileNames.push_back(objPath.text());
    sent.entries.push_back(entry.text());
    return EntryResult::sent;
}

// Replaced whole or not at all: Photoshop never opens half a script.
bool writeScript(const TextString& path, const std::string& script) {
    std::string bytes;
    appendTextModeBytes(bytes, script.data(), script.size());
    AtomicFileWriter writer(path);
    return writer.isOpen() && writer.write(bytes.data(), bytes.size()) && writer.commit();
}

// Started as the program to run, never through a command line that would be
// split at the first blank of "C:\Program Files\...".
void startPhotoshop(const TextString& path) {
    const std::string commandLine = std::string("\"") + path.text() + "\"";
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(path.text(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    logPrintf("WinExec(%s)", path.text());
}

void addressPhotoshop(const TextString& photoshop, const TextString& scriptPath) {
    bool onePhotoshopIsRunning = false;
    bool theGoodOccurenceIsRunning = false;
    detectPhotoshop(onePhotoshopIsRunning, theGoodOccurenceIsRunning);
    logPrintf("OnePhotoshopIsRunning = %d", onePhotoshopIsRunning ? 1 : 0);
    logPrintf("TheGoodOccurenceIsRunning = %d", theGoodOccurenceIsRunning ? 1 : 0);
    if (!theGoodOccurenceIsRunning) {
        startPhotoshop(photoshop);
        if (!onePhotoshopIsRunning)
            Sleep(4000);
    }
    TextString parameter = scriptPath;
    parameter.replaceChars("/", '\\');
    parameter = quoteText(parameter);
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", photoshop.text(), parameter.text(), nullptr, SW_SHOW));
    logPrintf("ShellExecute(\"open\", \"%s\", \"%s\")", photoshop.text(), parameter.text());
    if (result < 32)
        logPrintf("ShellExecute -> Error (%d)", static_cast<int>(result));
}

} // namespace

void sendObjectsToPhotoshop() {
    // Entries as every reader of the list takes them: trimmed, blank lines
    // passed over.
    ObjectEntries entries;
    readObjectList(targetAppSettings().objectListFile, entries);
    SentObjects sent;
    for (const TextString& entry : entries) {
        if (sendOneObject(entry, sent) == EntryResult::stop)
            return;
    }
    if (sent.objFileNames.empty()) {
        logPrintf("Error: objFileNames.size() == 0  -> return error !");
        return;
    }
    const TextString scriptPath = defaultProjectFolder() + "/Load3DMesh.jsx";
    if (!writeScript(scriptPath, buildLoad3DMeshScript(sent.entries, sent.objFileNames)))
        return;
    const TextString& photoshop = targetAppSettings().appExePath;
    if (photoshop.isEmpty()) {
        logPrintf("Photoshop PATH is not configured -> Photoshop is not started");
        return;
    }
    for (const PendingCopy& copy : sent.copies)
        keepCopy(copy.objPath, copy.copyPath);
    addressPhotoshop(photoshop, scriptPath);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        setLogFilePath(kLogFile);
        initLog();
        logPrintf("[RELEASE]");
        loadPhotoshopSettings();
        sendObjectsToPhotoshop();
    } catch (...) {
    }
    return 0;
}
