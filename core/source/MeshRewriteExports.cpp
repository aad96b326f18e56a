// The rewrite of a mesh file in place: after Ardune wrote it for an
// application (QevPostExport) and before Ardune reads one back
// (QevPreImport), with the flags and pivot latched by earlier calls.
#include "DiskServer.h"
#include "ExportGuard.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "MeshRewriteDispatch.h"
#include "ModuleState.h"
#include "QevRewrite.h"

namespace {

float rewrite(const char* text, QevDirection direction) {
    const TextString path = argumentText(text);
    if (!MVDiskServer::fileExists(path))
        return -1.0f;
    const ModuleState& state = moduleState();
    QevRewriteSettings settings;
    settings.direction = direction;
    settings.ioFlags = state.ioFlags;
    settings.mirrored =
        direction == QevDirection::exportToApp ? state.exportMirrored : state.importMirrored;
    settings.scale = state.exportScale;
    for (int axis = 0; axis < 3; ++axis)
        settings.offset[axis] = state.exportOffset[axis];
    return rewriteMeshFile(path, settings) ? 0.0f : -1.0f;
}

} // namespace

QEV_HUB_EXPORT(QevSetExportScale) {
    moduleState().exportScale = number;
    return 0.0f;
}

QEV_HUB_EXPORT(QevSetExportOffsetX) {
    moduleState().exportOffset[0] = number;
    return 0.0f;
}

QEV_HUB_EXPORT(QevSetExportOffsetY) {
    moduleState().exportOffset[1] = number;
    return 0.0f;
}

QEV_HUB_EXPORT(QevSetExportOffsetZ) {
    moduleState().exportOffset[2] = number;
    return 0.0f;
}

QEV_HUB_EXPORT(QevPostExport) {
    return guardedExport(-1.0f, [&] { return rewrite(text, QevDirection::exportToApp); });
}

QEV_HUB_EXPORT(QevPreImport) {
    return guardedExport(-1.0f, [&] { return rewrite(text, QevDirection::importFromApp); });
}
