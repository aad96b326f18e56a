// The simplest exports: clear, delete and test single files for Ardune.
#include "DiskServer.h"
#include "ExportGuard.h"
#include "FileOpen.h"
#include "FileWrappers.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "SmallFiles.h"

QEV_HUB_EXPORT(PrintInLog) { return 0.0f; }

QEV_HUB_EXPORT(DeclareMacroActivated) { return 0.0f; }

QEV_HUB_EXPORT(QevClearFile) {
    return guardedExport(0.0f, [&] {
        const TextString path = argumentText(text);
        // Opening for writing creates the file or cuts it to length 0.
        FILE* file = openShared(path.text(), "w");
        if (!file)
            return 0.0f;
        return fclose(file) == 0 ? 1.0f : 0.0f;
    });
}

QEV_HUB_EXPORT(QevDeleteFile) {
    return guardedExport(0.0f, [&] { return deleteFile(argumentText(text)) ? 1.0f : 0.0f; });
}

QEV_HUB_EXPORT(IsQevFilePathValid) {
    return guardedExport(0.0f, [&] {
        const TextString path = argumentText(text);
        FILE* file = openShared(path.text(), "r");
        if (!file)
            return 0.0f;
        // Meshes pass 4 GB, beyond what the run-time's long position holds.
        const bool hasBytes = fileLength64(file) > 0;
        fclose(file);
        return hasBytes ? 1.0f : 0.0f;
    });
}

QEV_HUB_EXPORT(IsAppPathValid) {
    return guardedExport(0.0f, [&] {
        return MVDiskServer::fileExists(argumentText(text)) ? 1.0f : 0.0f;
    });
}
