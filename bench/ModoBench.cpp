// The Modo plug-in's loader and saver through the Modo host's scene calls,
// with the host and the plug-in linked in, against the library's own ".qev"
// load and save of the same file: generated quad grids of 1M and 10M faces
// with a UV per corner (shared at each vertex) and a texture path. The size
// is scripts/bench.sh's --size (1M by default).
//
// Memory: every allocation goes through the counting heap (CountingHeap.h);
// each benchmark reports its peak heap per face above what lived before.
#include "BenchSetup.h"
#include "CountingHeap.h"
#include "ModoHost.h"
#include "ObjBenchMeshes.h"
#include "scene/QevMesh.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Files live in memory (/dev/shm) unless scripts/bench.sh names a folder,
// so both sides measure the code and the page cache rather than the disk.
std::string scratch(const char* name) {
    return benchFolder() + "modo-bench-" + std::to_string(static_cast<long>(getpid())) + "-" + name;
}

struct Files {
    std::string in = scratch("in.qev"), out = scratch("out.qev");
    int64_t faces = 0;
    explicit Files(int64_t wanted) {
        const MVQevMesh mesh = makeGridMesh(static_cast<int>(wanted), false);
        faces = mesh.faceCount();
        mesh.saveToQevFile(in.c_str(), true);
    }
    ~Files() {
        remove(in.c_str());
        remove(out.c_str());
    }
};

void report(benchmark::State& state, int64_t faces, double peakPerFace) {
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["ns/face"] = benchmark::Counter(
        static_cast<double>(faces) * static_cast<double>(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peakB/face"] = peakPerFace;
}

void BM_ModoLoad(benchmark::State& state) {
    Files files(state.range(0));
    ModoHost host(&_ILxModule_Create);
    PeakMeter meter;
    for (auto _ : state) {
        ModoScene scene;
        if (host.load(files.in, scene) != kLxOk)
            state.SkipWithError("load failed");
        host.log.clear();
    }
    report(state, files.faces, meter.perFace(files.faces));
}

void BM_LibraryLoad(benchmark::State& state) {
    Files files(state.range(0));
    PeakMeter meter;
    for (auto _ : state) {
        MVQevMesh mesh;
        if (!mesh.loadFromQevFile(files.in.c_str()))
            state.SkipWithError("load failed");
    }
    report(state, files.faces, meter.perFace(files.faces));
}

void BM_ModoSave(benchmark::State& state) {
    Files files(state.range(0));
    ModoHost host(&_ILxModule_Create);
    ModoScene scene;
    if (host.load(files.in, scene) != kLxOk)
        state.SkipWithError("load failed");
    scene.itemSelection = scene.itemsOfType("mesh");
    PeakMeter meter;
    for (auto _ : state) {
        if (host.save(scene, files.out) != kLxOk)
            state.SkipWithError("save failed");
        host.log.clear();
    }
    report(state, files.faces, meter.perFace(files.faces));
}

void BM_LibrarySave(benchmark::State& state) {
    Files files(state.range(0));
    MVQevMesh mesh;
    if (!mesh.loadFromQevFile(files.in.c_str()))
        state.SkipWithError("load failed");
    PeakMeter meter;
    for (auto _ : state)
        if (!mesh.saveToQevFile(files.out.c_str(), true))
            state.SkipWithError("save failed");
    report(state, files.faces, meter.perFace(files.faces));
}

void sizes(benchmark::internal::Benchmark* b) {
    const int64_t faces = benchFaces();
    b->Arg(faces)->Unit(benchmark::kMillisecond)->Iterations(faces > 1000000 ? 2 : 5);
}

BENCHMARK(BM_ModoLoad)->Apply(sizes);
BENCHMARK(BM_LibraryLoad)->Apply(sizes);
BENCHMARK(BM_ModoSave)->Apply(sizes);
BENCHMARK(BM_LibrarySave)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
