#include "MeshRewriteDispatch.h"

#include "ConfigFile.h"
#include "MayaExport.h"
#include "MayaImport.h"
#include "MayaSmoothAngle.h"
#include "SharedFolders.h"

namespace {

// Maya's "SMOOTH_ANGLE" is read at every export, so a change applies at once.
float configuredSmoothAngle() {
    const TextString setting =
        readConfigValue(appFile("Maya", "Qev_Config.txt"), "SMOOTH_ANGLE", nullptr);
    return mayaSmoothAngle(setting.text());
}

} // namespace

bool rewriteMeshFile(const TextString& path, const QevRewriteSettings& settings) {
    const bool exporting = settings.direction == QevDirection::exportToApp;
    if (path.endsWith(".ma", true))
        return exporting ? rebuildMayaMesh(path, settings.mirrored, configuredSmoothAngle())
                         : reverseMayaFaces(path, settings.mirrored);
    if (path.endsWith(".qev", true))
        return rewriteQevFile(path, settings);
    return false;
}
