// loadObjFile against tinyobjloader on the same OBJ file: a grid of quads
// with a UV of its own at every corner, written by saveToObjFile (the form
// of the copy that the sender to Photoshop keeps and the plug-in reads
// back). Each load runs in a child process of its own, which reports the
// time of the load and its peak resident memory.
#include "ObjBenchMeshes.h"
#include "io/ObjImport.h"
#include "io/ObjWriter.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <map>

namespace {

// The files written, removed when the process ends (they reach gigabytes).
struct Files {
    std::map<int, std::string> paths;
    ~Files() {
        for (const auto& entry : paths)
            if (!entry.second.empty())
                removeObjFiles(entry.second);
    }
};

// The file of a size, written once per process.
const std::string& fileOf(int faces) {
    static Files files;
    std::string& path = files.paths[faces];
    if (path.empty()) {
        path = benchFolder() + "qev-bench-import-" + std::to_string(faces) + ".obj";
        MVQevMesh mesh = makeGridMesh(faces, true);
        if (!saveToObjFile(mesh, path.c_str(), false, false, true, false, false))
            path.clear();
    }
    return path;
}

template <class Load> void measure(benchmark::State& state, Load load) {
    const std::string& path = fileOf(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("no OBJ file");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const ChildRun run = runInChild([&] { return load(path); });
        if (run.seconds < 0) {
            state.SkipWithError("load failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = run.peakMiB;
    }
    state.counters["peak_MiB"] = peak;
    state.counters["MB"] = static_cast<double>(fileBytes(path)) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fileBytes(path));
}

void BM_LoadObjFile(benchmark::State& state) {
    measure(state, [](const std::string& path) {
        MVQevMesh mesh;
        MVObjImport_QevMesh importer;
        const bool ok = importer.loadObjFile(path.c_str(), mesh, true);
        benchmark::DoNotOptimize(mesh.cornerUVs.data());
        return ok && mesh.faceCount() > 0;
    });
}

void BM_TinyObjLoader(benchmark::State& state) {
    measure(state, [](const std::string& path) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(),
                                         benchFolder().c_str(), false, false);
        benchmark::DoNotOptimize(attrib.vertices.data());
        return ok && !shapes.empty();
    });
}

// 1M faces, or 10M with scripts/bench.sh --size 10M.
void sizes(benchmark::internal::Benchmark* b) {
    const int64_t faces = benchFaces();
    b->Arg(faces)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(faces > 1000000 ? 2 : 3);
}

BENCHMARK(BM_LoadObjFile)->Apply(sizes);
BENCHMARK(BM_TinyObjLoader)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
