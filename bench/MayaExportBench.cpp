// The Maya export rebuild on generated grid scenes of up to a million quads
// with per-corner UVs (every corner's UV its own entry, as the weld meets
// them), against the plain cost of reading the scene and writing it back
// whole. Reports time per face and the rebuild's peak heap per face.
#include "AtomicFile.h"
#include "BenchSetup.h"
#include "CountingHeap.h"
#include "FileOpen.h"
#include "MayaExport.h"
#include "MayaSceneBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// One generated scene per grid size, kept for every run of that size.
const std::string& sceneText(int cells) {
    static std::map<int, std::string> scenes;
    auto found = scenes.find(cells);
    if (found == scenes.end())
        found =
            scenes.emplace(cells, mayaSceneText(mayaGrid(cells, cells, 10.0f, 10.0f, true))).first;
    return found->second;
}

std::string scenePath() {
    return benchFolder() + "qev-bench-maya-" + std::to_string(getpid()) + ".ma";
}

void writeScene(const std::string& path, const std::string& text) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || fwrite(text.data(), 1, text.size(), file) != text.size())
        std::abort();
    fclose(file);
}

void reportPerFace(benchmark::State& state, int cells, size_t bytes, int64_t peak) {
    const double faces = static_cast<double>(cells) * cells;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * faces));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // Seconds per face (printed with an SI prefix: "u" is microseconds).
    state.counters["time_per_face"] = benchmark::Counter(
        faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_heap_B_per_face"] = static_cast<double>(peak) / faces;
    state.counters["scene_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_MayaExportRebuild(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const std::string& text = sceneText(cells);
    const std::string path = scenePath();
    int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeScene(path, text);
        const PeakMeter meter;
        state.ResumeTiming();
        if (!rebuildMayaMesh(path.c_str(), false, 30.0f))
            state.SkipWithError("rebuild refused the scene");
        peak = std::max(peak, meter.bytes());
    }
    remove(path.c_str());
    reportPerFace(state, cells, text.size(), peak);
}

// The floor under any rewrite: the same scene read whole and written back
// through the same whole-or-nothing writer.
void BM_MayaReadWriteBaseline(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const std::string& text = sceneText(cells);
    const std::string path = scenePath();
    writeScene(path, text);
    int64_t peak = 0;
    for (auto _ : state) {
        const PeakMeter meter;
        FILE* in = openShared(path.c_str(), "rb");
        std::vector<char> bytes(text.size());
        const size_t got = fread(bytes.data(), 1, bytes.size(), in);
        fclose(in);
        AtomicFileWriter out(path.c_str());
        out.write(bytes.data(), got);
        if (!out.commit())
            state.SkipWithError("write failed");
        peak = std::max(peak, meter.bytes());
    }
    remove(path.c_str());
    reportPerFace(state, cells, text.size(), peak);
}

} // namespace

BENCHMARK(BM_MayaExportRebuild)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MayaReadWriteBaseline)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
