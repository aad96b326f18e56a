/*
 * Checks the OBJ writer and its number formatter against exact bytes. formatFixed is compared with
 * snprintf's "%.*f" over pinned values and several hundred thousand generated floats.
 * saveToObjFile is run on a textured box and on a mesh with polygroups, and its OBJ and MTL output
 * is compared in full; saveMapNames is checked on its binary records. Each fixture test writes
 * into its own ObjScratch folder, and leftovers lists that folder, so a test can require that no
 * temporary or stale file remains after a save, whether it succeeds or fails.
 */
#include "io/ObjWriter.h"
#include "ObjScratch.h"
#include "TestFiles.h"
#include "io/FixedFormat.h"
#include "io/ObjImport.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// This is the reference output: the C library's fixed-point conversion at the given number of
// decimals, which every formatFixed result must equal byte for byte.
std::string printfText(int precision, double value) {
    char text[128];
    snprintf(text, sizeof text, "%.*f", precision, value);
    return text;
}

// The string is built from the buffer and formatFixed's result, so no terminating NUL has to be
// written into the buffer.
std::string fixedText(float value, int precision) {
    char text[fixedTextCapacity];
    return std::string(text, formatFixed(text, value, precision));
}

// memcpy reinterprets the 32 bits as a float without breaking aliasing rules, so every bit
// pattern, NaNs and subnormals included, can be produced.
float fromBits(uint32_t bits) {
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// The values that the golden files pin, written as printf writes them here.
TEST(FixedFormat, PinnedValuesAreWhatPrintfWrites) {
    // Each case is checked twice: snprintf must still give the pinned text here, and formatFixed
    // must give the same text.
    const struct {
        float value;
        int precision;
        const char* text;
    } cases[] = {
        {-0.0f, 15, "-0.000000000000000"},
        {0.0f, 9, "0.000000000"},
        {1.0f / 1024, 15, "0.000976562500000"},
        {1.0f / 1024, 9, "0.000976562"}, // an exact tie: to even
        {3.0f / 1024, 9, "0.002929688"}, // an exact tie: to even, upwards
        {0.1f, 15, "0.100000001490116"}, // 0.100000001490116119384765625
        {0.1f, 9, "0.100000001"},
        {-1.0f / 1024, 15, "-0.000976562500000"},
        {-1e-20f, 9, "-0.000000000"},
        {0.9999999f, 6, "1.000000"},
        {123456.789f, 15, "123456.789062500000000"},
        {16777216.0f, 9, "16777216.000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printfText(c.precision, c.value), c.text) << c.text;
        EXPECT_EQ(fixedText(c.value, c.precision), c.text);
    }
}

// Every kind of float, at the writer's two precisions and a few others:
// random bit patterns (all exponents, subnormals, huge values, infinities,
// NaNs), values near the decimal ties, and small decimals.
TEST(FixedFormat, MatchesPrintfOverAllKindsOfFloats) {
    // A fixed seed makes the generated values the same on every run, so a reported mismatch can be
    // reproduced.
    std::mt19937 random(20240601u);
    std::vector<float> values;
    for (int i = 0; i < 200000; ++i)
        values.push_back(fromBits(static_cast<uint32_t>(random())));
    for (int i = 0; i < 100000; ++i) {
        // A mantissa below 2^24 scaled by a power of two from 2^0 down to 2^-59 is exactly
        // representable, which yields many short binary fractions whose decimal expansions end in
        // ties.
        const float f = std::ldexp(static_cast<float>(random() % 16777216u), -int(random() % 60));
        values.push_back(i % 2 ? -f : f);
    }
    for (int i = -2000; i <= 2000; ++i)
        values.push_back(static_cast<float>(i) / 1000.0f);
    // Every power of two from the smallest subnormal, 2^-149, up to 2^127, the largest power below
    // infinity.
    for (int e = -149; e < 128; ++e)
        values.push_back(std::ldexp(1.0f, e));
    values.push_back(INFINITY);
    values.push_back(-INFINITY);
    values.push_back(NAN);
    // Both literals round to the same float, 2^32, since a float keeps only 24 significant bits.
    values.push_back(4294967295.0f);
    values.push_back(4294967296.0f);
    int mismatches = 0;
    for (int precision : {15, 9, 1, 6, 17}) {
        for (float v : values) {
            const std::string expected = printfText(precision, v);
            // Every mismatch is counted, but only the first nine are reported, so one broken case
            // cannot flood the log.
            if (fixedText(v, precision) != expected && ++mismatches < 10)
                ADD_FAILURE() << "%." << precision << "f of " << expected << ": "
                              << fixedText(v, precision);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A box as the sender to Photoshop has it after its half turn about X:
// x in {0, 0.1}, y in {-0, -1/1024}, z in {-0, -1}; vertex i = x + 2y + 4z.
// Each vertex has one UV, so the UV table is in vertex order.
MVQevMesh texturedBox() {
    MVQevMesh mesh;
    const float xs[] = {0.0f, 0.1f}, ys[] = {-0.0f, -1.0f / 1024}, zs[] = {-0.0f, -1.0f};
    for (int i = 0; i < 8; ++i)
        mesh.vertices.add(MVVec3(xs[i & 1], ys[(i >> 1) & 1], zs[i >> 2]));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const MVUV uvs[8] = {{0, 1},        {1.0f / 1024, 0.75f}, {0.1f, 0.5f},   {0.25f, -0.0f},
                         {0.5f, .125f}, {0.75f, 0.375f},      {1.0f, 0.625f}, {0.875f, 0.875f}};
    for (const auto& q : quads)
        for (int v : q) {
            mesh.faceIndices.add(v);
            // Each corner takes the UV of its vertex, so all three corners that share a vertex
            // carry the same UV.
            mesh.cornerUVs.add(uvs[v]);
        }
    mesh.texturePath = "C:\\maps\\box paint.png";
    return mesh;
}

// Vertex coordinates are printed with 15 decimals and CR LF endings, and the sign of -0 is kept;
// 0.1f prints as 0.100000001490116.
const char* const boxVertexLines = "v 0.000000000000000 -0.000000000000000 -0.000000000000000\r\n"
                                   "v 0.100000001490116 -0.000000000000000 -0.000000000000000\r\n"
                                   "v 0.000000000000000 -0.000976562500000 -0.000000000000000\r\n"
                                   "v 0.100000001490116 -0.000976562500000 -0.000000000000000\r\n"
                                   "v 0.000000000000000 -0.000000000000000 -1.000000000000000\r\n"
                                   "v 0.100000001490116 -0.000000000000000 -1.000000000000000\r\n"
                                   "v 0.000000000000000 -0.000976562500000 -1.000000000000000\r\n"
                                   "v 0.100000001490116 -0.000976562500000 -1.000000000000000\r\n";

class ObjWriter : public ::testing::Test {
  protected:
    ObjScratch scratch{"objwriter"};
    std::string folder = scratch.path();

    // Lists the bare file names in a folder so that tests can check exactly which outputs a save
    // left behind.
    static std::vector<std::string> leftovers(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(ObjWriter, PhotoshopConfigurationOfATexturedBox) {
    MVQevMesh mesh = texturedBox();
    const std::string obj = folder + "Box.obj";
    // With only the third flag set, the writer adds an mtllib line, a default material and an MTL
    // file that names the texture.
    ASSERT_TRUE(saveToObjFile(mesh, obj.c_str(), false, false, true, false, false));
    // UVs are printed with 9 decimals, and the indices are 1-based; each vertex has one UV, so
    // every face corner reads v/v.
    const std::string expected = std::string("mtllib Box.mtl\r\n"
                                             "usemtl defaultMat\r\n"
                                             "\r\n") +
                                 boxVertexLines +
                                 "vt 0.000000000 1.000000000\r\n"
                                 "vt 0.000976562 0.750000000\r\n"
                                 "vt 0.100000001 0.500000000\r\n"
                                 "vt 0.250000000 -0.000000000\r\n"
                                 "vt 0.500000000 0.125000000\r\n"
                                 "vt 0.750000000 0.375000000\r\n"
                                 "vt 1.000000000 0.625000000\r\n"
                                 "vt 0.875000000 0.875000000\r\n"
                                 "f 1/1 3/3 4/4 2/2\r\n"
                                 "f 5/5 6/6 8/8 7/7\r\n"
                                 "f 1/1 2/2 6/6 5/5\r\n"
                                 "f 3/3 7/7 8/8 4/4\r\n"
                                 "f 1/1 5/5 7/7 3/3\r\n"
                                 "f 2/2 4/4 8/8 6/6\r\n";
    EXPECT_EQ(readBytes(obj), expected);
    EXPECT_EQ(readBytes(folder + "Box.mtl"),
              "newmtl defaultMat\r\nmap_Kd C:\\maps\\box paint.png\r\n");
    // The writer reduces the 24 corner UVs to 8 distinct entries and stores them in the mesh's
    // uvTable.
    EXPECT_EQ(mesh.uvTable.size(), 8);       // built by the writer
    // Only Box.obj and Box.mtl remain in the folder.
    EXPECT_EQ(leftovers(folder).size(), 2u); // no temporary file stays

    // Without corner UVs: no vt line, faces without UV indices.
    MVQevMesh bare = texturedBox();
    // The mesh still has its texture path; only the per-corner UVs are gone.
    bare.cornerUVs.clear();
    ASSERT_TRUE(saveToObjFile(bare, obj.c_str(), false, false, true, false, false));
    const std::string text = readBytes(obj);
    EXPECT_EQ(text.find("vt "), std::string::npos);
    EXPECT_NE(text.find("\r\nf 1 3 4 2\r\nf 5 6 8 7\r\n"), std::string::npos);
}

// A file with UVs on some faces only comes back as it was read: OBJ has no
// index for a missing UV, so such a face is written without "/vt".
TEST_F(ObjWriter, FacesReadWithoutUVsAreWrittenWithoutThem) {
    const std::string in = folder + "Mixed.obj";
    writeBytes(in, "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\n"
                   "f 1/1 2/2 3/3\nf 1 3 4\n");
    MVQevMesh mesh;
    // This reads the file with UVs kept, so the second face gets -1 UV ids.
    ASSERT_TRUE(MVObjImport_QevMesh().loadObjFile(in.c_str(), mesh, true));
    const std::string out = folder + "Out.obj";
    ASSERT_TRUE(saveToObjFile(mesh, out.c_str(), false, false, false, false, false));
    const std::string text = readBytes(out);
    // The textured triangle keeps its /vt indices, and the untextured one is written without them.
    EXPECT_NE(text.find("\r\nf 1/1 2/2 3/3\r\nf 1 3 4\r\n"), std::string::npos) << text;
    // A -1 UV id written as 1-based would show up as "/0", which is not a valid OBJ index.
    EXPECT_EQ(text.find("/0"), std::string::npos) << text;
}

// Three quads and a triangle without UVs, polygroups 5, 5, 2, 5.
MVQevMesh groupedMesh(std::vector<uint16_t> groups) {
    MVQevMesh mesh;
    for (int i = 0; i < 5; ++i)
        mesh.vertices.add(MVVec3(static_cast<float>(i), 0.5f, -2.0f));
    for (int s : {0, 1, 2, 3, 1, 2, 3, 4, 0, 2, 4, -1, 4, 3, 2, 1})
        mesh.faceIndices.add(s);
    for (uint16_t g : groups)
        mesh.polygroups.add(g);
    mesh.texturePath = "ignored.png";
    return mesh;
}

const char* const groupedVertexLines =
    "v 0.000000000000000 0.500000000000000 -2.000000000000000\r\n"
    "v 1.000000000000000 0.500000000000000 -2.000000000000000\r\n"
    "v 2.000000000000000 0.500000000000000 -2.000000000000000\r\n"
    "v 3.000000000000000 0.500000000000000 -2.000000000000000\r\n"
    "v 4.000000000000000 0.500000000000000 -2.000000000000000\r\n";

TEST_F(ObjWriter, MaxConfigurationWritesPolygroupsAsMaterials) {
    MVQevMesh mesh = groupedMesh({5, 5, 2, 5});
    const std::string obj = folder + "Obj1234.obj";
    // With the first flag set, polygroups become materials: the vertices come first, a usemtl line
    // is written each time the group changes from the face before, and the mtllib line comes last
    // with the full folder path.
    ASSERT_TRUE(saveToObjFile(mesh, obj.c_str(), true, false, false, false, false));
    EXPECT_EQ(readBytes(obj), std::string(groupedVertexLines) +
                                  "usemtl Mat5\r\n"
                                  "f 1 2 3 4\r\n"
                                  "f 2 3 4 5\r\n"
                                  "usemtl Mat2\r\n"
                                  "f 1 3 5\r\n"
                                  "usemtl Mat5\r\n"
                                  "f 5 4 3 2\r\n"
                                  "mtllib " +
                                  folder + "Obj1234.mtl\r\n");
    // The MTL has one material per distinct group in ascending order, Mat2 before Mat5, whatever
    // order the faces use.
    EXPECT_EQ(readBytes(folder + "Obj1234.mtl"), "newmtl Mat2\r\nKd 1.0 1.0 1.0\r\n"
                                                 "newmtl Mat5\r\nKd 1.0 1.0 1.0\r\n");
}

TEST_F(ObjWriter, OneGroupOrNoneGivesNoMaterials) {
    // Four equal groups and an empty group list both give plain faces, with no usemtl or mtllib
    // line.
    for (const std::vector<uint16_t>& groups : {std::vector<uint16_t>{7, 7, 7, 7}, {}}) {
        // A separate scratch folder for each pass lets leftovers require exactly one file.
        const ObjScratch subScratch("objwriter-groups");
        const std::string& sub = subScratch.path();
        MVQevMesh mesh = groupedMesh(groups);
        mesh.texturePath.makeEmpty(); // the texture option then writes nothing either
        ASSERT_TRUE(saveToObjFile(mesh, (sub + "a.obj").c_str(), true, false, true, false, false));
        EXPECT_EQ(readBytes(sub + "a.obj"), std::string(groupedVertexLines) + "f 1 2 3 4\r\n"
                                                                              "f 2 3 4 5\r\n"
                                                                              "f 1 3 5\r\n"
                                                                              "f 5 4 3 2\r\n");
        EXPECT_EQ(leftovers(sub), std::vector<std::string>{"a.obj"});
    }
}

TEST_F(ObjWriter, TextureAndGroupsTogetherShareOneMaterialFile) {
    MVQevMesh mesh = groupedMesh({1, 2, 1, 2});
    const std::string obj = folder + "both.obj";
    ASSERT_TRUE(saveToObjFile(mesh, obj.c_str(), true, false, true, true, false));
    const std::string text = readBytes(obj);
    // rfind with position 0 matches only at the start, so this checks that the text begins with
    // the texture material header.
    EXPECT_EQ(text.rfind("mtllib both.mtl\r\nusemtl defaultMat\r\n\r\n", 0), 0u);
    // The group material's mtllib line, with the full path, appears further on in the same file.
    EXPECT_NE(text.find("\r\nmtllib " + folder + "both.mtl\r\n"), std::string::npos);
    // The group materials replace the texture material written first.
    EXPECT_EQ(readBytes(folder + "both.mtl"), "newmtl Mat1\r\nKd 1.0 1.0 1.0\r\n"
                                              "newmtl Mat2\r\nKd 1.0 1.0 1.0\r\n");
    // A normal or displacement map alone writes the default material.
    MVQevMesh mapped = groupedMesh({});
    mapped.normalMapPath = "n.png";
    ASSERT_TRUE(saveToObjFile(mapped, obj.c_str(), false, false, false, true, false));
    // The default material is written without a map_Kd line, and it replaces the group MTL from
    // the save before.
    EXPECT_EQ(readBytes(folder + "both.mtl"), "newmtl defaultMat\r\n");
}

// A failed write leaves nothing that could pass for this run's output: no
// OBJ (an older one is removed), no MTL, no temporary file.
TEST_F(ObjWriter, FailuresLeaveNoStaleFiles) {
    const std::string obj = folder + "Box.obj";
    // The MTL cannot replace what stands in its place.
    writeBytes(obj, "an OBJ from an earlier run");
    // A directory standing at the MTL path makes writing the MTL fail.
    std::filesystem::create_directory(folder + "Box.mtl");
    MVQevMesh box = texturedBox();
    EXPECT_FALSE(saveToObjFile(box, obj.c_str(), false, false, true, false, false));
    // The earlier OBJ is removed, not left in place.
    EXPECT_FALSE(pathExists(obj));
    // Only the directory made by this test remains.
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{"Box.mtl"});
    std::filesystem::remove(folder + "Box.mtl");

    // A mesh that breaks its invariants is never written.
    writeBytes(obj, "an OBJ from an earlier run");
    MVQevMesh broken = texturedBox();
    // There are eight vertices, indices 0 to 7, so index 8 breaks the invariants.
    broken.faceIndices.at(5) = 8;
    EXPECT_FALSE(saveToObjFile(broken, obj.c_str(), false, false, true, false, false));
    // The refused save also removed the earlier OBJ.
    EXPECT_TRUE(leftovers(folder).empty());

    // No folder, no path.
    EXPECT_FALSE(
        saveToObjFile(box, (folder + "missing/Box.obj").c_str(), false, false, true, false, false));
    // An empty path is refused.
    EXPECT_FALSE(saveToObjFile(box, TextString(), false, false, true, false, false));
    EXPECT_TRUE(leftovers(folder).empty());
}

#ifndef _WIN32
// In a child process: exits 0 when the save failed.
void saveWithFileSizeLimit(const std::string& obj, size_t limit) {
    // SIGXFSZ is ignored, so going past the limit makes the write fail with an error instead of
    // killing the child before it can report the result.
    signal(SIGXFSZ, SIG_IGN);
    rlimit files;
    files.rlim_cur = files.rlim_max = static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_FSIZE, &files);
    MVQevMesh mesh = texturedBox();
    // The exit code is the reverse of the result: 0 means the save failed, which is what
    // ExitedWithCode(0) expects.
    exit(saveToObjFile(mesh, obj.c_str(), false, false, true, false, false) ? 1 : 0);
}

// A disk that fills up part way (the process's file-size limit stands in
// for it) fails the save, with the OBJ of an earlier run removed.
TEST_F(ObjWriter, AWriteThatFailsPartWayFailsTheSave) {
    const std::string obj = folder + "Box.obj";
    // The OBJ header is 37 bytes and each vertex line is 59 bytes, so a limit of 20 cuts the
    // usemtl line, 300 cuts the fifth vertex line, and 700 falls among the vt lines.
    for (size_t limit : {size_t(20), size_t(300), size_t(700)}) {
        writeBytes(obj, "old");
        // EXPECT_EXIT runs the call in a child process, so the size limit never touches the test
        // process.
        EXPECT_EXIT(saveWithFileSizeLimit(obj, limit), ::testing::ExitedWithCode(0), "") << limit;
        EXPECT_FALSE(pathExists(obj)) << limit;
        EXPECT_TRUE(leftovers(folder).empty()) << limit;
    }
}
#endif

// Copies the four bytes of v in the order they lie in memory.
std::string le32(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string le32f(float v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// A map with an empty path writes no record. Each record holds a leading number, a length that
// counts the characters plus the NUL, then the path and its NUL, padded to a multiple of four. The
// displacement record has the amount between its two numbers. For example, "C:\\t.png" has 8
// characters, so its length is 9 and 3 padding bytes follow.
TEST_F(ObjWriter, MapNameRecords) {
    const std::string xmax = folder + "a.xmax";
    const std::string nul(1, '\0');
    const struct {
        const char *texture, *normal, *displacement;
        std::string bytes;
    } cases[] = {
        {"", "", "", ""},
        {"abc", "", "", le32(8) + le32(4) + "abc" + nul},
        {"", "", "d:/disp.exr", le32(10) + le32f(0.375f) + le32(12) + "d:/disp.exr" + nul},
        {"C:\\t.png", "nm.tif", "dd",
         le32(8) + le32(9) + "C:\\t.png" + nul + std::string(3, '\0') +  //
             le32(9) + le32(7) + "nm.tif" + nul + std::string(1, '\0') + //
             le32(10) + le32f(0.375f) + le32(3) + "dd" + nul + std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        MVQevMesh mesh;
        mesh.texturePath = c.texture;
        mesh.normalMapPath = c.normal;
        mesh.displacementMapPath = c.displacement;
        mesh.displacementAmount = 0.375f;
        ASSERT_TRUE(saveMapNames(mesh, xmax.c_str()));
        EXPECT_EQ(readBytes(xmax), c.bytes) << c.texture << c.normal << c.displacement;
    }
    MVQevMesh mesh;
    // A file in a folder that does not exist cannot be created, and the save reports failure.
    EXPECT_FALSE(saveMapNames(mesh, (folder + "missing/a.xmax").c_str()));
}

} // namespace
