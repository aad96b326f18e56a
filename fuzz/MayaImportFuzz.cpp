// Face reversal of a Maya ASCII scene before the hub imports it.
#include "MayaFuzzFile.h"
#include "MayaImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = mayaFuzzPath();
    writeMayaFuzzFile(path, data, size);
    const bool result = reverseMayaFaces(path.c_str(), true);
    checkMayaRewrite(path, result, data, size);
    return 0;
}
