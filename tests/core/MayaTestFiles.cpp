#include "MayaTestFiles.h"

#include "MayaExport.h"
#include "MayaImport.h"
#include "TestFiles.h"

std::string mayaScratchFile(const std::string& scene, const std::string& name) {
    const std::string path = makeScratchFolder("maya") + name;
    writeBytes(path, scene);
    return path;
}

MayaRewritten importRewrite(const std::string& scene, bool mirrored) {
    const std::string path = mayaScratchFile(scene);
    const bool result = reverseMayaFaces(path.c_str(), mirrored);
    return {result, readBytes(path)};
}

MayaRewritten exportRewrite(const std::string& scene, bool mirrored, float angle) {
    const std::string path = mayaScratchFile(scene);
    const bool result = rebuildMayaMesh(path.c_str(), mirrored, angle);
    return {result, readBytes(path)};
}
