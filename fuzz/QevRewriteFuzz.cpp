// The streamed mesh rewrite on any bytes: it either refuses the file and
// leaves it as it was, or writes exactly what the whole-file rewrite
// writes. Small buffers put chunk edges inside every block.
#include "QevRewrite.h"
#include "QevRewriteReference.h"
#include "TestFiles.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Run {
    QevRewriteSettings settings;
    size_t chunkBytes;
};

QevRewriteSettings make(QevDirection direction, uint32_t flags, bool mirrored, double scale) {
    QevRewriteSettings s;
    s.direction = direction;
    s.ioFlags = flags;
    s.mirrored = mirrored;
    s.scale = scale;
    s.offset[0] = 1.0;
    s.offset[1] = 2.0;
    s.offset[2] = -3.0;
    return s;
}

const Run kRuns[] = {
    {make(QevDirection::exportToApp, 0x08 | 0x80 | 0x20, true, 1.5), 96},
    {make(QevDirection::importFromApp, 0x02, true, 1.0), 200},
    {make(QevDirection::exportToApp, 0x00, false, 0.0), kQevRewriteChunkBytes},
};

const std::string& meshPath() {
    static const std::string path =
        makeScratchFolder("fuzz-qev-rewrite-" + std::to_string(getpid())) + "mesh.qev";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const Run& run : kRuns) {
        writeBytes(meshPath(), input);
        const bool ok = rewriteQevFile(meshPath().c_str(), run.settings, run.chunkBytes);
        const std::optional<std::string> expected = referenceQevRewrite(input, run.settings);
        if (ok != expected.has_value() || readBytes(meshPath()) != expected.value_or(input))
            abort();
    }
    return 0;
}
