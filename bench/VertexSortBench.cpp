// The tolerant vertex sort on generated sculpt-like meshes of 1M and 10M
// vertices, in mesh order and shuffled, against assimp's SpatialSort (Fill
// with Finalize: its sort of every position along one axis), against
// meshoptimizer's exact vertex remap (a hash: the floor for finding equal
// positions) and against the literal std::sort of the indices driven by
// VertexToleranceLess.
//
// Memory: every allocation goes through the counting heap (CountingHeap.h),
// so each benchmark reports its peak heap per vertex.
#include "CountingHeap.h"
#include "VertexSort.h"

#include <assimp/SpatialSort.h>
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Positions within 1e-5 of each other are one vertex (the seam copies).
constexpr float kTolerance = 1e-5f;

// A bumpy torus of side x side quads over (side + 1)^2 vertices in row
// order: the last column and row repeat the first exactly, as a UV seam
// does. shuffled: the same positions in a random order.
MVArray<MVVec3> sculpt(int64_t vertices, bool shuffled) {
    const int side = static_cast<int>(std::lround(std::sqrt(double(vertices)))) - 1;
    MVArray<MVVec3> points;
    points.reserve((side + 1) * (side + 1));
    const double twoPi = 6.283185307179586;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i) {
            const int ii = i % side, jj = j % side;
            const double u = twoPi * ii / side, v = twoPi * jj / side;
            const double r = 0.3 + 0.02 * std::sin(7 * u) * std::cos(5 * v);
            points.add(MVVec3(float((1 + r * std::cos(v)) * std::cos(u)),
                              float((1 + r * std::cos(v)) * std::sin(u)), float(r * std::sin(v))));
        }
    if (shuffled) {
        std::mt19937 random(42);
        std::shuffle(points.data(), points.dataEnd(), random);
    }
    return points;
}

const MVArray<MVVec3>& mesh(int64_t vertices, bool shuffled) {
    static MVArray<MVVec3> cached;
    static int64_t cachedVertices = -1;
    static bool cachedShuffled = false;
    if (cachedVertices != vertices || cachedShuffled != shuffled) {
        cached.freeMemory();
        cached = sculpt(vertices, shuffled);
        cachedVertices = vertices;
        cachedShuffled = shuffled;
    }
    return cached;
}

void report(benchmark::State& state, int64_t vertices, int64_t peakBytes) {
    state.counters["vertices"] = double(vertices);
    state.counters["ns/vertex"] =
        benchmark::Counter(double(vertices) * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peakB/vertex"] = double(peakBytes) / double(vertices);
}

// Runs work(points) as the timed body and reports its peak heap.
template <class Work> void measure(benchmark::State& state, Work work) {
    const MVArray<MVVec3>& points = mesh(state.range(0), state.range(1) != 0);
    int64_t peak = 0;
    for (auto _ : state) {
        PeakMeter meter;
        work(points);
        peak = meter.bytes();
    }
    report(state, points.size(), peak);
}

void BM_TolerantSort(benchmark::State& state) {
    measure(state, [](const MVArray<MVVec3>& points) {
        MVArray<int32_t> indices;
        sortIndicesWithTolerance(indices, points, kTolerance);
        benchmark::DoNotOptimize(indices.data());
    });
}

void BM_SpatialSort(benchmark::State& state) {
    static_assert(sizeof(aiVector3D) == sizeof(MVVec3), "both are three floats");
    measure(state, [](const MVArray<MVVec3>& points) {
        Assimp::SpatialSort sort;
        sort.Fill(reinterpret_cast<const aiVector3D*>(points.data()),
                  static_cast<unsigned>(points.size()), sizeof(aiVector3D), true);
        benchmark::DoNotOptimize(&sort);
    });
}

void BM_MeshoptRemap(benchmark::State& state) {
    measure(state, [](const MVArray<MVVec3>& points) {
        const size_t n = static_cast<size_t>(points.size());
        std::vector<unsigned int> remap(n);
        benchmark::DoNotOptimize(meshopt_generateVertexRemap(remap.data(), nullptr, n,
                                                             points.data(), n, sizeof(MVVec3)));
    });
}

// What the comparison alone would give std::sort; fine here only because
// the tolerance is not negative (std::sort needs an ordering).
void BM_LiteralStdSort(benchmark::State& state) {
    measure(state, [](const MVArray<MVVec3>& points) {
        MVArray<int32_t> indices;
        indices.resizeForOverwrite(points.size());
        std::iota(indices.data(), indices.dataEnd(), 0);
        std::sort(indices.data(), indices.dataEnd(),
                  VertexToleranceLess{points.data(), kTolerance});
        benchmark::DoNotOptimize(indices.data());
    });
}

// {vertices, shuffled}; the same input stays cached between benchmarks of
// one size and order, so they run grouped by input.
void inputs(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}

} // namespace

#define QEV_VERTEX_SORT_CASE(vertices, shuffled)                                                   \
    BENCHMARK(BM_TolerantSort)->Args({vertices, shuffled})->Apply(inputs);                         \
    BENCHMARK(BM_SpatialSort)->Args({vertices, shuffled})->Apply(inputs);                          \
    BENCHMARK(BM_MeshoptRemap)->Args({vertices, shuffled})->Apply(inputs);                         \
    BENCHMARK(BM_LiteralStdSort)->Args({vertices, shuffled})->Apply(inputs);

QEV_VERTEX_SORT_CASE(1000000, 0)
QEV_VERTEX_SORT_CASE(1000000, 1)
QEV_VERTEX_SORT_CASE(10000000, 0)
QEV_VERTEX_SORT_CASE(10000000, 1)

BENCHMARK_MAIN();
