// The stand-in Photoshop's OS-free parts: the layers it takes from the
// sender's script, and its triangulated OBJ export of a layer.
#include "Load3DMeshScript.h"
#include "StandInExport.h"
#include "StandInPng.h"
#include "StandInScript.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb". The input is not checked for CRs already
// present, so an existing "\r\n" would become "\r\r\n".
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The second entry holds quotes and backslashes, so its layer's path equals objs[1] only if the
// parser undoes the script's escaping. Each expected name is the part of the entry after its last
// backslash: "Head" and "x".
TEST(StandInScript, TakesEveryLayerOfTheSendersScriptWithItsEscapesUndone) {
    const std::vector<std::string> entries = {"C:\\Proj\\Head", "C:\\Proj\\Say \"hi\"\\x"};
    const std::vector<std::string> objs = {"C:\\Proj\\Head.obj", "C:\\Proj\\Say \"hi\"\\x.obj"};
    // Written in text mode, as the sender does.
    const auto layers = parseLoad3DMeshScript(withCrLf(buildLoad3DMeshScript(entries, objs)));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, "Head");
    EXPECT_EQ(layers[0].objPath, objs[0]);
    EXPECT_EQ(layers[1].name, "x");
    EXPECT_EQ(layers[1].objPath, objs[1]);
}

// Only "Kept", with the file line right after it, yields a layer. "Lost" is followed by another
// name instead of a file. The unterminated "Open literal makes no layer even though a file
// follows. c.obj has no name left to pair with. In the script "C:\\\\b.obj" reads as C:\\b.obj,
// and unescaping gives C:\b.obj.
TEST(StandInScript, MakesNoLayerOfANameWithoutAFileOrOfAnOpenLiteral) {
    const std::string script = "  var layerName = \"Lost\";\n"
                               "  var layerName = \"Open;\n"
                               "  actionlist.putPath( new File( \"C:\\\\a.obj\" ) );\n"
                               "  var layerName = \"Kept\";\n"
                               "  actionlist.putPath( new File( \"C:\\\\b.obj\" ) );\n"
                               "  actionlist.putPath( new File( \"C:\\\\c.obj\" ) );\n";
    const auto layers = parseLoad3DMeshScript(script);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].name, "Kept");
    EXPECT_EQ(layers[0].objPath, "C:\\b.obj");
}

// Each test writes its input OBJ as Tile.obj in a scratch folder of its own. The export then
// overwrites that same path and writes its .mtl and .png beside it.
class StandInExportTest : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder("ps-standin-export");
    std::string objPath = folder + "Tile.obj";
};

// A quad and a triangle as the sender writes them: CR LF, comment, material
// lines, "v/vt" corners.
const char* const kSentObj = "# Marovek\r\nmtllib Tile.mtl\r\nusemtl defaultMat\r\n\r\n"
                             "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\nv 2 0 0\r\n"
                             "vt 0 0\r\nvt 1 0\r\nvt 1 1\r\nvt 0 1\r\nvt 0.5 0.25\r\n"
                             "f 1/1 2/2 3/3 4/4\r\nf 2/2 5/5 3/3\r\n";

// Faces are written starting from the last one, and vertices are renumbered in the order they are
// first used. The triangle 2 5 3 becomes 1 2 3. The quad 1 2 3 4 is fanned from its first corner
// into 1 2 3 and 1 3 4, which become 4 1 3 and 4 3 5. The comment, the blank line and usemtl
// defaultMat are dropped, and CR LF becomes LF.
TEST_F(StandInExportTest, QuadsBecomeTwoTrianglesRenumberedFromTheLastFace) {
    writeBytes(objPath, kSentObj);
    LayerMesh mesh;
    std::string error;
    ASSERT_TRUE(readLayerObj(objPath, mesh, error)) << error;
    EXPECT_EQ(mesh.faceCount(), 2u);
    EXPECT_EQ(mesh.vertexCount(), 5u);

    uint64_t triangles = 0;
    ASSERT_TRUE(writeTriangulatedExport(mesh, objPath, "Tile", triangles, error)) << error;
    // One triangle from the sent triangle plus two from the quad.
    EXPECT_EQ(triangles, 3u);
    EXPECT_EQ(readBytes(objPath), "mtllib Tile.mtl\n"
                                  "v 1 0 0\nv 2 0 0\nv 1 1 0\nv 0 0 0\nv 0 1 0\n"
                                  "vt 1 0\nvt 0.5 0.25\nvt 1 1\nvt 0 0\nvt 0 1\n"
                                  "usemtl Tile_painted\n"
                                  "f 1/1 2/2 3/3\nf 4/4 1/1 3/3\nf 4/4 3/3 5/5\n");
    // The painted material is named after the base name passed in. Its texture must be byte for
    // byte the image from paintedPng().
    EXPECT_EQ(readBytes(folder + "Tile.mtl"), "newmtl Tile_painted\nmap_Kd Tile_painted.png\n");
    EXPECT_EQ(readBytes(folder + "Tile_painted.png"), paintedPng());
}

// The first face uses v//vn corners, which carry no UV and are stored as -1. The second face
// counts back from the end: vertex indices -3, -2 and -1 of three vertices give 0, 1 and 2, and vt
// -1 of one UV gives UV 0.
TEST_F(StandInExportTest, CornersWithoutUVsNormalsAndBackwardIndicesAreRead) {
    writeBytes(objPath, "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n"
                        "f 1//1 2//1 3//1\nf -3/-1/1 -2 -1\n");
    LayerMesh mesh;
    std::string error;
    ASSERT_TRUE(readLayerObj(objPath, mesh, error)) << error;
    ASSERT_EQ(mesh.faceCount(), 2u);
    EXPECT_EQ(mesh.cornerV, (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(mesh.cornerVt, (std::vector<int32_t>{-1, -1, -1, 0, -1, -1}));

    // A triangle missing any UV is written without UVs.
    uint64_t triangles = 0;
    ASSERT_TRUE(writeTriangulatedExport(mesh, objPath, "T", triangles, error)) << error;
    const std::string obj = readBytes(objPath);
    // Both triangles use the same three vertices, so renumbering gives 1 2 3 twice. Neither
    // triangle has a UV on every corner, so both are written without UVs.
    EXPECT_NE(obj.find("usemtl T_painted\nf 1 2 3\nf 1 2 3\n"), std::string::npos) << obj;
}

// Each number is printed with the digits that give back the very float
// read (correctly rounded), not a shortened one.
TEST_F(StandInExportTest, ExportedNumbersGiveBackTheFloatsRead) {
    // The inputs include values a float holds only approximately, a negative zero, a number near
    // the float maximum and one with a small exponent. A printing with fewer digits would fail to
    // round-trip at least one of them.
    writeBytes(objPath, "v 0.333333343 -123.456001 1e-05\nv 16777217 -0.0 3.40282e38\n"
                        "v 0.1 0.2 0.30000001\nvt 0.123456789 0.987654321\n"
                        "f 1/1 2/1 3/1\n");
    LayerMesh mesh;
    std::string error;
    uint64_t triangles = 0;
    ASSERT_TRUE(readLayerObj(objPath, mesh, error)) << error;
    ASSERT_TRUE(writeTriangulatedExport(mesh, objPath, "N", triangles, error)) << error;
    std::vector<float> positions, uvs;
    std::istringstream obj(readBytes(objPath));
    // Reads the export token by token. A v line feeds three numbers through strtof and a vt line
    // feeds two; any other tag has the rest of its line skipped.
    for (std::string tag, number; obj >> tag;) {
        if (tag != "v" && tag != "vt") {
            std::getline(obj, number);
            continue;
        }
        for (int i = 0; i < (tag == "v" ? 3 : 2); ++i) {
            obj >> number;
            (tag == "v" ? positions : uvs).push_back(std::strtof(number.c_str(), nullptr));
        }
    }
    EXPECT_EQ(positions, mesh.positions); // the only face keeps the order: 1 2 3
    EXPECT_EQ(uvs, mesh.uvs);
    // Index 4 is the second vertex's y, which was read from -0.0. Float == treats -0 and 0 as
    // equal, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(positions.at(4))) << "-0 keeps its sign";
}

// Every case must make readLayerObj return false and leave a message. For "missing file" nothing
// is written, and the reader is pointed at none.obj, which no test creates.
TEST_F(StandInExportTest, BadFilesAreRefused) {
    const struct {
        const char* what;
        const char* obj; // null: no file
    } cases[] = {
        {"missing file", nullptr},
        {"no faces", "v 0 0 0\n"},
        {"bad number", "v 0 x 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n"},
        {"too few numbers", "v 0 0\nf 1 1 1\n"},
        {"index past the vertices", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n"},
        {"index zero", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n"},
        {"backward index too far", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 1 2\n"},
        {"index beyond int32", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 99999999999\n"},
        {"UV index past the UVs", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/1 2/2 3/1\n"},
        {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n"},
        {"junk after a corner", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3x\n"},
        {"face before its vertices", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 1 1 0\n"},
    };
    for (const auto& c : cases) {
        if (c.obj)
            writeBytes(objPath, c.obj);
        LayerMesh mesh;
        std::string error;
        EXPECT_FALSE(readLayerObj(c.obj ? objPath : folder + "none.obj", mesh, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Every chunk's CRC holds and the image header says 2 x 2 RGB.
TEST(StandInPng, IsAValidSmallPng) {
    const std::string png = paintedPng();
    // The fixed 8-byte PNG signature comes before the first chunk.
    ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0);
    std::vector<std::string> types;
    // Each chunk holds a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, so it
    // spans 12 + length bytes. The walk stops once fewer than 12 bytes remain.
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto byte = [&](size_t i) { return uint32_t(uint8_t(png[i])); };
        const auto word = [&](size_t i) {
            return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3);
        };
        const uint32_t length = word(at);
        ASSERT_LE(at + 12 + length, png.size());
        // The CRC covers the type and the data, 4 + length bytes starting right after the length
        // field.
        EXPECT_EQ(word(at + 8 + length), pngCrc32(png.substr(at + 4, 4 + length)));
        types.push_back(png.substr(at + 4, 4));
        if (types.back() == "IHDR") {
            // Width 2 and height 2 as big-endian words, then bit depth 8 and colour type 2, which
            // is RGB.
            EXPECT_EQ(png.substr(at + 8, 10), std::string("\0\0\0\2\0\0\0\2\x08\x02", 10));
        }
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(pngCrc32("123456789"), 0xCBF43926u); // the CRC-32 check value
}

} // namespace
