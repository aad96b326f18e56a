// Generated meshes and files for the OBJ benchmarks: a gently curved grid of
// quads with varied coordinates, so every number has a full set of digits.
#pragma once

#include "BenchSetup.h"

#include "scene/QevMesh.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// About `faces` quads: side x side with side = round(sqrt(faces)).
// perCornerUVs: every corner gets a UV of its own (4 UVs per face in the
// table, as a painted export has them); otherwise one UV per vertex.
inline MVQevMesh makeGridMesh(int faces, bool perCornerUVs) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(faces))));
    const int row = side + 1;
    MVQevMesh mesh;
    mesh.vertices.reserve(row * row);
    for (int j = 0; j < row; ++j)
        for (int i = 0; i < row; ++i) {
            const float x = 0.731f * i - 12.5f, y = 0.577f * j - 8.25f;
            mesh.vertices.add(MVVec3(x, y, 0.3f * std::sin(0.01f * x) * std::cos(0.013f * y)));
        }
    mesh.faceIndices.reserve(4 * side * side);
    mesh.cornerUVs.reserve(4 * side * side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const int v[4] = {j * row + i, j * row + i + 1, (j + 1) * row + i + 1,
                              (j + 1) * row + i};
            for (int c = 0; c < 4; ++c) {
                mesh.faceIndices.add(v[c]);
                const float u = static_cast<float>(v[c] % row) / side;
                const float w = static_cast<float>(v[c] / row) / side;
                const float shrink = perCornerUVs ? 0.999f : 1.0f; // corners apart per face
                mesh.cornerUVs.add(
                    MVUV(u * shrink + (perCornerUVs ? 0.0005f * c : 0.0f), w * shrink));
            }
        }
    mesh.texturePath = "C:\\Users\\Public\\Marovek\\QevProjects\\Default\\paint.psd";
    return mesh;
}

inline double nowSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct ChildRun {
    double seconds = -1.0;
    double peakMiB = 0.0;
};

// Runs work in a child process and reports the time it took there and the
// child's peak resident memory, so each loader is measured on its own.
template <class Work> ChildRun runInChild(Work work) {
    int fds[2];
    ChildRun result;
    if (pipe(fds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double start = nowSeconds();
        const bool ok = work();
        double elapsed = nowSeconds() - start;
        if (!ok)
            elapsed = -1.0;
        (void)!write(fds[1], &elapsed, sizeof elapsed);
        _exit(0);
    }
    close(fds[1]);
    double elapsed = -1.0;
    if (read(fds[0], &elapsed, sizeof elapsed) == sizeof elapsed)
        result.seconds = elapsed;
    close(fds[0]);
    int status = 0;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) == pid)
        result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

inline long long fileBytes(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    fseeko(f, 0, SEEK_END);
    const long long size = ftello(f);
    fclose(f);
    return size;
}

// Removes an OBJ file and the MTL beside it.
inline void removeObjFiles(const std::string& objPath) {
    remove(objPath.c_str());
    remove((objPath.substr(0, objPath.size() - 4) + ".mtl").c_str());
}
