#include "io/ObjImport.h"
#include "AssertDialog.h"
#include "MeshArrays.h"
#include "ObjScratch.h"
#include "TestFiles.h"
#include "io/ObjWriter.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Slots = std::vector<int32_t>;

class ObjImport : public ::testing::Test {
  protected:
    ObjScratch scratch{"objimport"};
    std::string folder = scratch.path();
    MVObjImport_QevMesh importer;

    MVQevMesh load(const std::string& text, bool withUVs = true,
                   const std::string& name = "m.obj") {
        writeBytes(folder + name, text);
        MVQevMesh mesh;
        EXPECT_TRUE(importer.loadObjFile((folder + name).c_str(), mesh, withUVs));
        EXPECT_TRUE(mesh.satisfiesInvariants());
        return mesh;
    }

    ObjCounts prescan(const std::string& text) {
        writeBytes(folder + "scan.obj", text);
        FILE* file = fopen((folder + "scan.obj").c_str(), "rb");
        ObjCounts counts;
        EXPECT_TRUE(importer.prescanObjCounts(file, -1, counts));
        fclose(file);
        return counts;
    }
};

TEST_F(ObjImport, NumberGrammar) {
    const struct {
        const char* line;
        std::vector<float> values;
    } cases[] = {
        {"v 1.5e2 -2 .25", {150.0f, -2.0f, 0.25f}},
        {"v +3 -.5 5.", {3.0f, -0.5f, 5.0f}},
        {"v 1e+2 2e-1 7e", {100.0f, 0.2f, 7.0f}},
        {"v\t7\t8  9 ", {7.0f, 8.0f, 9.0f}},
        {"v1 2 3", {1.0f, 2.0f, 3.0f}},    // no blank after "v" needed
        {"v 1 2 3 4", {1.0f, 2.0f, 3.0f}}, // a fourth number is ignored
        {"v 1E2 0 0", {}},                 // upper-case exponent: the line is dropped
        {"v 1,5 2 3", {}},
        {"v 1.2.3 4 5", {}},
        {"vn 1 2 3", {}},
        {"vp 1 2 3", {}},
        {"v 123456789 0.000001 -1e-3", {123456792.0f, 1e-6f, -0.001f}},
    };
    for (const auto& c : cases) {
        const MVQevMesh mesh = load(std::string(c.line) + "\n");
        EXPECT_EQ(floats(mesh.vertices), c.values) << c.line;
    }
    // "-0" keeps its sign; two lines can make one vertex.
    const MVQevMesh mesh = load("v -0 1\nv 2\n");
    ASSERT_EQ(mesh.vertices.size(), 1);
    EXPECT_TRUE(std::signbit(mesh.vertices.at(0).x()));
    EXPECT_EQ(floats(mesh.vertices), (std::vector<float>{0.0f, 1.0f, 2.0f}));
}

// A face of each kind after four vertices and four texture vertices.
TEST_F(ObjImport, FacesAndIndices) {
    const std::string head = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    const struct {
        const char* face;
        Slots slots;
        Slots uvIds;
    } cases[] = {
        {"f 1 2 3", {0, 1, 2, -1}, {}},
        {"f 1/1 2/2 3/3 4/4", {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"f 1/1/1 2/2/2 3/3/3", {0, 1, 2, -1}, {0, 1, 2, -1}},
        {"f 1//1 2//2 3//3", {0, 1, 2, -1}, {}},
        {"f -3 -2 -1", {1, 2, 3, -1}, {}}, // relative to the vertices read so far
        {"f +1 +2 +3", {0, 1, 2, -1}, {}},
        {"f 4/4 -1/3 +2/1", {3, 3, 1, -1}, {3, 2, 0, -1}},
        {"f 1 2", {}, {}},
        {"f 1 2 x 3", {}, {}},      // a letter abandons the line
        {"f 1/-1 2/2 3/3", {}, {}}, // a sign in a UV index abandons it too
        {"f 0 1 2", {}, {}},        // index 0 names no vertex: the face is dropped
        {"f -5 1 2", {}, {}},       // before the first vertex
        {"f 1 2 5", {}, {}},        // beyond the last vertex
        {"f 1/1 2/2 3/9", {0, 1, 2, -1}, {0, 1, -1, -1}}, // beyond the UV table
        {"f 1/0 2/2 3/3", {0, 1, 2, -1}, {-1, 1, 2, -1}},
        {"f  1\t2 3 \r\n", {0, 1, 2, -1}, {}},
        {"f1 2 3", {}, {}},
    };
    for (const auto& c : cases) {
        const MVQevMesh mesh = load(head + c.face + "\n");
        EXPECT_EQ(items(mesh.faceIndices), c.slots) << c.face;
        EXPECT_EQ(items(mesh.cornerUVIndices), c.uvIds) << c.face;
        EXPECT_EQ(mesh.cornerUVs.size(), static_cast<int>(c.uvIds.size())) << c.face;
    }
    // A broken face line does not disturb the next one.
    const MVQevMesh mesh = load(head + "f 1 2 x 3\nf 2 3 4\n");
    EXPECT_EQ(items(mesh.faceIndices), (Slots{1, 2, 3, -1}));
}

TEST_F(ObjImport, LargerFacesBecomeFans) {
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "v " + std::to_string(i) + " 0 0\nvt 0." + std::to_string(i) + " 1\n";
    const MVQevMesh mesh = load(text + "f 1/1 2/2 3/3 4/4 5/5\nf 1 2 3 4 5 6\n");
    EXPECT_EQ(items(mesh.faceIndices), (Slots{0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4, -1, //
                                              0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4, -1, 0, 4, 5, -1}));
    EXPECT_EQ(items(mesh.cornerUVIndices),
              (Slots{0,  1,  2,  -1, 0,  2,  3,  -1, 0,  3,  4,  -1, //
                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

// Faces with and without UV indices: the UV ids and corner UVs stay one per
// corner slot, -1 and (0, 0) where a face has none.
TEST_F(ObjImport, MixedFacesKeepUVsParallelToSlots) {
    const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0.5 0.25\nvt 1 0.75\nvt 0 1\n"
                             "f 1 2 3\nf 1/1 2/2 3/3\nf 1//1 2//1 3//1\nf 3/3 2/2 1/1\n";
    const MVQevMesh mesh = load(text);
    EXPECT_EQ(items(mesh.faceIndices), (Slots{0, 1, 2, -1, 0, 1, 2, -1, 0, 1, 2, -1, 2, 1, 0, -1}));
    EXPECT_EQ(items(mesh.cornerUVIndices),
              (Slots{-1, -1, -1, -1, 0, 1, 2, -1, -1, -1, -1, -1, 2, 1, 0, -1}));
    EXPECT_EQ(floats(mesh.uvTable), (std::vector<float>{0.5f, 0.25f, 1, 0.75f, 0, 1}));
    const std::vector<float> none(8, 0.0f);
    std::vector<float> expected = none;
    expected.insert(expected.end(), {0.5f, 0.25f, 1, 0.75f, 0, 1, 0, 0});
    expected.insert(expected.end(), none.begin(), none.end());
    expected.insert(expected.end(), {0, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0});
    EXPECT_EQ(floats(mesh.cornerUVs), expected);

    // Without UVs: texture vertices are read and stored nowhere.
    const MVQevMesh plain = load(text, false);
    EXPECT_EQ(plain.faceIndices.size(), 16);
    EXPECT_TRUE(plain.uvTable.isEmpty());
    EXPECT_TRUE(plain.cornerUVIndices.isEmpty());
    EXPECT_TRUE(plain.cornerUVs.isEmpty());
}

std::string cubeBody() {
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "v " + std::to_string(i & 1) + " " + std::to_string((i >> 1) & 1) + " " +
                std::to_string(i >> 2) + "\n";
    for (int i = 0; i < 24; ++i)
        text += "vt 0." + std::to_string(i) + " 0.5\n";
    const int quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                             {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    int t = 1;
    for (const auto& q : quads) {
        text += "f";
        for (int v : q)
            text += " " + std::to_string(v) + "/" + std::to_string(t++);
        text += "\n";
    }
    return text;
}

TEST_F(ObjImport, HeaderCountComments) {
    const std::string body = cubeBody();
    const struct {
        const char* header;
        int64_t vertices, faces, indices, uvs;
    } cases[] = {
        // Exact: sized from the comments alone.
        {"#Vertex Count 8\n#UV Vertex Count 24\n#Face Count 6\n", 8, 6, 24, 24},
        // UV count out of range: counted up to the first line after them.
        {"#Vertex Count 8\n#UV Vertex Count 14\n#Face Count 6\n\n", 8, 6, 24, 14},
        // Low: the arrays must grow.
        {"#Vertex Count 2\n#UV Vertex Count 3\n#Face Count 1\n", 2, 1, 3, 3},
        // Missing or partial: the file is counted.
        {"", 8, 6, 24, 24},
        {"# made by hand\n#Vertex Count 8\n", 8, 6, 24, 24},
        {"#Vertex Count 999999999999999\n#Face Count 99999999999\n", 999999999999999, 99999999999,
         399999999996, 0},
    };
    for (const auto& c : cases) {
        const std::string text = c.header + body;
        const ObjCounts counts = prescan(text);
        EXPECT_EQ(counts.numVertices, c.vertices) << c.header;
        EXPECT_EQ(counts.numFaces, c.faces) << c.header;
        EXPECT_EQ(counts.numIndices, c.indices) << c.header;
        EXPECT_EQ(counts.numUVs, c.uvs) << c.header;
        // Whatever the comments say, the whole file is read.
        const MVQevMesh mesh = load(text);
        EXPECT_EQ(mesh.vertices.size(), 8) << c.header;
        EXPECT_EQ(mesh.faceIndices.size(), 24) << c.header;
        EXPECT_EQ(mesh.uvTable.size(), 24) << c.header;
        EXPECT_EQ(mesh.cornerUVIndices.at(23), 23) << c.header;
    }
    // Comments after the first vertex line are not read.
    EXPECT_EQ(prescan("v 1 2 3\n#Vertex Count 8\n#Face Count 6\n").numVertices, 1);
    // The UV count of a stop after the comments is the vt lines seen by then.
    EXPECT_EQ(prescan("#Vertex Count 8\n#UV Vertex Count 14\n#Face Count 6\nvt 1 1\n").numUVs, 1);
    // One pentagon where the comments promise one face: a fan of three.
    const MVQevMesh fan =
        load("#Vertex Count 5\n#Face Count 1\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n"
             "f 1 2 3 4 5\n");
    EXPECT_EQ(fan.faceIndices.size(), 12);
}

std::vector<std::string>* reports = nullptr;

AssertButton recordReport(const char* text, const char*) {
    reports->push_back(text);
    return AssertButton::Continue;
}

// Counts that understate the file are reported alike whether the UVs are
// kept or not: a caller that reads the geometry alone first shows what a
// whole read shows.
TEST_F(ObjImport, CountChecksAreReportedWithOrWithoutUVs) {
    const std::string text = "#Vertex Count 2\n#UV Vertex Count 3\n#Face Count 1\n" + cubeBody();
    std::vector<std::string> seen[2];
    for (bool withUVs : {true, false}) {
        clearAssertIgnoreList();
        reports = &seen[withUVs];
        const AssertPresenter previous = setAssertPresenter(recordReport);
        const MVQevMesh mesh = load(text, withUVs);
        setAssertPresenter(previous);
        EXPECT_EQ(mesh.faceIndices.size(), 24) << withUVs;
    }
    reports = nullptr;
    clearAssertIgnoreList();
    EXPECT_FALSE(seen[true].empty());
    EXPECT_EQ(seen[false], seen[true]);
}

// The same file with LF, CR LF and lone CR line ends reads alike, material
// name included; 0x1A ends the data.
TEST_F(ObjImport, LineEndsAndEndOfData) {
    const std::string lines[] = {"# sample",     "mtllib m.mtl", "usemtl Skin Mat", "v 1 2 3",
                                 "v 4 5 6",      "v 7 8 9",      "vt 0.5 0.5",      "",
                                 "f 1/1 2/1 3/1"};
    writeBytes(folder + "m.mtl", "newmtl SkinMat\r\nmap_Kd skin.png\r\n");
    std::vector<MVQevMesh> meshes;
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        meshes.push_back(load(text));
    }
    for (const MVQevMesh& mesh : meshes) {
        EXPECT_EQ(floats(mesh.vertices), floats(meshes[0].vertices));
        EXPECT_EQ(items(mesh.faceIndices), (Slots{0, 1, 2, -1}));
        EXPECT_EQ(items(mesh.cornerUVIndices), (Slots{0, 0, 0, -1}));
        EXPECT_STREQ(mesh.texturePath.text(), "skin.png");
    }
    // The first material line that names one counts.
    writeBytes(folder + "names.obj", "usemtl\r\nusemtl \t \nusemtlSkin Mat\r\nusemtl b\n");
    FILE* file = fopen((folder + "names.obj").c_str(), "rb");
    MVQevMesh target;
    TextString name;
    ASSERT_TRUE(importer.parseObjText(file, -1, ObjCounts(), target, true, name));
    fclose(file);
    EXPECT_STREQ(name.text(), "SkinMat");

    const MVQevMesh cut = load(std::string("v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n\x1A"
                                           "f 3 2 1\nv 1 1 1\n"));
    EXPECT_EQ(cut.vertices.size(), 3);
    EXPECT_EQ(items(cut.faceIndices), (Slots{0, 1, 2, -1}));
}

TEST_F(ObjImport, MaterialTextureLookUp) {
    const std::string obj = "v 0 0 0\nusemtl Skin Mat\nusemtl Other\n";
    const std::string longPath = "C:/maps/" + std::string(300, 'p') + ".psd";
    const struct {
        const char* mtl;
        std::string texture;
    } cases[] = {
        {"newmtl SkinMat\nmap_Kd  C:/maps/skin.psd \n", "C:/maps/skin.psd"},
        {"newmtl Other\nmap_Kd other.png\nnewmtl SkinMat\nmap_Kd a.png\nmap_Kd b c.png\n",
         "b c.png"}, // the last one wins
        {"newmtl SkinMat\nmap_Kd a.png\nnewmtl x\nmap_Kd x.png\n", "a.png"},
        {"newmtl Other\nmap_Kd other.png\n", ""}, // nothing: empty
        // The name is read as "usemtl" reads it: every blank dropped.
        {"newmtl Skin Mat\r\nmap_Kd\tt.png\r\n", "t.png"},
        {"newmtl \tSkin\t M a t \nmap_Kd t.png\n", "t.png"},
        {"newmtl Whole SkinMat\r\nmap_Kd\tt.png\r\n", ""}, // not its last word
        {"newmtls SkinMat\nmap_Kd t.png\n", ""},
        {"newmtl SkinMat\nmap_Kdx t.png\nmap_Kd\n", ""},
    };
    for (const auto& c : cases) {
        writeBytes(folder + "m.mtl", c.mtl);
        MVQevMesh mesh;
        mesh.texturePath = "before.png";
        writeBytes(folder + "m.obj", obj);
        ASSERT_TRUE(importer.loadObjFile((folder + "m.obj").c_str(), mesh, true));
        EXPECT_STREQ(mesh.texturePath.text() ? mesh.texturePath.text() : "", c.texture.c_str())
            << c.mtl;
    }
    writeBytes(folder + "m.mtl", "newmtl SkinMat\nmap_Kd " + longPath + "\n");
    EXPECT_STREQ(load(obj).texturePath.text(), longPath.c_str());
    // ".OBJ" looks up ".mtl"; ".obj3" and an OBJ without material do not.
    writeBytes(folder + "U.mtl", "newmtl SkinMat\nmap_Kd upper.png\n");
    EXPECT_STREQ(load(obj, true, "U.OBJ").texturePath.text(), "upper.png");
    writeBytes(folder + "m.obj3", obj);
    MVQevMesh untouched;
    untouched.texturePath = "kept.png";
    ASSERT_TRUE(importer.loadObjFile((folder + "m.obj3").c_str(), untouched, true));
    EXPECT_STREQ(untouched.texturePath.text(), "kept.png");
    writeBytes(folder + "m.obj", "v 1 2 3\n");
    ASSERT_TRUE(importer.loadObjFile((folder + "m.obj").c_str(), untouched, true));
    EXPECT_STREQ(untouched.texturePath.text(), "kept.png");
}

TEST_F(ObjImport, FailuresLeaveTheMeshUntouched) {
    MVQevMesh mesh;
    mesh.vertices.add(MVVec3(1, 2, 3));
    EXPECT_FALSE(importer.loadObjFile((folder + "missing.obj").c_str(), mesh, true));
    EXPECT_FALSE(importer.loadObjFile(TextString(), mesh, true));
    // A line longer than a read block (16 MiB) is refused, not half read.
    writeBytes(folder + "long.obj", "v 1 2 3\n# " + std::string(17 << 20, 'x') + "\nv 4 5 6\n");
    EXPECT_FALSE(importer.loadObjFile((folder + "long.obj").c_str(), mesh, true));
    EXPECT_EQ(mesh.vertices.size(), 1);
    // An empty file is an empty mesh.
    EXPECT_EQ(load("").vertices.size(), 0);
}

// Lines that straddle two 16 MiB read blocks, a CR LF split between them in
// the material line among them.
TEST_F(ObjImport, LinesAcrossReadBlocks) {
    const size_t block = size_t(1) << 24;
    const std::string filler = "# " + std::string(1000, '.') + "\r\n";
    const std::string tail = "usemtl Skin\r\nv 7.25 8 9\nf 1 2 3\n";
    writeBytes(folder + "m.mtl", "newmtl Skin\nmap_Kd skin.png\n");
    // The material line's CR LF split between the blocks; the vertex line cut
    // in its middle.
    for (size_t splitAt : {size_t(11), size_t(17)}) {
        const size_t lead = block - splitAt - 1; // bytes before the tail
        std::string text = "v 1 2 3\nv 4 5 6\n";
        while (text.size() + filler.size() + 3 <= lead)
            text += filler;
        text += std::string(lead - text.size() - 2, '#') + "\r\n";
        text += tail;
        ASSERT_EQ(text[block - 1], tail[splitAt]);
        const MVQevMesh mesh = load(text);
        EXPECT_EQ(floats(mesh.vertices), (std::vector<float>{1, 2, 3, 4, 5, 6, 7.25f, 8, 9}));
        EXPECT_EQ(items(mesh.faceIndices), (Slots{0, 1, 2, -1}));
        EXPECT_STREQ(mesh.texturePath.text(), "skin.png");
    }
}

// A textured quad mesh written as OBJ reads back as the same mesh.
TEST_F(ObjImport, RoundTripThroughTheWriter) {
    MVQevMesh mesh;
    const float xyz[] = {0.1f,  -2.5f, 3.0f, 1.0f / 3, 0.0f, -0.0f, 12345.678f, 1e-5f, 7.0f,
                         -1.0f, 1.0f,  0.5f, 2.0f,     2.0f, 2.0f,  -3.75f,     0.2f,  9.99f};
    for (int i = 0; i < 18; i += 3)
        mesh.vertices.add(MVVec3(xyz[i], xyz[i + 1], xyz[i + 2]));
    for (int s : {0, 1, 2, 3, 2, 1, 4, 5})
        mesh.faceIndices.add(s);
    for (int c = 0; c < 8; ++c)
        mesh.cornerUVs.add(MVUV(0.1f * c, 1.0f - 0.0625f * c));
    mesh.texturePath = "C:\\maps\\quad.png";
    const std::string obj = folder + "quads.obj";
    ASSERT_TRUE(saveToObjFile(mesh, obj.c_str(), false, false, true, false, false));

    MVQevMesh back;
    ASSERT_TRUE(importer.loadObjFile(obj.c_str(), back, true));
    ASSERT_EQ(back.vertices.size(), mesh.vertices.size());
    for (int i = 0; i < mesh.vertices.size(); ++i)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(back.vertices.at(i)[a], mesh.vertices.at(i)[a],
                        1e-6 * std::fabs(mesh.vertices.at(i)[a]) + 1e-12);
    EXPECT_EQ(items(back.faceIndices), items(mesh.faceIndices));
    ASSERT_EQ(back.cornerUVs.size(), mesh.cornerUVs.size());
    for (int i = 0; i < mesh.cornerUVs.size(); ++i) {
        EXPECT_NEAR(back.cornerUVs.at(i).u(), mesh.cornerUVs.at(i).u(), 1e-6);
        EXPECT_NEAR(back.cornerUVs.at(i).v(), mesh.cornerUVs.at(i).v(), 1e-6);
    }
    EXPECT_STREQ(back.texturePath.text(), "C:\\maps\\quad.png");
}

} // namespace
