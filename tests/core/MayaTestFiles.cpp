#include "MayaTestFiles.h"

#include "MayaExport.h"
#include "MayaImport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

std::string mayaScratchFile(const std::string& scene, const std::string& name) {
    const std::string path = makeScratchFolder("maya") + name;
    writeBytes(path, scene);
    return path;
}

namespace {

using Rewrite = std::function<bool(const std::string& path, size_t windowBytes)>;

// The rewrite with its usual window and, for small scenes, with windows so
// small that lines cross their edges everywhere: every run must give the
// same answer and the same bytes.
MayaRewritten rewriteEveryWay(const std::string& scene, const Rewrite& rewrite) {
    std::string path = mayaScratchFile(scene);
    const bool result = rewrite(path, size_t(1) << 20);
    const MayaRewritten usual{result, readBytes(path)};
    if (scene.size() > 65536)
        return usual;
    for (size_t window : {1, 2, 3, 5, 8, 13, 64, 1000}) {
        path = mayaScratchFile(scene, "window.ma");
        EXPECT_EQ(rewrite(path, window), usual.result) << "window " << window;
        EXPECT_EQ(readBytes(path), usual.bytes) << "window " << window;
    }
    return usual;
}

} // namespace

MayaRewritten importRewrite(const std::string& scene, bool mirrored) {
    return rewriteEveryWay(scene, [&](const std::string& path, size_t window) {
        return reverseMayaFaces(path.c_str(), mirrored, window);
    });
}

MayaRewritten exportRewrite(const std::string& scene, bool mirrored, float angle) {
    return rewriteEveryWay(scene, [&](const std::string& path, size_t window) {
        return rebuildMayaMesh(path.c_str(), mirrored, angle, window);
    });
}
