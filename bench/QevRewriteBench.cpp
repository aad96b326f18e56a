// The in-place rewrite of a generated binary mesh file (10M faces: about
// 560 MB, 5M vertices, faces with corner UVs and polygroups; or 1M faces)
// against a plain read and write of the same bytes through a temporary file,
// and the process's peak memory, which must stay small whatever the size.
#include "BenchSetup.h"
#include "QevRewrite.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int32_t kFaces = static_cast<int32_t>(benchFaces());
const int32_t kVertices = kFaces / 2;
constexpr size_t kBuffer = size_t(1) << 20;

// Writes blocks through one fixed buffer, so making the file costs no memory.
struct BlockWriter {
    FILE* file;
    std::vector<unsigned char> buffer;
    size_t used = 0;

    void put(const void* bytes, size_t size) {
        if (used + size > buffer.size())
            flush();
        memcpy(buffer.data() + used, bytes, size);
        used += size;
    }
    void flush() {
        fwrite(buffer.data(), 1, used, file);
        used = 0;
    }
    void header(int32_t tag, int64_t payloadBytes, int32_t count) {
        const int32_t fields[4] = {tag, int32_t((16 + payloadBytes + 3) / 4 * 4), count, 0};
        put(fields, sizeof fields);
    }
};

void writeMesh(const std::string& path) {
    BlockWriter w{fopen(path.c_str(), "wb"), std::vector<unsigned char>(kBuffer)};
    char magic[32] = "Qevb";
    w.put(magic, sizeof magic);
    w.header(10001, int64_t(kVertices) * 12, kVertices);
    for (int32_t i = 0; i < kVertices; ++i) {
        const float v[3] = {float(i % 4096) * 0.01f, float(i / 4096) * 0.01f, float(i % 7)};
        w.put(v, sizeof v);
    }
    w.header(20001, int64_t(kFaces) * 16, kFaces);
    for (int32_t i = 0; i < kFaces; ++i) {
        const int32_t a = i / 2;
        const int32_t face[4] = {a, (a + 1) % kVertices, (a + 4097) % kVertices,
                                 i % 7 ? (a + 4096) % kVertices : -1};
        w.put(face, sizeof face);
    }
    w.header(25001, int64_t(kFaces) * 32, kFaces);
    for (int32_t i = 0; i < kFaces; ++i) {
        const float u = float(i % 1000) / 1000.0f;
        const float uv[8] = {u, 0.0f, u + 0.001f, 0.0f, u + 0.001f, 0.001f, u, 0.001f};
        w.put(uv, sizeof uv);
    }
    w.header(40001, int64_t(kFaces) * 2, kFaces);
    for (int32_t i = 0; i < kFaces; ++i) {
        const uint16_t group = uint16_t(i / 100000);
        w.put(&group, sizeof group);
    }
    const char texture[12] = "c:/skin.png";
    w.header(45001, sizeof texture, int32_t(sizeof texture));
    w.put(texture, sizeof texture);
    const int32_t end[4] = {0, 0, 0, 0};
    w.put(end, sizeof end);
    w.flush();
    fclose(w.file);
}

struct MeshFile {
    std::string path;
    int64_t bytes;
    MeshFile() {
        const fs::path folder =
            benchFolder() + "qev-bench-rewrite-" + std::to_string(static_cast<long>(getpid()));
        fs::create_directories(folder);
        path = (folder / "sculpt.qev").string();
        writeMesh(path);
        bytes = int64_t(fs::file_size(path));
    }
    ~MeshFile() {
        std::error_code ignored;
        fs::remove_all(fs::path(path).parent_path(), ignored);
    }
};

const MeshFile& mesh() {
    static const MeshFile file;
    return file;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

void report(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * mesh().bytes);
    state.counters["fileMB"] = double(mesh().bytes) / 1e6;
    state.counters["peakRSS_MiB"] = peakMiB();
}

// The same bytes read and written through a temporary file beside the mesh.
void BM_PlainReadWrite(benchmark::State& state) {
    const std::string& path = mesh().path;
    const std::string temporary = path + ".copy";
    std::vector<unsigned char> buffer(kBuffer);
    for (auto _ : state) {
        FILE* in = fopen(path.c_str(), "rb");
        FILE* out = fopen(temporary.c_str(), "wb");
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), in)) > 0;)
            fwrite(buffer.data(), 1, n, out);
        fclose(in);
        fclose(out);
        fs::rename(temporary, path);
    }
    report(state);
}

void rewriteWith(benchmark::State& state, uint32_t flags, bool mirrored) {
    QevRewriteSettings settings;
    settings.ioFlags = flags;
    settings.mirrored = mirrored;
    settings.scale = 1.0;
    settings.offset[0] = 20.0;
    for (auto _ : state)
        if (!rewriteQevFile(mesh().path.c_str(), settings))
            state.SkipWithError("rewrite failed");
    report(state);
}

// Mirrors X: vertices, faces and UVs all change.
void BM_QevRewriteMirrored(benchmark::State& state) {
    rewriteWith(state, 1u << 3, true);
}

// Flips Y and Z: vertices change, the winding stays.
void BM_QevRewriteVerticesOnly(benchmark::State& state) {
    rewriteWith(state, (1u << 4) | (1u << 5), false);
}

// Medians of three runs of four passes each: the disk's write-back makes
// single passes noisy.
#define QEV_FILE_BENCHMARK(f)                                                                      \
    BENCHMARK(f)                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(4)                                                                            \
        ->Repetitions(3)                                                                           \
        ->ReportAggregatesOnly(true)                                                               \
        ->UseRealTime()
QEV_FILE_BENCHMARK(BM_PlainReadWrite);
QEV_FILE_BENCHMARK(BM_QevRewriteMirrored);
QEV_FILE_BENCHMARK(BM_QevRewriteVerticesOnly);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Made and written back before the first measurement, so that no pass
    // pays for flushing it.
    mesh();
    sync();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
