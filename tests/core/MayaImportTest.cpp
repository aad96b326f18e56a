/*
 * Checks the import rewrite that reverses the winding of the faces in a Maya ASCII scene.
 * importRewrite takes scene text and returns a result with the rewritten bytes. reverseMayaFaces
 * applies the rewrite to a file, and with false as its second argument it leaves the file and its
 * write time untouched. The rewrite drops compound transform lines such as ".t" and ".s", rewrites
 * the face count, and writes all faces in blocks of 500 where the first face header stood. It
 * stops after the end-of-scene comment. Bad input must fail and come back unchanged, and a failed
 * write must leave the file as it was.
 */
#include "MayaImport.h"
#include "MayaTestFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every line, the last one included, gets lineEnd.
std::string joinLines(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// The ".t" and ".s" lines disappear from the output, while ".tx" and entries 8 to 10 are copied
// verbatim.
const std::vector<std::string> quadsHead = {
    "//Maya ASCII 2012 scene",
    "//Name: quads.ma",
    "requires maya \"2012\";",
    "createNode transform -n \"pPlane1\";",
    "\tsetAttr \".t\" -type \"double3\" 1 2 3 ;",
    "\tsetAttr \".tx\" 5;",
    "\tsetAttr \".s\" -type \"double3\" 1 1 1 ;",
    "createNode mesh -n \"pPlaneShape1\" -p \"pPlane1\";",
    "\tsetAttr -s 9 \".uvst[0].uvsp\";",
    "\tsetAttr \".uvst[0].uvsp[0:8]\" -type \"float2\" 0 0 0.5 0 1 0 0 0.5 0.5 0.5 1 0.5 0 1 "
    "0.5 1 1 1;",
    "\tsetAttr -s 12 \".ed\";",
};
// Faces and their mu parts are spread over separate lines, and only the last line carries the
// closing semicolon.
const std::vector<std::string> quadsFaces = {
    "\tsetAttr -s 4 \".fc\";", "\tsetAttr \".fc[0:3]\" -type \"polyFaces\"",
    "\t\tf 4 0 1 2 3",         "\t\tmu 0 4 0 1 4 3",
    "\t\tf 4 4 5 6 -2",        "\t\tmu 0 4 1 2 5 4",
    "\t\tf 4 -3 7 8 9",        "\t\tmu 0 4 3 4 7 6",
    "\t\tf 4 -7 10 11 -9",     "\t\tmu 0 4 4 5 8 7;",
};
// The line after the end comment is not written out.
const std::vector<std::string> quadsTail = {
    "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;",
    "// End of quads.ma",
    "bytes after the end are dropped",
};

std::string quadsScene(const std::string& lineEnd) {
    return joinLines(quadsHead, lineEnd) + joinLines(quadsFaces, lineEnd) +
           joinLines(quadsTail, lineEnd);
}

const std::string reversedCount = "\tsetAttr -s 4 \".fc\";\n";
// Each face's edges are reversed and each e becomes -(e+1), so 0 1 2 3 gives -4 -3 -2 -1. UV lists
// keep their first id and reverse the rest, so 0 1 4 3 gives 0 3 4 1.
const std::string reversedBlock =
    "\tsetAttr \".fc[0:3]\" -type \"polyFaces\"\n"
    " f 4 -4 -3 -2 -1 mu 0 4 0 3 4 1 f 4 1 -7 -6 -5 mu 0 4 1 4 5 2"
    " f 4 -10 -9 -8 2 mu 0 4 3 6 7 4 f 4 8 -12 -11 6 mu 0 4 4 7 8 5;\n";
const std::string reversedQuads = reversedCount + reversedBlock;

TEST(MayaImport, EvenParityLeavesTheFileAlone) {
    const std::string scene = quadsScene("\n");
    const std::string path = mayaScratchFile(scene);
    const auto before = std::filesystem::last_write_time(path);
    EXPECT_FALSE(reverseMayaFaces(path.c_str(), false));
    EXPECT_EQ(readBytes(path), scene);
    // Comparing the write time shows the file was not even rewritten with the same bytes.
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST(MayaImport, ReversesFourQuadsWithUVs) {
    const MayaRewritten out = importRewrite(quadsScene("\n"));
    ASSERT_TRUE(out.result);
    const std::string expected = "//Maya ASCII 2012 scene\n"
                                 "//Name: quads.ma\n"
                                 "requires maya \"2012\";\n"
                                 "createNode transform -n \"pPlane1\";\n"
                                 "\tsetAttr \".tx\" 5;\n"
                                 "createNode mesh -n \"pPlaneShape1\" -p \"pPlane1\";\n" +
                                 quadsHead[8] + "\n" + quadsHead[9] + "\n" + quadsHead[10] + "\n" +
                                 reversedQuads + quadsTail[0] + "\n" + "// End of quads.ma\n";
    EXPECT_EQ(out.bytes, expected);
}

TEST(MayaImport, CrLfLinesKeepTheirCrAndTheLfStandsAlone) {
    const MayaRewritten out = importRewrite(quadsScene("\r\n"));
    ASSERT_TRUE(out.result);
    // Lines copied through keep their CR before the LF. Where ".t", ".s" or the face lines were
    // dropped or rewritten, a bare LF remains. The final end comment keeps its CR but loses its
    // LF.
    const std::string expected = "//Maya ASCII 2012 scene\r\n"
                                 "//Name: quads.ma\r\n"
                                 "requires maya \"2012\";\r\n"
                                 "createNode transform -n \"pPlane1\";\r\n"
                                 "\n"
                                 "\tsetAttr \".tx\" 5;\r\n"
                                 "\n"
                                 "createNode mesh -n \"pPlaneShape1\" -p \"pPlane1\";\r\n" +
                                 quadsHead[8] + "\r\n" + quadsHead[9] + "\r\n" + quadsHead[10] +
                                 "\r\n" + reversedCount + "\n" + reversedBlock + "\n" +
                                 quadsTail[0] + "\r\n" + "// End of quads.ma\r";
    EXPECT_EQ(out.bytes, expected);
}

TEST(MayaImport, LastLineWithoutLineEnd) {
    const std::string scene =
        quadsHead[8] + "\n" + joinLines(quadsFaces, "\n") + "\tsetAttr \".cd\" 0;";
    const MayaRewritten out = importRewrite(scene);
    ASSERT_TRUE(out.result);
    // The unterminated last line is copied without gaining a line end.
    EXPECT_EQ(out.bytes, quadsHead[8] + "\n" + reversedQuads + "\tsetAttr \".cd\" 0;");
}

TEST(MayaImport, TrianglesAndQuadsWithoutUVs) {
    // "f 3 0 1 -3" reversed is -3 1 0, and negated that gives 2 -2 -1. UVs 4 5 6 become 4 6 5. The
    // header ".fc[0]" is rewritten as ".fc[0:0]" with a leading tab.
    const MayaRewritten withUVs = importRewrite("setAttr -s 7 \".uvst[0].uvsp\";\n"
                                                "setAttr -s 3 \".ed\";\n"
                                                "setAttr -s 1 \".fc\";\n"
                                                "setAttr \".fc[0]\" -type \"polyFaces\"\n"
                                                "f 3 0 1 -3\n"
                                                "mu 0 3 4 5 6\n");
    ASSERT_TRUE(withUVs.result);
    EXPECT_EQ(withUVs.bytes, "setAttr -s 7 \".uvst[0].uvsp\";\n"
                             "setAttr -s 3 \".ed\";\n"
                             "\tsetAttr -s 1 \".fc\";\n"
                             "\tsetAttr \".fc[0:0]\" -type \"polyFaces\"\n"
                             " f 3 2 -2 -1 mu 0 3 4 6 5;\n");

    // Keywords match in any case, and blank or indented lines inside the block are accepted. "f 3
    // 4 -1 5" becomes -6 0 -5.
    const MayaRewritten plain = importRewrite("SETATTR -S 2 \".FC\";\n"
                                              "SetAttr \".fc[0:1]\" -type \"polyFaces\"\n"
                                              "f 4 0 1 2 3\n"
                                              "\n"
                                              "  f 3 4 -1 5\n");
    ASSERT_TRUE(plain.result);
    EXPECT_EQ(plain.bytes, "\tsetAttr -s 2 \".fc\";\n"
                           "\tsetAttr \".fc[0:1]\" -type \"polyFaces\"\n"
                           " f 4 -4 -3 -2 -1 f 3 -6 0 -5;\n");
}

std::string triangleBlock(int first, int count) {
    std::string text = "\tsetAttr \".fc[" + std::to_string(first) + ":" +
                       std::to_string(first + count - 1) + "]\" -type \"polyFaces\"\n";
    for (int i = 0; i < count; ++i)
        text += "\t\tf 3 0 1 2\n";
    return text;
}

// 700 + 500 faces come out as 0:499, 500:999 and 1000:1199, all where the first header stood, so
// ".kept" now follows them. Each " f 3 -3 -2 -1" is 13 characters long, so 200*13 characters are
// 200 faces.
TEST(MayaImport, FacesComeBackInBlocksOf500AtTheFirstPlace) {
    const std::string scene = "\tsetAttr -s 1200 \".fc\";\n" + triangleBlock(0, 700) +
                              "\tsetAttr \".kept\" 1;\n" + triangleBlock(700, 500) +
                              "\tsetAttr \".after\" 2;\n";
    const MayaRewritten out = importRewrite(scene);
    ASSERT_TRUE(out.result);
    std::string faces;
    for (int i = 0; i < 500; ++i)
        faces += " f 3 -3 -2 -1";
    const std::string expected =
        "\tsetAttr -s 1200 \".fc\";\n"
        "\tsetAttr \".fc[0:499]\" -type \"polyFaces\"\n" +
        faces + ";\n" + "\tsetAttr \".fc[500:999]\" -type \"polyFaces\"\n" + faces + ";\n" +
        "\tsetAttr \".fc[1000:1199]\" -type \"polyFaces\"\n" + faces.substr(0, 200 * 13) + ";\n" +
        "\tsetAttr \".kept\" 1;\n" + "\tsetAttr \".after\" 2;\n";
    EXPECT_EQ(out.bytes, expected);
}

// The two one-face headers become a single ".fc[0:1]" block. "f 3 3 4 5" reverses to -6 -5 -4.
TEST(MayaImport, SingleIndexHeaderIsOneFace) {
    const MayaRewritten out = importRewrite("setAttr -s 2 \".fc\";\n"
                                            "setAttr \".fc[0]\" -type \"polyFaces\"\n"
                                            "f 3 0 1 2\n"
                                            "setAttr \".fc[1]\" -type \"polyFaces\"\n"
                                            "f 3 3 4 5\n"
                                            "setAttr \".x\" 1;\n");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.bytes, "\tsetAttr -s 2 \".fc\";\n"
                         "\tsetAttr \".fc[0:1]\" -type \"polyFaces\"\n"
                         " f 3 -3 -2 -1 f 3 -6 -5 -4;\n"
                         "setAttr \".x\" 1;\n");
}

TEST(MayaImport, EndOfSceneComment) {
    // Any ASCII case ends the walk; blanks before it make it an ordinary line.
    const MayaRewritten out = importRewrite("a\n  // End of x.ma\nb\n// end OF x.ma\nc\n");
    ASSERT_TRUE(out.result);
    // The walk stops after "// end OF x.ma", so "c" is dropped, while the indented comment passes
    // as an ordinary line.
    EXPECT_EQ(out.bytes, "a\n  // End of x.ma\nb\n// end OF x.ma\n");
}

TEST(MayaImport, StatementsItDoesNotKnowStayUntouched) {
    // Maya's own one-statement form is not the hub's: it is kept, not reversed.
    const std::string scene = "\tsetAttr -s 1 -ch 4 \".fc[0]\" -type \"polyFaces\"\n"
                              "\t\tf 4 0 1 2 3;\n"
                              "\tsetAttr \".t\" -type \"double3\" 1 2 3\n"
                              "\t\t;\n";
    const MayaRewritten out = importRewrite(scene);
    ASSERT_TRUE(out.result);
    // The ".t" line is dropped, but its continuation line "\t\t;" is kept.
    EXPECT_EQ(out.bytes, "\tsetAttr -s 1 -ch 4 \".fc[0]\" -type \"polyFaces\"\n"
                         "\t\tf 4 0 1 2 3;\n"
                         "\t\t;\n");
}

TEST(MayaImport, BadFilesFailAndStayUntouched) {
    const std::string uvCount = "setAttr -s 8 \".uvst[0].uvsp\";\n";
    const struct {
        const char* why;
        std::string scene;
    } cases[] = {
        {"pentagon", "setAttr -s 1 \".fc\";\nsetAttr \".fc[0]\"\nf 5 0 1 2 3 4\n"},
        {"corner count not a number", "setAttr -s 1 \".fc\";\nsetAttr \".fc[0]\"\nf x\n"},
        {"UV lines without a UV count",
         "setAttr -s 1 \".fc\";\nsetAttr \".fc[0:1]\"\nf 3 0 1 2\nmu 0 3 0 1 2\n"},
        {"UV line missing before the next face",
         uvCount + "setAttr -s 2 \".fc\";\nsetAttr \".fc[0:1]\"\nf 3 0 1 2\nf 3 0 1 2\n"},
        {"UV count other than the corner count",
         uvCount + "setAttr -s 1 \".fc\";\nsetAttr \".fc[0]\"\nf 4 0 1 2 3\nmu 0 3 0 1 2\n"},
        {"negative face count", "setAttr -s -1 \".fc\";\n"},
        {"face count beyond the file", "setAttr -s 99999999999 \".fc\";\n"},
        {"header beyond the count",
         "setAttr -s 1 \".fc\";\nsetAttr \".fc[0:2147483647]\"\nf 3 0 1 2\n"},
        {"header without a count", "setAttr \".fc[0:0]\"\nf 3 0 1 2\n"},
        {"header out of order", "setAttr -s 2 \".fc\";\nsetAttr \".fc[1]\"\nf 3 0 1 2\n"},
        {"second mesh", "setAttr -s 1 \".fc\";\nsetAttr \".fc[0]\"\nf 3 0 1 2\n"
                        "setAttr -s 1 \".fc\";\nsetAttr \".fc[0]\"\nf 3 0 1 2\n"},
        {"edge id past the int range",
         "setAttr -s 1 \".fc\";\nsetAttr \".fc[0]\"\nf 3 0 1 99999999999\n"},
        {"file ends inside a block", "setAttr -s 2 \".fc\";\nsetAttr \".fc[0:1]\"\nf 3 0 1 2\n"},
        {"file ends before the UV line", uvCount + "setAttr -s 1 \".fc\";\nsetAttr "
                                                   "\".fc[0]\"\nf 3 0 1 2\n"},
        {"empty file", ""},
    };
    // Every case must fail and return its input byte for byte.
    for (const auto& c : cases) {
        const MayaRewritten out = importRewrite(c.scene);
        EXPECT_FALSE(out.result) << c.why;
        EXPECT_EQ(out.bytes, c.scene) << c.why;
    }
    // An empty path and a file that does not exist both return false.
    EXPECT_FALSE(reverseMayaFaces("", true));
    EXPECT_FALSE(reverseMayaFaces((makeScratchFolder("maya-missing") + "none.ma").c_str(), true));
}

TEST(MayaImport, AFailedWriteLeavesTheSceneWhole) {
    const std::string scene = quadsScene("\n");
    // The temporary file cannot be made: the user's files hold every name it
    // could take beside the scene.
    const std::string path = mayaScratchFile(scene, "s");
    occupyTemporaryNames(path.substr(0, path.size() - 1));
    // With no free temporary name, reverseMayaFaces must fail and leave the scene's bytes intact.
    EXPECT_FALSE(reverseMayaFaces(path.c_str(), true));
    EXPECT_EQ(readBytes(path), scene);
}

} // namespace
