// The mesh core on generated quad meshes of 1M and 10M faces with UVs and
// polygroups: load and save against a plain read and write of the same
// bytes, welding against meshoptimizer's vertex remap, and the UV table on
// a normal mesh against a fan with a million corners at one vertex.
//
// Memory: every allocation goes through the counting heap (CountingHeap.h), so
// each benchmark reports its peak heap per face above what it started with.
#include "BenchSetup.h"
#include "CountingHeap.h"
#include "scene/QevMesh.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// --- generated meshes --------------------------------------------------------

int gridSide(int64_t faces) {
    return static_cast<int>(std::lround(std::sqrt(double(faces))));
}

// A w x w grid of quads over shared vertices, a UV per corner (shared at
// each vertex, as an unwrapped sculpt's are away from seams), and one
// polygroup per band of rows.
MVQevMesh quadGrid(int64_t faces) {
    const int w = gridSide(faces);
    MVQevMesh mesh;
    mesh.vertices.reserve((w + 1) * (w + 1));
    // Sculpted positions: a grid moved by a small hashed offset, so that the
    // coordinates use their whole mantissa as real sculpts do.
    for (int y = 0; y <= w; ++y)
        for (int x = 0; x <= w; ++x) {
            uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            mesh.vertices.add(MVVec3(float(x) * 0.01f + float(h & 1023) * 1e-6f,
                                     float(y) * 0.01f + float((h >> 10) & 1023) * 1e-6f,
                                     float((h >> 20) & 4095) * 1e-4f));
        }
    mesh.faceIndices.reserve(4 * w * w);
    mesh.cornerUVs.reserve(4 * w * w);
    mesh.polygroups.reserve(w * w);
    const float step = 1.0f / float(w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const int corner[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
            for (const auto& c : corner) {
                mesh.faceIndices.add(c[1] * (w + 1) + c[0]);
                mesh.cornerUVs.add(MVUV(float(c[0]) * step, float(c[1]) * step));
            }
            mesh.polygroups.add(static_cast<uint16_t>(y / 64));
        }
    mesh.texturePath = "C:\\Users\\Public\\Marovek\\QevProjects\\Default\\sculpt.png";
    return mesh;
}

// The same grid with one vertex per corner, as a triangle soup or an
// unwelded import gives it: four copies of most positions.
MVQevMesh unweldedGrid(int64_t faces) {
    MVQevMesh mesh = quadGrid(faces);
    MVArray<MVVec3> corners;
    corners.resizeForOverwrite(mesh.faceIndices.size());
    for (int s = 0; s < mesh.faceIndices.size(); ++s) {
        corners.data()[s] = mesh.vertices.data()[mesh.faceIndices.data()[s]];
        mesh.faceIndices.data()[s] = s;
    }
    mesh.vertices.swap(corners);
    return mesh;
}

// Triangles (centre, i, i + 1) around one vertex: `corners` corners at the
// centre, each with its own UV.
MVQevMesh fan(int corners) {
    MVQevMesh mesh;
    mesh.vertices.add(MVVec3());
    for (int i = 0; i <= corners; ++i) {
        const float a = 6.2831853f * float(i) / float(corners);
        mesh.vertices.add(MVVec3(std::cos(a), std::sin(a), 0));
    }
    for (int i = 0; i < corners; ++i) {
        const float a = float(i) / float(corners);
        for (int s : {0, i + 1, i + 2, -1})
            mesh.faceIndices.add(s);
        mesh.cornerUVs.add(MVUV(0.5f, a)); // a seam at every corner of the centre
        mesh.cornerUVs.add(MVUV(a, 1.0f));
        mesh.cornerUVs.add(MVUV(a + 1.0f / float(corners), 1.0f));
        mesh.cornerUVs.add(MVUV());
    }
    return mesh;
}

std::string scratch(const char* name) {
    return benchFolder() + "qev-bench-" + std::to_string(static_cast<long>(getpid())) + "-" + name;
}

struct ScratchFiles {
    std::string in = scratch("in.qev"), out = scratch("out.qev");
    ~ScratchFiles() {
        remove(in.c_str());
        remove(out.c_str());
    }
};

void reportFaces(benchmark::State& state, int64_t faces, double peakPerFace) {
    state.counters["faces"] = double(faces);
    state.counters["ns/face"] =
        benchmark::Counter(double(faces) * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peakB/face"] = peakPerFace;
}

// --- load and save -----------------------------------------------------------

// Reads the whole file into memory and writes it out again. fresh: into a
// new buffer each time, as a reader must; otherwise into one kept buffer,
// which spares the allocation and its page faults (the strictest baseline).
void rawReadWrite(const ScratchFiles& files, std::unique_ptr<char[]>& kept, bool fresh) {
    FILE* in = fopen(files.in.c_str(), "rb");
    fseeko(in, 0, SEEK_END);
    const size_t size = size_t(ftello(in));
    fseeko(in, 0, SEEK_SET);
    std::unique_ptr<char[]> buffer;
    if (fresh || !kept)
        buffer.reset(new char[size]);
    char* bytes = buffer ? buffer.get() : kept.get();
    benchmark::DoNotOptimize(fread(bytes, 1, size, in));
    fclose(in);
    FILE* out = fopen(files.out.c_str(), "wb");
    benchmark::DoNotOptimize(fwrite(bytes, 1, size, out));
    fclose(out);
    if (!fresh && buffer)
        kept.swap(buffer);
}

void BM_RawReadWrite(benchmark::State& state) {
    ScratchFiles files;
    const int64_t faces = quadGrid(state.range(0)).faceCount();
    quadGrid(state.range(0)).saveToQevFile(files.in.c_str(), true);
    const bool fresh = state.range(1) != 0;
    std::unique_ptr<char[]> kept;
    rawReadWrite(files, kept, fresh); // warm-up
    PeakMeter meter;
    for (auto _ : state)
        rawReadWrite(files, kept, fresh);
    reportFaces(state, faces, meter.perFace(faces));
}

bool loadSave(const ScratchFiles& files) {
    MVQevMesh mesh;
    return mesh.loadFromQevFile(files.in.c_str()) && mesh.saveToQevFile(files.out.c_str(), true);
}

void BM_LoadSave(benchmark::State& state) {
    ScratchFiles files;
    const int64_t faces = quadGrid(state.range(0)).faceCount();
    quadGrid(state.range(0)).saveToQevFile(files.in.c_str(), true);
    loadSave(files); // warm-up
    PeakMeter meter;
    for (auto _ : state)
        if (!loadSave(files))
            state.SkipWithError("load or save failed");
    reportFaces(state, faces, meter.perFace(faces));
}

// --- welding -----------------------------------------------------------------

void BM_MergeEqualVertices(benchmark::State& state) {
    const MVQevMesh source =
        state.range(1) ? unweldedGrid(state.range(0)) : quadGrid(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MVQevMesh mesh = source;
        PeakMeter meter;
        state.ResumeTiming();
        benchmark::DoNotOptimize(mesh.mergeEqualVertices());
        peak = meter.perFace(source.faceCount());
    }
    reportFaces(state, source.faceCount(), peak);
    state.counters["vertices"] = double(source.vertices.size());
}

// meshoptimizer's remap table, and the same plus the new vertex and index
// buffers, which is what the welding delivers.
void BM_MeshoptRemap(benchmark::State& state) {
    const MVQevMesh source =
        state.range(1) ? unweldedGrid(state.range(0)) : quadGrid(state.range(0));
    const bool rebuild = state.range(2) != 0;
    const size_t n = size_t(source.vertices.size());
    const size_t indexCount = size_t(source.faceIndices.size());
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<unsigned int> indices(source.faceIndices.data(), source.faceIndices.dataEnd());
        PeakMeter meter;
        state.ResumeTiming();
        std::unique_ptr<unsigned int[]> remap(new unsigned int[n]);
        const size_t unique = meshopt_generateVertexRemap(
            remap.get(), nullptr, n, source.vertices.data(), n, sizeof(MVVec3));
        if (rebuild) {
            std::unique_ptr<MVVec3[]> welded(new MVVec3[unique]);
            meshopt_remapVertexBuffer(welded.get(), source.vertices.data(), n, sizeof(MVVec3),
                                      remap.get());
            // meshopt_remapIndexBuffer takes triangles only; quads are remapped alike.
            for (size_t i = 0; i < indexCount; ++i)
                indices[i] = remap[indices[i]];
            benchmark::DoNotOptimize(welded.get());
        }
        benchmark::DoNotOptimize(unique);
        peak = meter.perFace(source.faceCount());
    }
    reportFaces(state, source.faceCount(), peak);
    state.counters["vertices"] = double(n);
}

// --- UV table ----------------------------------------------------------------

void runUVTable(benchmark::State& state, const MVQevMesh& source) {
    int64_t corners = 0;
    for (const int32_t* s = source.faceIndices.data(); s != source.faceIndices.dataEnd(); ++s)
        corners += *s != -1;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MVQevMesh mesh = source;
        PeakMeter meter;
        state.ResumeTiming();
        benchmark::DoNotOptimize(mesh.buildUVTable().size());
        peak = meter.perFace(source.faceCount());
    }
    reportFaces(state, source.faceCount(), peak);
    state.counters["corners"] = double(corners);
    state.counters["ns/corner"] =
        benchmark::Counter(double(corners) * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UVTableQuadGrid(benchmark::State& state) {
    runUVTable(state, quadGrid(state.range(0)));
}

void BM_UVTableFan(benchmark::State& state) {
    runUVTable(state, fan(int(state.range(0))));
}

} // namespace

// Every benchmark runs at the size scripts/bench.sh asks for (1M or 10M
// faces); the fan keeps its million corners at one vertex.
const int64_t faces = benchFaces();

// Arguments: faces, fresh buffer.
BENCHMARK(BM_RawReadWrite)
    ->Args({faces, 1})
    ->Args({faces, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadSave)->Arg(faces)->Unit(benchmark::kMillisecond)->UseRealTime();
// Arguments: faces, unwelded (one vertex per corner).
BENCHMARK(BM_MergeEqualVertices)
    ->Args({faces, 1})
    ->Args({faces, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Arguments: faces, unwelded, rebuild the vertex and index buffers.
BENCHMARK(BM_MeshoptRemap)
    ->Args({faces, 1, 0})
    ->Args({faces, 0, 0})
    ->Args({faces, 1, 1})
    ->Args({faces, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UVTableQuadGrid)->Arg(faces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UVTableFan)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
