// saveToObjFile (the sender to Photoshop's configuration: texture material,
// UV table, quads with UV indices) against the same text written with
// fprintf, and against assimp's OBJ exporter on the same mesh. The UV table
// is built once beforehand, so every run measures the writing alone.
#include "ObjBenchMeshes.h"
#include "io/ObjWriter.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One mesh per face count, built on first use and kept for the whole process. The UV table is
// built here, outside every timed loop, and writeWithFprintf reads uvTable and cornerUVIndices
// from it.
MVQevMesh& meshOf(int faces) {
    static std::map<int, std::unique_ptr<MVQevMesh>> meshes;
    std::unique_ptr<MVQevMesh>& mesh = meshes[faces];
    if (!mesh) {
        mesh.reset(new MVQevMesh(makeGridMesh(faces, false)));
        mesh->buildUVTable();
    }
    return *mesh;
}

// Call after the loop. It measures the file the last run left, sets MB and bytes processed to that
// size times the iteration count, then removes the OBJ and its MTL.
void reportFile(benchmark::State& state, const std::string& path) {
    const long long bytes = fileBytes(path);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    removeObjFiles(path);
}

void BM_SaveToObjFile(benchmark::State& state) {
    MVQevMesh& mesh = meshOf(static_cast<int>(state.range(0)));
    // Every iteration overwrites this one path, so only one copy of the output exists at a time.
    const std::string path = benchFolder() + "qev-bench-writer.obj";
    for (auto _ : state)
        if (!saveToObjFile(mesh, path.c_str(), false, false, true, false, false))
            state.SkipWithError("saveToObjFile failed");
    reportFile(state, path);
}

// The same bytes through fprintf, with a 1 MiB stream buffer.
bool writeWithFprintf(const MVQevMesh& mesh, const std::string& path) {
    // The MTL path replaces the last four characters of the OBJ path with ".mtl", so the path must
    // end in a four-character extension such as ".obj".
    FILE* mtl = fopen((path.substr(0, path.size() - 4) + ".mtl").c_str(), "wb");
    if (!mtl)
        return false;
    fprintf(mtl, "newmtl defaultMat\r\nmap_Kd %s\r\n", mesh.texturePath.text());
    fclose(mtl);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // A full buffer of 1 << 20 = 1,048,576 bytes, so the many small fprintf calls reach the file
    // in large writes.
    setvbuf(f, nullptr, _IOFBF, 1 << 20);
    // The MTL is named by a fixed file name. It matches the MTL written above only for
    // BM_Fprintf's path, whose ".obj" becomes ".mtl".
    fprintf(f, "mtllib %s\r\nusemtl defaultMat\r\n\r\n", "qev-bench-fprintf.mtl");
    for (const MVVec3* v = mesh.vertices.data(); v != mesh.vertices.dataEnd(); ++v)
        fprintf(f, "v %.15f %.15f %.15f\r\n", v->c[0], v->c[1], v->c[2]);
    for (const MVUV* t = mesh.uvTable.data(); t != mesh.uvTable.dataEnd(); ++t)
        fprintf(f, "vt %.9f %.9f\r\n", t->c[0], t->c[1]);
    // Faces take four slots each, and -1 in the fourth slot marks a triangle. OBJ indices start at
    // 1, so every index gets 1 added: s = {0,1,12,11} with u = {0,1,2,3} prints "f 1/1 2/2 13/3
    // 12/4".
    const int32_t* s = mesh.faceIndices.data();
    const int32_t* u = mesh.cornerUVIndices.data();
    for (int i = 0; i < mesh.faceIndices.size(); i += 4)
        if (s[i + 3] == -1)
            fprintf(f, "f %d/%d %d/%d %d/%d\r\n", s[i] + 1, u[i] + 1, s[i + 1] + 1, u[i + 1] + 1,
                    s[i + 2] + 1, u[i + 2] + 1);
        else
            fprintf(f, "f %d/%d %d/%d %d/%d %d/%d\r\n", s[i] + 1, u[i] + 1, s[i + 1] + 1,
                    u[i + 1] + 1, s[i + 2] + 1, u[i + 2] + 1, s[i + 3] + 1, u[i + 3] + 1);
    return fclose(f) == 0;
}

void BM_Fprintf(benchmark::State& state) {
    MVQevMesh& mesh = meshOf(static_cast<int>(state.range(0)));
    const std::string path = benchFolder() + "qev-bench-fprintf.obj";
    for (auto _ : state)
        if (!writeWithFprintf(mesh, path))
            state.SkipWithError("fprintf failed");
    reportFile(state, path);
}

// The mesh as an assimp scene: one UV per vertex, as the grid has, so the
// two writers get the same data.
std::unique_ptr<aiScene> sceneOf(const MVQevMesh& mesh) {
    // The objects and arrays made with new below are handed to the scene, whose destructor frees
    // them when the unique_ptr goes.
    std::unique_ptr<aiScene> scene(new aiScene());
    scene->mRootNode = new aiNode();
    scene->mRootNode->mNumMeshes = 1;
    scene->mRootNode->mMeshes = new unsigned[1]{0};
    aiMaterial* material = new aiMaterial();
    aiString texture(mesh.texturePath.text());
    material->AddProperty(&texture, AI_MATKEY_TEXTURE_DIFFUSE(0));
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { material };
    aiMesh* m = new aiMesh();
    m->mPrimitiveTypes = aiPrimitiveType_POLYGON;
    m->mNumVertices = static_cast<unsigned>(mesh.vertices.size());
    m->mVertices = new aiVector3D[m->mNumVertices];
    m->mTextureCoords[0] = new aiVector3D[m->mNumVertices];
    m->mNumUVComponents[0] = 2;
    for (int i = 0; i < mesh.vertices.size(); ++i) {
        const MVVec3& v = mesh.vertices.data()[i];
        m->mVertices[i] = aiVector3D(v.c[0], v.c[1], v.c[2]);
    }
    // Each corner stores its UV in its vertex's slot. The grid has one UV per vertex, so corners
    // that share a vertex write the same value.
    for (int i = 0; i < mesh.faceIndices.size(); ++i) {
        const MVUV& uv = mesh.cornerUVs.data()[i];
        m->mTextureCoords[0][mesh.faceIndices.data()[i]] = aiVector3D(uv.c[0], uv.c[1], 0.0f);
    }
    m->mNumFaces = static_cast<unsigned>(mesh.faceCount());
    m->mFaces = new aiFace[m->mNumFaces];
    // Every face is taken as a quad, as makeGridMesh builds them; corner c of face f is
    // faceIndices[4f + c].
    for (unsigned f = 0; f < m->mNumFaces; ++f) {
        m->mFaces[f].mNumIndices = 4;
        m->mFaces[f].mIndices = new unsigned[4];
        for (int c = 0; c < 4; ++c)
            m->mFaces[f].mIndices[c] = static_cast<unsigned>(mesh.faceIndices.data()[4 * f + c]);
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh* [1] { m };
    return scene;
}

void BM_Assimp(benchmark::State& state) {
    // The scene is converted once, before the loop, so the timing covers Export alone.
    const std::unique_ptr<aiScene> scene = sceneOf(meshOf(static_cast<int>(state.range(0))));
    const std::string path = benchFolder() + "qev-bench-assimp.obj";
    Assimp::Exporter exporter;
    for (auto _ : state)
        if (exporter.Export(scene.get(), "obj", path) != aiReturn_SUCCESS)
            state.SkipWithError("assimp export failed");
    reportFile(state, path);
}

// 1M faces, or 10M with scripts/bench.sh --size 10M.
void sizes(benchmark::internal::Benchmark* b) {
    const int64_t faces = benchFaces();
    // Runs 1 iteration at 10M faces and 3 at 1M.
    b->Arg(faces)->Unit(benchmark::kMillisecond)->Iterations(faces > 1000000 ? 1 : 3);
}

BENCHMARK(BM_SaveToObjFile)->Apply(sizes);
BENCHMARK(BM_Fprintf)->Apply(sizes);
BENCHMARK(BM_Assimp)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
