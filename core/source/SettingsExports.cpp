// Ardune's preferences in settings files, the applications' executable
// paths, whether an executable runs, and the clean-up of the default
// project folder.
#include "AppRegistry.h"
#include "ExportGuard.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "ModuleState.h"
#include "ProcessServer.h"
#include "SettingsPrefs.h"
#include "SharedFolders.h"
#include "SmallFiles.h"

// Each read export hands the file text, the key in buffer1 and the value buffer2 to readPref with
// its type.
#define QEV_READ_PREF_EXPORT(name, type)                                                           \
    QEV_HUB_EXPORT(name) {                                                                         \
        return guardedExport(                                                                      \
            0.0f, [&] { return readPref(type, text, buffer1, size1, buffer2, size2); });           \
    }
// The write counterpart hands the same arguments to writePref.
#define QEV_WRITE_PREF_EXPORT(name, type)                                                          \
    QEV_HUB_EXPORT(name) {                                                                         \
        return guardedExport(                                                                      \
            0.0f, [&] { return writePref(type, text, buffer1, size1, buffer2, size2); });          \
    }

// One export for each of the four types in each direction.
QEV_READ_PREF_EXPORT(ReadConfigPrefAsString, PrefType::String)
QEV_READ_PREF_EXPORT(ReadConfigPrefAsBool, PrefType::Bool)
QEV_READ_PREF_EXPORT(ReadConfigPrefAsInt, PrefType::Int)
QEV_READ_PREF_EXPORT(ReadConfigPrefAsFloat, PrefType::Float)
QEV_WRITE_PREF_EXPORT(WriteConfigPrefAsString, PrefType::String)
QEV_WRITE_PREF_EXPORT(WriteConfigPrefAsBool, PrefType::Bool)
QEV_WRITE_PREF_EXPORT(WriteConfigPrefAsInt, PrefType::Int)
QEV_WRITE_PREF_EXPORT(WriteConfigPrefAsFloat, PrefType::Float)

QEV_HUB_EXPORT(ReadQevAppPath) {
    return guardedExport(0.0f, [&] {
        // A number outside the application table returns 0.0 and leaves buffer1 as it was.
        const QevAppInfo* app = appForNumber(moduleState().appTable, number);
        if (!app)
            return 0.0f;
        bool found = false;
        // found and the path's emptiness are separate. A key that is present but empty returns 1.0
        // while buffer1 stays as it was.
        const TextString path = readAppPath(app->id, &found);
        if (!path.isEmpty())
            returnText(path, buffer1, size1);
        return found ? 1.0f : 0.0f;
    });
}

QEV_HUB_EXPORT(WriteQevAppPath) {
    return guardedExport(0.0f, [&] {
        // Only an index inside the table writes anything. The result is 0.0 either way.
        if (const QevAppInfo* app = appForNumber(moduleState().appTable, number))
            writeAppPath(app->id, argumentText(text));
        return 0.0f;
    });
}

QEV_HUB_EXPORT(QevAppIsRunning) {
    return guardedExport(0.0f, [&] {
        // A process ID of 0 stands for no running process found for the given text.
        return MVProcessServer::findRunningProcessID(argumentText(text)) != 0 ? 1.0f : 0.0f;
    });
}

QEV_HUB_EXPORT(QevCleanCaches) {
    return guardedExport(0.0f, [&] {
        // Everything inside goes, the folder itself stays; a missing folder
        // is left missing.
        deleteFiles(defaultProjectFolder() + pathSeparator() + "*", true, false);
        return 0.0f;
    });
}
