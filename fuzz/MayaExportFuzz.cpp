// Rebuild of a Maya ASCII scene after the hub exported it. The last byte
// chooses the mirroring and the smoothing angle, so both vary with the scene.
#include "MayaExport.h"
#include "MayaFuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const float angles[] = {30.0f, 0.0f, 180.0f, 89.5f};
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const std::string path = mayaFuzzPath();
    writeMayaFuzzFile(path, data, size);
    const bool result = rebuildMayaMesh(path.c_str(), choice & 1, angles[(choice >> 1) & 3]);
    checkMayaRewrite(path, result, data, size);
    return 0;
}
