/*
 * Checks the rewrite applied when scenes are exported in Maya ASCII form. exportRewrite takes
 * scene text, an optional mirror flag and a smoothing angle, and returns a result with the
 * rewritten bytes. On success, UVs are merged, each edge's smooth flag is recomputed from the
 * angle between its faces' normals, and mirroring reverses every face. Scenes come either from
 * hand-written text or from a MayaTestMesh through mayaSceneText, and mayaEdgeFlags reads the
 * flags back. Any failure must return the input bytes unchanged, and rebuildMayaMesh must leave a
 * file whole when it cannot write.
 */
#include "MayaExport.h"
#include "MayaSceneBuilder.h"
#include "MayaTestFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The compound ".r" line is dropped by the rewrite, while the single-channel ".rx" line survives,
// as rebuiltTwoQuads shows.
const std::string twoQuadsHead = "//Maya ASCII 2012 scene\n"
                                 "createNode transform -n \"mesh1\";\n"
                                 "\tsetAttr \".r\" -type \"double3\" 0 90 0;\n"
                                 "\tsetAttr \".rx\" 5;\n"
                                 "createNode mesh -n \"meshShape1\" -p \"mesh1\";\n";
const std::string twoQuadsVertices = "\tsetAttr -s 6 \".vt\";\n"
                                     "\tsetAttr \".vt[0:5]\"\n"
                                     " 0 0 0 1 0 0 2 0 0 0 1 0 1 1 0 2 1 0;\n";
const std::string twoQuadsTail =
    "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n"
    "// End of test.ma\n";

// Quads 0 1 4 3 and 1 2 5 4 in the plane z = 0, sharing edge 1 (1-4).
std::string twoQuads(const std::string& faces) {
    // Eight UVs, two of them repeats: UV 4 equals UV 1 at (.5,0), and UV 7 equals UV 2 at (.5,1).
    // Edge 1 (1-4) starts flagged 0.
    return twoQuadsHead +
           "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";setAttr -s 8 \".uvst[0].uvsp\";\n"
           "\tsetAttr \".uvst[0].uvsp[0:7]\" -type \"float2\"\n"
           " 0 0 .5 0 .5 1 0 1 0.5 0 1 0 1 1 0.5 1;\n" +
           twoQuadsVertices +
           "\tsetAttr -s 7 \".ed\";\n"
           "\tsetAttr \".ed[0:6]\"\n"
           " 0 1 0 1 4 0 4 3 0 3 0 0 1 2 0 2 5 0 5 4 0;\n"
           "\tsetAttr -s 2 \".fc\";\n"
           "\tsetAttr \".fc[0:1]\" -type \"polyFaces\"\n" +
           faces + twoQuadsTail;
}

// Quad 1 lists edge 1 as -2, that is, walked the other way. "mu 0 4" gives UV set 0 and four UV
// ids.
const std::string twoQuadsFaces = " f 4 0 1 2 3 mu 0 4 0 1 2 3 f 4 4 5 6 -2 mu 0 4 4 5 6 7;\n";

// Six UVs remain, written in five-decimal form. Edge 1, shared by the two coplanar quads, is now
// flagged 1.
std::string rebuiltTwoQuads(const std::string& faces) {
    return "//Maya ASCII 2012 scene\n"
           "createNode transform -n \"mesh1\";\n"
           "\tsetAttr \".rx\" 5;\n"
           "createNode mesh -n \"meshShape1\" -p \"mesh1\";\n"
           "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";setAttr -s 6 \".uvst[0].uvsp\";\n"
           "\tsetAttr \".uvst[0].uvsp[0:5]\" -type \"float2\"\n"
           " 0.00000 0.00000 0.50000 0.00000 1.00000 0.00000 0.00000 1.00000 0.50000 1.00000"
           " 1.00000 1.00000;\n" +
           twoQuadsVertices +
           "\tsetAttr -s 7 \".ed\";\n"
           "\tsetAttr \".ed[0:6]\"\n"
           " 0 1 0 1 4 1 4 3 0 3 0 0 1 2 0 2 5 0 5 4 0;\n"
           "\tsetAttr -s 2 \".fc\";\n"
           "\tsetAttr \".fc[0:1]\" -type \"polyFaces\"\n" +
           faces + twoQuadsTail;
}

// UV ids are remapped to the merged table. Quad 0's 0 1 2 3 are (0,0),(.5,0),(.5,1),(0,1), which
// become 0 1 4 3. Quad 1's 4 5 6 7 become 1 2 5 4.
TEST(MayaExport, TwoCoplanarQuads) {
    const MayaRewritten out = exportRewrite(twoQuads(twoQuadsFaces));
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.bytes,
              rebuiltTwoQuads(" f 4 0 1 2 3 mu 0 4 0 1 4 3 f 4 4 5 6 -2 mu 0 4 1 2 5 4;\n"));
}

// Edges are listed in reverse order and each e becomes -(e+1): 4 5 6 -2 gives 1 -7 -6 -5. Each UV
// list keeps its first id and reverses the rest: 0 1 4 3 gives 0 3 4 1.
TEST(MayaExport, MirroredExportReversesTheFaces) {
    const MayaRewritten out = exportRewrite(twoQuads(twoQuadsFaces), true);
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.bytes,
              rebuiltTwoQuads(" f 4 -4 -3 -2 -1 mu 0 4 0 3 4 1 f 4 1 -7 -6 -5 mu 0 4 1 4 5 2;\n"));
}

// Without mu parts, the face line is copied unchanged and not merged into its neighbour's UVs. The
// shared edge still turns smooth.
TEST(MayaExport, FacesWithoutUVsDoNotSwallowTheirNeighbours) {
    std::string scene = twoQuadsHead + twoQuadsVertices +
                        "\tsetAttr -s 7 \".ed\";\n"
                        "\tsetAttr \".ed[0:6]\"\n"
                        " 0 1 0 1 4 0 4 3 0 3 0 0 1 2 0 2 5 0 5 4 0;\n"
                        "\tsetAttr -s 2 \".fc\";\n"
                        "\tsetAttr \".fc[0:1]\" -type \"polyFaces\"\n"
                        " f 4 0 1 2 3 f 4 4 5 6 -2;\n" +
                        twoQuadsTail;
    const MayaRewritten out = exportRewrite(scene);
    ASSERT_TRUE(out.result);
    EXPECT_NE(out.bytes.find("\n f 4 0 1 2 3 f 4 4 5 6 -2;\n"), std::string::npos) << out.bytes;
    EXPECT_EQ(mayaEdgeFlags(out.bytes), (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
}

// Eight unit-cube corners and six quads, giving 12 edges, each between faces at 90 degrees.
MayaTestMesh cube() {
    MayaTestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    mesh.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                  {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    return mesh;
}

TEST(MayaExport, CubeEdgesAreAllHard) {
    const MayaRewritten out = exportRewrite(mayaSceneText(cube()));
    ASSERT_TRUE(out.result);
    // At the default angle, all twelve right-angle edges stay hard.
    EXPECT_EQ(mayaEdgeFlags(out.bytes), std::vector<int>(12, 0));
    // Past 90 degrees every cube edge is smooth.
    EXPECT_EQ(mayaEdgeFlags(exportRewrite(mayaSceneText(cube()), false, 91.0f).bytes),
              std::vector<int>(12, 1));
}

// Quad A in z = 0 and quad B sharing its edge 1-2, bent up by `bend` degrees
// about that edge (B's normal turns by the same angle).
MayaTestMesh hinge(double bend) {
    // r is the bend in radians. B's outer edge sits at x = 1 + cos r, z = sin r, so a bend of 0
    // keeps B flat beside A.
    const double r = bend * 3.14159265358979 / 180.0;
    const float x = static_cast<float>(1.0 + std::cos(r)), z = static_cast<float>(std::sin(r));
    MayaTestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, x, 0, z, x, 1, z};
    mesh.faces = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    return mesh;
}

int sharedEdgeFlag(const MayaTestMesh& mesh, float angle) {
    const MayaRewritten out = exportRewrite(mayaSceneText(mesh), false, angle);
    EXPECT_TRUE(out.result);
    const std::vector<int> flags = mayaEdgeFlags(out.bytes);
    // Returning -1 on any count other than 7 makes a wrong edge count fail the comparison instead
    // of indexing out of range.
    return flags.size() == 7 ? flags[1] : -1;
}

// A 45-degree bend is hard at 30 and smooth at 50. A 20-degree bend is smooth at 30. An angle
// equal to the bend counts as smooth, which is why coplanar quads are smooth even at 0 while a
// 1-degree bend is not.
TEST(MayaExport, TheSmoothingAngleDecides) {
    EXPECT_EQ(sharedEdgeFlag(hinge(45), 30.0f), 0);
    EXPECT_EQ(sharedEdgeFlag(hinge(45), 50.0f), 1);
    EXPECT_EQ(sharedEdgeFlag(hinge(20), 30.0f), 1);
    EXPECT_EQ(sharedEdgeFlag(hinge(0), 0.0f), 1) << "coplanar: cosine exactly 1";
    EXPECT_EQ(sharedEdgeFlag(hinge(1), 0.0f), 0);
    // Folded flat onto itself: only 180 degrees calls that smooth.
    EXPECT_EQ(sharedEdgeFlag(hinge(180), 179.0f), 0);
    EXPECT_EQ(sharedEdgeFlag(hinge(180), 180.0f), 1);
}

// The area test is relative to the mesh's size: a fine grid is as smooth as
// a coarse one, at any scale.
TEST(MayaExport, DenseGridsStaySmooth) {
    // A 100 by 100 grid has 2*100*101 edges. Only the 2*100*99 interior ones may be smooth, at
    // every size from 1e-3 to 1e4.
    for (float size : {1e-3f, 1.0f, 1e4f}) {
        const MayaRewritten out =
            exportRewrite(mayaSceneText(mayaGrid(100, 100, size, size, false)));
        ASSERT_TRUE(out.result);
        const std::vector<int> flags = mayaEdgeFlags(out.bytes);
        ASSERT_EQ(flags.size(), 2u * 100 * 101);
        EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 2 * 100 * 99) << size;
    }
}

TEST(MayaExport, MillionQuadGridInAUnitSquareKeepsEveryInteriorEdgeSmooth) {
    const int cells = 1000;
    MayaSceneOptions options;
    // These options write the generated scene in blocks of up to 100000 items.
    options.facesPerBlock = 100000;
    options.edgesPerBlock = 100000;
    options.verticesPerBlock = 100000;
    const MayaRewritten out =
        exportRewrite(mayaSceneText(mayaGrid(cells, cells, 1.0f, 1.0f, false), options));
    ASSERT_TRUE(out.result);
    const std::vector<int> flags = mayaEdgeFlags(out.bytes);
    // 1000 by 1000 cells give 2*1000*1001 edges. Only the 4*1000 border edges lie on a single
    // face.
    ASSERT_EQ(flags.size(), 2u * cells * (cells + 1));
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 0), 4 * cells) << "only the border is hard";
}

// The index ranges of the blocks of one attribute, each header followed by
// exactly one line of data.
std::vector<std::string> headersOf(const std::string& scene, const std::string& attribute) {
    std::vector<std::string> headers;
    const std::string start = "\tsetAttr \"" + attribute + "[";
    for (size_t at = scene.find(start); at != std::string::npos; at = scene.find(start, at + 1)) {
        const size_t from = at + start.size();
        headers.push_back(scene.substr(from, scene.find(']', from) - from));
        // dataEnd is the newline ending the line after the header's line, so that line must be the
        // block's data and close it with a semicolon.
        const size_t dataEnd = scene.find('\n', scene.find('\n', at) + 1);
        EXPECT_EQ(scene[dataEnd - 1], ';') << headers.back();
    }
    return headers;
}

TEST(MayaExport, EdgesAndUVsAreWrittenInBlocks) {
    // A strip of 133 quads has 400 edges.
    MayaTestMesh strip = mayaGrid(133, 1, 133.0f, 1.0f, false);
    MayaRewritten out = exportRewrite(mayaSceneText(strip));
    ASSERT_TRUE(out.result);
    EXPECT_EQ(headersOf(out.bytes, ".ed"),
              (std::vector<std::string>{"0:164", "165:329", "330:399"}));

    // 150 quads with a UV island each keep 600 UVs.
    strip = mayaGrid(150, 1, 150.0f, 1.0f, false);
    // 150 quads have 600 corners. Each gets its own u (corner/1024) with v fixed at -0.5, so no
    // two corners merge and the 600 UVs come out in blocks of 250.
    for (size_t corner = 0; corner < 600; ++corner) {
        strip.cornerUVs.push_back(static_cast<float>(corner) / 1024.0f);
        strip.cornerUVs.push_back(-0.5f);
    }
    out = exportRewrite(mayaSceneText(strip));
    ASSERT_TRUE(out.result);
    EXPECT_EQ(headersOf(out.bytes, ".uvst[0].uvsp"),
              (std::vector<std::string>{"0:249", "250:499", "500:599"}));
    EXPECT_NE(out.bytes.find("setAttr -s 600 \".uvst[0].uvsp\";\n"), std::string::npos);
    // Vertex 1's corners come from its highest slot down: 4/1024, then 1/1024.
    EXPECT_NE(out.bytes.find("\n 0.00000 -0.50000 0.00391 -0.50000 0.00098 -0.50000"),
              std::string::npos);
}

TEST(MayaExport, VertexLinesComeThroughByteForByte) {
    const std::string vertices = "\tsetAttr -s 4 \".vt\";\r\n"
                                 "  SetAttr \".vt[0:3]\"  \r\n"
                                 " 0 0 0 7. 0 0 7. -.5 1e-05\t0 -.5 +0.0;\r\n";
    // CRLF ends, odd spacing and case, and number forms such as "7.", "-.5", "1e-05" and "+0.0"
    // test that the vertex lines are copied without parsing them back into text.
    const std::string scene = "createNode mesh;\r\n" + vertices +
                              "setAttr -s 4 \".ed\";\r\n"
                              "setAttr \".ed[0:3]\"\r\n"
                              "0 1 0 1 2 0 2 3 0 3 0 0\r\n"
                              "setAttr -s 1 \".fc\";\r\n"
                              "setAttr \".fc[0]\"\r\n"
                              "f 4 0 1 2 3\r\n"
                              "// End of x.ma\r\n";
    const MayaRewritten out = exportRewrite(scene);
    ASSERT_TRUE(out.result);
    // 18 is the length of "createNode mesh;\r\n".
    EXPECT_EQ(out.bytes.substr(0, 18 + vertices.size()), "createNode mesh;\r\n" + vertices);
    // The output ends with the end comment's CR; the LF after it is not written.
    EXPECT_EQ(out.bytes.back(), '\r');
}

TEST(MayaExport, SceneWithoutMeshStatementsLosesOnlyItsTransforms) {
    // ".s" is dropped even with no mesh present, ".sx" stays, and the rewrite still succeeds.
    const MayaRewritten out = exportRewrite("a\n\tsetAttr \".s\" 1 1 1;\n\tsetAttr \".sx\" 2;\nb");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.bytes, "a\n\tsetAttr \".sx\" 2;\nb");
}

TEST(MayaExport, BadFilesFailAndStayUntouched) {
    // The EXPECT_NE makes sure each pattern exists, so every case really differs from the good
    // scene.
    auto replaced = [](std::string scene, const std::string& from, const std::string& to) {
        const size_t at = scene.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return scene.replace(at, from.size(), to);
    };
    const std::string good = twoQuads(twoQuadsFaces);
    const std::string noUVs = twoQuadsHead + twoQuadsVertices + "setAttr -s 7 \".ed\";\n";
    const struct {
        const char* why;
        std::string scene;
    } cases[] = {
        {"edge id past the edge table", replaced(good, "6 -2 mu", "6 -8 mu")},
        {"vertex id past the vertex table", replaced(good, " 5 4 0;", " 5 6 0;")},
        {"negative vertex id", replaced(good, " 5 4 0;", " 5 -1 0;")},
        {"UV id past the UV table", replaced(good, "mu 0 4 4 5 6 7", "mu 0 4 4 5 6 8")},
        {"pentagon", replaced(good, "f 4 4 5 6 -2 mu 0 4", "f 5 4 5 6 -2 1 mu 0 5")},
        {"corner count missing", replaced(good, "f 4 4 5 6 -2 mu 0 4 4 5 6 7", "f")},
        {"UV count other than the corner count", replaced(good, "mu 0 4 4 5 6 7", "mu 0 3 4 5 6")},
        {"face without UVs in a mesh with UVs", replaced(good, " mu 0 4 4 5 6 7", "")},
        {"header beyond its count", replaced(good, "\".ed[0:6]\"", "\".ed[0:2147483647]\"")},
        {"reversed header", replaced(good, "\".ed[0:6]\"", "\".ed[6:0]\"")},
        {"count beyond the file", replaced(good, "-s 7 \".ed\"", "-s 99999999999 \".ed\"")},
        {"negative count", replaced(good, "-s 6 \".vt\"", "-s -6 \".vt\"")},
        {"block without its count", replaced(good, "setAttr -s 8 \".uvst[0].uvsp\";", ";")},
        {"edge id past the int range", replaced(good, " 5 4 0;", " 5 99999999999 0;")},
        {"face blocks out of order", replaced(good, "\".fc[0:1]\"", "\".fc[1:1]\"")},
        {"second face count", replaced(good, "// End", "\tsetAttr -s 2 \".fc\";\n// End")},
        {"UVs without faces", replaced(good, "-s 2 \".fc\"", "-s 0 \".fc\"\n//")},
        {"file ends after a header", noUVs + "setAttr \".ed[0:6]\"\n"},
        {"empty file", ""},
    };
    // Every case must fail and return its input byte for byte.
    for (const auto& c : cases) {
        const MayaRewritten out = exportRewrite(c.scene);
        EXPECT_FALSE(out.result) << c.why;
        EXPECT_EQ(out.bytes, c.scene) << c.why;
    }
    // An empty path fails as well.
    EXPECT_FALSE(rebuildMayaMesh("", false, 30.0f));
}

TEST(MayaExport, AFailedWriteLeavesTheSceneWhole) {
    const std::string scene = twoQuads(twoQuadsFaces);
    // The user's files hold every name a temporary file beside it could take.
    const std::string path = mayaScratchFile(scene, "s");
    // The prefix is the scratch path without its last character.
    occupyTemporaryNames(path.substr(0, path.size() - 1));
    EXPECT_FALSE(rebuildMayaMesh(path.c_str(), false, 30.0f));
    EXPECT_EQ(readBytes(path), scene);
}

} // namespace
