// The 3ds Max return on generated sculpts of 1M and 10M quads, each split
// into two triangles with a hidden diagonal, with UVs, groups and smoothing
// masks: reading the ".xmax" file and converting it against a raw read of
// the same bytes, and the edge pairing (edge numbering and the edge-corner
// table) against meshoptimizer's adjacency index buffer and against a plain
// hash-map pairing.
//
// Memory: every allocation goes through the counting heap (CountingHeap.h);
// the read and convert reports its peak heap per quad with both meshes alive.
#include "CountingHeap.h"
#include "io/XMaxFile.h"
#include "scene/TriToQuad.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int64_t M = 1000 * 1000;

int gridSide(int64_t quads) {
    return static_cast<int>(std::lround(std::sqrt(double(quads))));
}

template <class T> void put(FILE* f, const T& value) {
    fwrite(&value, sizeof value, 1, f);
}
template <class T> void putArray(FILE* f, int32_t tag, const std::vector<T>& values) {
    put(f, tag);
    put(f, static_cast<int32_t>(values.size()));
    fwrite(values.data(), sizeof(T), values.size(), f);
}

// A closed w x w torus of quads as 3ds Max hands it back: the two triangles
// of each quad one after the other, split on a hashed diagonal that is
// hidden on both sides; a texture vertex per mesh vertex; a group per band
// of rows; smoothing group 1 everywhere.
void writeSplitTorus(const std::string& path, int64_t quads) {
    const int w = gridSide(quads);
    const auto at = [w](int x, int y) { return int32_t((y % w) * w + x % w); };
    std::vector<MVVec3> positions;
    std::vector<MVUV> uvs;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = 6.2831853f * float(x) / float(w), b = 6.2831853f * float(y) / float(w);
            positions.push_back(MVVec3((2.0f + std::cos(b)) * std::cos(a),
                                       (2.0f + std::cos(b)) * std::sin(a), std::sin(b)));
            uvs.push_back(MVUV(float(x) / float(w), float(y) / float(w)));
        }
    std::vector<int32_t> corners;
    std::vector<uint8_t> visible;
    std::vector<uint16_t> groups;
    corners.reserve(size_t(6) * w * w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t q[4] = {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)};
            const int d = ((uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u)) >> 7 & 1;
            for (int k : {d, d + 1, d + 2, d, d + 2, d + 3})
                corners.push_back(q[k % 4]);
            for (uint8_t v : {1, 1, 0, 0, 1, 1})
                visible.push_back(v);
            groups.push_back(uint16_t(y / 64));
            groups.push_back(uint16_t(y / 64));
        }
    FILE* f = fopen(path.c_str(), "wb");
    putArray(f, 1, positions);
    putArray(f, 2, corners);
    putArray(f, 3, visible);
    putArray(f, 4, groups);
    putArray(f, 5, std::vector<int32_t>(groups.size(), 1));
    putArray(f, 6, uvs);
    putArray(f, 7, corners); // texture vertex k sits on vertex k
    fclose(f);
}

// Files live in memory (/dev/shm) where it exists, so that both sides
// measure the code and the page cache rather than the disk.
struct ScratchFile {
    std::string path;
    int64_t quads;
    explicit ScratchFile(int64_t wanted) : quads(int64_t(gridSide(wanted)) * gridSide(wanted)) {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(folder) + "/xmax-bench-" + std::to_string(long(getpid())) + "-" +
               std::to_string(long(wanted)) + ".xmax";
        writeSplitTorus(path, wanted);
    }
    ~ScratchFile() { remove(path.c_str()); }
};

void report(benchmark::State& state, int64_t quads, double peakPerQuad) {
    state.counters["quads"] = double(quads);
    state.counters["ns/quad"] =
        benchmark::Counter(double(quads) * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (peakPerQuad >= 0)
        state.counters["peakB/quad"] = peakPerQuad;
}

// --- read and convert against a raw read ------------------------------------

// The whole file into a fresh buffer, as any reader must allocate.
void BM_RawRead(benchmark::State& state) {
    const ScratchFile file(state.range(0));
    PeakMeter meter;
    for (auto _ : state) {
        FILE* in = fopen(file.path.c_str(), "rb");
        fseeko(in, 0, SEEK_END);
        const size_t size = size_t(ftello(in));
        fseeko(in, 0, SEEK_SET);
        std::unique_ptr<char[]> bytes(new char[size]);
        benchmark::DoNotOptimize(fread(bytes.get(), 1, size, in));
        fclose(in);
    }
    report(state, file.quads, meter.perFace(file.quads));
}

void BM_ReadXMax(benchmark::State& state) {
    const ScratchFile file(state.range(0));
    PeakMeter meter;
    for (auto _ : state) {
        XMaxMesh mesh;
        if (!readXMax(mesh, file.path.c_str()))
            state.SkipWithError("read failed");
    }
    report(state, file.quads, meter.perFace(file.quads));
}

void BM_ReadAndConvert(benchmark::State& state) {
    const ScratchFile file(state.range(0));
    PeakMeter meter;
    for (auto _ : state) {
        XMaxMesh mesh;
        MVQevMesh out;
        if (!readXMax(mesh, file.path.c_str()) || !convertToQevMesh(mesh, out) ||
            out.faceCount() != file.quads)
            state.SkipWithError("read or conversion failed");
    }
    report(state, file.quads, meter.perFace(file.quads));
}

// The generated file, read once for the benchmarks of single steps.
struct ReadFile {
    ScratchFile file;
    XMaxMesh mesh;
    explicit ReadFile(int64_t quads) : file(quads) { readXMax(mesh, file.path.c_str()); }
};

// Runs prepare, then step under a fresh heap meter, once per iteration;
// reports the step's peak heap per quad.
template <class Prepare, class Step>
void timeStep(benchmark::State& state, int64_t quads, Prepare prepare, Step step) {
    double peak = 0;
    for (auto _ : state) {
        prepare();
        PeakMeter meter;
        step();
        peak = meter.perFace(quads);
    }
    report(state, quads, peak);
}

// The conversion alone, the edge data made afresh each time.
void BM_Convert(benchmark::State& state) {
    ReadFile in(state.range(0));
    timeStep(
        state, in.file.quads, [&] { in.mesh.clearEdges(); },
        [&] {
            MVQevMesh out;
            convertToQevMesh(in.mesh, out);
        });
}

// --- edge pairing --------------------------------------------------------------

// The edge numbering and the edge-corner table.
void BM_EdgePairing(benchmark::State& state) {
    ReadFile in(state.range(0));
    timeStep(
        state, in.file.quads, [&] { in.mesh.clearEdges(); },
        [&] { benchmark::DoNotOptimize(buildEdgeCornerTable(in.mesh).corners.data()); });
}

// The same codes and table through a hash map of vertex pairs.
void BM_HashMapPairing(benchmark::State& state) {
    ReadFile in(state.range(0));
    const int n = in.mesh.cornerVertices.size();
    const int32_t* vertexOf = in.mesh.cornerVertices.data();
    timeStep(
        state, in.file.quads, [] {},
        [&] {
            std::unordered_map<uint64_t, int32_t> ids;
            ids.reserve(size_t(n));
            std::vector<int32_t> code(size_t(n), -1);
            for (int c = 0; c < n; ++c) {
                const int32_t a = vertexOf[c], b = vertexOf[c % 3 == 2 ? c - 2 : c + 1];
                if (a == b)
                    continue;
                const uint64_t key =
                    a < b ? (uint64_t(a) << 32 | uint32_t(b)) : (uint64_t(b) << 32 | uint32_t(a));
                const auto found = ids.emplace(key, int32_t(ids.size())).first;
                code[c] = 2 * found->second + (a > b);
            }
            const int edges = int(ids.size());
            std::vector<int32_t> offsets(size_t(edges) + 1, 0);
            std::vector<int32_t> corners(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c)
                if (code[c] >= 0)
                    ++offsets[size_t(code[c] >> 1) + 1];
            for (int e = 0, running = 0; e < edges; ++e) {
                const int32_t count = offsets[e + 1];
                offsets[e + 1] = running;
                running += count;
            }
            for (int c = 0; c < n; ++c)
                if (code[c] >= 0)
                    corners[size_t(offsets[size_t(code[c] >> 1) + 1]++)] = c;
            benchmark::DoNotOptimize(corners.data());
        });
}

// meshoptimizer's adjacency: per triangle corner the opposite vertex across
// its edge, found through a hash of position-welded edges.
void BM_MeshoptAdjacency(benchmark::State& state) {
    ReadFile in(state.range(0));
    const size_t n = size_t(in.mesh.cornerVertices.size());
    const unsigned int* indices =
        reinterpret_cast<const unsigned int*>(in.mesh.cornerVertices.data());
    timeStep(
        state, in.file.quads, [] {},
        [&] {
            std::vector<unsigned int> adjacency(2 * n);
            meshopt_generateAdjacencyIndexBuffer(adjacency.data(), indices, n,
                                                 &in.mesh.vertices.data()->c[0],
                                                 size_t(in.mesh.vertices.size()), sizeof(MVVec3));
            benchmark::DoNotOptimize(adjacency.data());
        });
}

} // namespace

BENCHMARK(BM_RawRead)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadXMax)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndConvert)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EdgePairing)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HashMapPairing)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeshoptAdjacency)->Arg(M)->Arg(10 * M)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
