// The application registry exports: start-up, finding applications by id
// or index, their texts and their transfer flags.
#include "AppFolders.h"
#include "AppRegistry.h"
#include "ExportGuard.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "ModuleState.h"
#include "SharedFolders.h"
#include "SignalWindow.h"
#include "SmallFiles.h"
#include "TargetAppSettings.h"

namespace {

const QevAppInfo* appAt(double number) {
    return appForNumber(moduleState().appTable, number);
}

// Copies one text of the indexed application into buffer1; an index outside
// the table leaves the buffer as it was.
template <typename Field> float returnAppText(double number, char* buffer, int size, Field field) {
    return guardedExport(0.0f, [&] {
        if (const QevAppInfo* app = appAt(number))
            returnText(app->*field, buffer, size);
        return 0.0f;
    });
}

} // namespace

QEV_HUB_EXPORT(InitializeQev) {
    return guardedExport(0.0f, [&] {
        // Ardune's folder ends with its separator. A failed write is not
        // Ardune's business: the table is what it asked for.
        writeHubPath(argumentText(text) + "Ardune.exe");
        startSignalWindow();
        const std::vector<TextString> names = listAppFolders(appsFolder());
        moduleState().appTable = loadAppTable(appsFolder(), names);
        return static_cast<float>(moduleState().appTable.size());
    });
}

QEV_HUB_EXPORT(FindQevApp) {
    return guardedExport(-1.0f, [&] {
        return static_cast<float>(findAppById(moduleState().appTable, argumentText(text)));
    });
}

QEV_HUB_EXPORT(GetQevAppIndex) {
    return guardedExport(-1.0f, [&] {
        TextString id;
        if (!readTextFile(hubApplicationFile(), id))
            return -1.0f;
        return static_cast<float>(findAppById(moduleState().appTable, id));
    });
}

QEV_HUB_EXPORT(SetQevAppIndex) {
    return guardedExport(0.0f, [&] {
        const QevAppInfo* app = appAt(number);
        // The empty text leaves the file empty: no application.
        writeTextFile(hubApplicationFile(), app ? app->id : TextString());
        return 0.0f;
    });
}

QEV_HUB_EXPORT(GetQevAppId) {
    return returnAppText(number, buffer1, size1, &QevAppInfo::id);
}

QEV_HUB_EXPORT(GetQevAppName) {
    return returnAppText(number, buffer1, size1, &QevAppInfo::name);
}

QEV_HUB_EXPORT(GetQevAppTamplate) {
    return returnAppText(number, buffer1, size1, &QevAppInfo::tamplate);
}

QEV_HUB_EXPORT(GetQevAppExt) {
    return returnAppText(number, buffer1, size1, &QevAppInfo::extension);
}

QEV_HUB_EXPORT(GetQevAppIOPrefs) {
    return guardedExport(0.0f, [&] {
        const IOPrefs prefs = ioPrefsFor(appAt(number));
        ModuleState& state = moduleState();
        state.ioFlags = prefs.latchedFlags;
        state.importMirrored = prefs.importMirrored;
        state.exportMirrored = prefs.exportMirrored;
        writeIOPrefs(prefs, buffer1, size1);
        return 0.0f;
    });
}
