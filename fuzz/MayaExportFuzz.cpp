// Rebuild of a Maya ASCII scene after the hub exported it. The last byte
// chooses the mirroring and the smoothing angle, the first the tiny window.
#include "MayaExport.h"
#include "MayaFuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const float angles[] = {30.0f, 0.0f, 180.0f, 89.5f};
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const size_t tinyWindow = 1 + (size > 0 ? data[0] % 16 : 0);
    fuzzMayaRewrite(data, size, tinyWindow, [&](const std::string& path, size_t window) {
        return rebuildMayaMesh(path.c_str(), choice & 1, angles[(choice >> 1) & 3], window);
    });
    return 0;
}
