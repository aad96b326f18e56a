// The Modo loader on any bytes, through the Modo host with the plug-in
// linked in: a failed load builds nothing; a successful one builds one
// mesh whose polygons have three or four corners on its own points.
#include "FuzzScratch.h"
#include "ModoHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzScratchFolder("modo_loader") + "input.qev";
    writeFuzzInput(path, data, size);

    ModoHost host(&_ILxModule_Create);
    ModoScene scene;
    const LxResult result = host.load(path, scene);
    if (lxFailed(result)) {
        if (!scene.items.empty())
            abort();
        return 0;
    }
    if (scene.meshes.size() != 1)
        abort();
    const ModoMesh& mesh = scene.meshes[0];
    for (unsigned p = 0; p < mesh.polygonCount(); ++p) {
        const std::vector<unsigned> corners = mesh.polygon(p);
        if (corners.size() < 3 || corners.size() > 4)
            abort();
        for (unsigned v : corners)
            if (v >= mesh.pointCount())
                abort();
    }
    return 0;
}
