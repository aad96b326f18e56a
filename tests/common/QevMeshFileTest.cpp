/*
 * Checks MVQevMesh's .qev reading and writing against byte images built with QevBytes. The tests
 * cover a byte-exact round trip, blocks from a writer without padding, files that are empty or end
 * without an end block, damaged files that must fail and empty the mesh, long texture paths,
 * broken meshes that must not be written, and writes that fail part way under a file-size limit in
 * a child process. Each test works on mesh.qev in its own scratch folder.
 */
#include "MeshArrays.h"
#include "QevBytes.h"
#include "TestFiles.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// A quad (0 1 2 3) and a triangle (1 4 2), with corner UVs, two polygroups,
// hard edges and a texture path holding backslashes.
MVQevMesh twoFaceMesh() {
    MVQevMesh mesh;
    // The last z is -0.0, so the round trip also checks that its sign is kept.
    const float xyz[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5f, -0.0f};
    for (int i = 0; i < 15; i += 3)
        mesh.vertices.add(MVVec3(xyz[i], xyz[i + 1], xyz[i + 2]));
    // Four slots per face: the quad fills its four, and the triangle's fourth slot is -1.
    for (int s : {0, 1, 2, 3, 1, 4, 2, -1})
        mesh.faceIndices.add(s);
    // One UV per slot, u = c / 8 and v = 1 - c / 8, so eight UVs for the two faces.
    for (int c = 0; c < 8; ++c)
        mesh.cornerUVs.add(MVUV(0.125f * c, 1.0f - 0.125f * c));
    // One polygroup per face; 65535 is the largest 16-bit value.
    mesh.polygroups.add(3);
    mesh.polygroups.add(65535);
    // Set here but never written: the read-back expects none.
    mesh.hardEdges.resize(5, false);
    mesh.hardEdges.set(2);
    mesh.texturePath = "C:\\maps\\a.png"; // 13 characters
    return mesh;
}

// The expected image of twoFaceMesh. The UV block is 16 + 64 bytes for 8 float pairs with count 2,
// and the polygroup block is 16 + 4. The texture block holds 13 characters plus a NUL, count 14,
// padded to 16 bytes for size 32, with its backslashes written as slashes.
QevBytes twoFaceBytes() {
    QevBytes b;
    b.header().vertices({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5f, -0.0f});
    b.faces({0, 1, 2, 3, 1, 4, 2, -1});
    b.blockHeader(25001, 16 + 64, 2);
    for (int c = 0; c < 8; ++c)
        b.f32(0.125f * c).f32(1.0f - 0.125f * c);
    b.blockHeader(40001, 20, 2).u16(3).u16(65535);
    b.blockHeader(45001, 32, 14).text("C:/maps/a.png").zeros(3);
    return b.endBlock();
}

class QevMeshFile : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder("qevmesh");
    std::string path = folder + "mesh.qev";

    // Writes the bytes, loads them into a fresh mesh and checks that the result equals expectOk;
    // the mesh is returned whatever the outcome.
    MVQevMesh loaded(const std::string& bytes, bool expectOk = true) {
        writeBytes(path, bytes);
        MVQevMesh mesh;
        EXPECT_EQ(mesh.loadFromQevFile(path.c_str()), expectOk);
        return mesh;
    }
};

TEST_F(QevMeshFile, TwoFaceMeshIsWrittenByteExactAndReadsBack) {
    const MVQevMesh mesh = twoFaceMesh();
    ASSERT_TRUE(mesh.saveToQevFile(path.c_str(), true));
    EXPECT_EQ(readBytes(path), twoFaceBytes().bytes);
    EXPECT_STREQ(mesh.texturePath.text(), "C:\\maps\\a.png"); // the mesh's own path unchanged
    // No temporary or extra file is left beside the target.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"mesh.qev"});

    MVQevMesh back;
    // Set before loading, to show that a file without a displacement block keeps the value.
    back.displacementAmount = 2.5f;
    ASSERT_TRUE(back.loadFromQevFile(path.c_str()));
    EXPECT_EQ(floats(back.vertices), floats(mesh.vertices));
    EXPECT_TRUE(std::signbit(back.vertices.at(4).z()));
    EXPECT_EQ(items(back.faceIndices), items(mesh.faceIndices));
    EXPECT_EQ(floats(back.cornerUVs), floats(mesh.cornerUVs));
    EXPECT_EQ(items(back.polygroups), items(mesh.polygroups));
    EXPECT_STREQ(back.texturePath.text(), "C:/maps/a.png");
    EXPECT_TRUE(back.hardEdges.isEmpty()); // no file stores them
    EXPECT_TRUE(back.uvTable.isEmpty());
    EXPECT_EQ(back.displacementAmount, 2.5f); // no displacement block: kept

    // Without the texture its 32-byte block (16 header + 16 payload) is left out, and nothing else
    // changes size.
    ASSERT_TRUE(mesh.saveToQevFile(path.c_str(), false));
    const std::string withTexture = twoFaceBytes().bytes;
    const std::string withoutTexture = readBytes(path);
    EXPECT_EQ(withoutTexture.size(), withTexture.size() - 32);
}

TEST_F(QevMeshFile, OddPolygroupCountThenTextureBlock) {
    QevBytes b;
    b.header().vertices({0, 0, 0, 1, 0, 0, 0, 1, 0});
    b.faces({0, 1, 2, -1, 0, 2, 1, -1, 1, 2, 0, -1});
    // Three polygroups take 6 bytes, padded to 8, for size 24; saving the mesh again reproduces
    // this padding exactly.
    b.blockHeader(40001, 24, 3).u16(5).u16(5).u16(2).zeros(2);
    // 11 characters plus a NUL make 12 bytes, already a multiple of 4.
    b.blockHeader(45001, 28, 12).text("tex/abc.png").zeros(1); // 11 characters: no pad
    b.endBlock();
    MVQevMesh mesh = loaded(b.bytes);
    EXPECT_EQ(items(mesh.polygroups), (std::vector<uint16_t>{5, 5, 2}));
    EXPECT_STREQ(mesh.texturePath.text(), "tex/abc.png");
    ASSERT_TRUE(mesh.saveToQevFile(path.c_str(), true));
    EXPECT_EQ(readBytes(path), b.bytes);
}

TEST_F(QevMeshFile, UnpaddedTextBlocksOfAnotherWriterAreRead) {
    QevBytes b;
    // A 32-byte header whose text after "Qevb" differs is still accepted.
    b.text("Qevb 1.0 Ardune Qev Binary modo").zeros(1);
    b.vertices({0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Size 26 is 16 + 9 characters + NUL, with count 1, so the text is taken from the payload and
    // not from the count. The reader must not align the next block to 4 bytes.
    b.blockHeader(45001, 16 + 10, 1).text("a\\tex.png").zeros(1); // next block at an odd offset
    // The header's float 0.75 becomes displacementAmount, and "d.x" becomes displacementMapPath.
    b.blockHeader(55001, 16 + 4, 1, 0.75f).text("d.x").zeros(1);
    b.blockHeader(50001, 16 + 7, 1).text("nm.png").zeros(1);
    // Size 19 is 16 + 3, so the reader steps over exactly the three bytes "xyz".
    b.blockHeader(12345, 19, 0).text("xyz"); // unknown, unpadded: skipped by its size
    b.faces({0, 1, 2, -1});
    // A zero tag ends reading even with size 16 and count 1; the bytes after it are ignored.
    b.blockHeader(0, 16, 1); // the end block as that writer makes it
    b.text("anything after the end");
    MVQevMesh mesh = loaded(b.bytes);
    EXPECT_STREQ(mesh.texturePath.text(), "a\\tex.png");
    EXPECT_STREQ(mesh.displacementMapPath.text(), "d.x");
    EXPECT_STREQ(mesh.normalMapPath.text(), "nm.png");
    EXPECT_EQ(mesh.displacementAmount, 0.75f);
    EXPECT_EQ(mesh.vertices.size(), 3);
    EXPECT_EQ(items(mesh.faceIndices), (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST_F(QevMeshFile, EmptyAndEndlessFilesAreValidMeshes) {
    MVQevMesh mesh = loaded(QevBytes().header().endBlock().bytes);
    EXPECT_EQ(mesh.vertices.size(), 0);
    EXPECT_EQ(mesh.faceIndices.size(), 0);

    // Ends after a whole block, without an end block; later blocks replace.
    QevBytes b;
    // The file ends after the second vertex block, and that block's values replace the first
    // one's.
    b.header().vertices({9, 9, 9}).vertices({0, 0, 0, 1, 1, 1});
    mesh = loaded(b.bytes);
    EXPECT_EQ(floats(mesh.vertices), (std::vector<float>{0, 0, 0, 1, 1, 1}));

    // An array block whose payload is longer than its count: the rest skipped.
    QevBytes longer;
    // Size 40 gives 24 payload bytes, count 1 uses 12, and the other 12 are skipped so that the
    // face block is found.
    longer.header().blockHeader(10001, 16 + 24, 1).f32(1).f32(2).f32(3).zeros(12);
    longer.faces({0, 0, 0, -1}).endBlock();
    mesh = loaded(longer.bytes);
    EXPECT_EQ(floats(mesh.vertices), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(mesh.faceCount(), 1);

    // An empty mesh still gets vertex and face blocks of size 16 and count 0, with no UV,
    // polygroup or texture block.
    MVQevMesh empty;
    ASSERT_TRUE(empty.saveToQevFile(path.c_str(), true));
    EXPECT_EQ(
        readBytes(path),
        QevBytes().header().blockHeader(10001, 16, 0).blockHeader(20001, 16, 0).endBlock().bytes);
}

// Every case starts from the full two-face mesh with displacementAmount 4. A failed load must
// clear every array and the texture path but leave displacementAmount as it was. The huge count
// case asks for 0x7FFFFFFF triples in a 52-byte payload, and slot 3 is past the three vertices 0
// to 2.
TEST_F(QevMeshFile, HostileOrDamagedFilesFailAndLeaveTheMeshEmpty) {
    const std::string good = QevBytes().header().vertices({0, 0, 0, 1, 0, 0, 0, 1, 0}).bytes;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"short header", "Qevb"},
        {"wrong magic", QevBytes().text("QEVB").zeros(28).endBlock().bytes},
        {"size below 16", good + QevBytes().blockHeader(20001, 12, 0).endBlock().bytes},
        {"size below 16, unknown tag", good + QevBytes().blockHeader(777, 15, 0).bytes},
        {"negative count", good + QevBytes().blockHeader(20001, 16, -1).endBlock().bytes},
        {"huge count in a small file",
         QevBytes().header().blockHeader(10001, 16 + 52, 0x7FFFFFFF).zeros(52).bytes},
        {"count times size above the payload", good + QevBytes()
                                                          .blockHeader(20001, 16 + 16, 2)
                                                          .i32(0)
                                                          .i32(1)
                                                          .i32(2)
                                                          .i32(-1)
                                                          .endBlock()
                                                          .bytes},
        {"huge size", good + QevBytes().blockHeader(777, 0x7FFFFFFF, 0).endBlock().bytes},
        {"cut in a payload", good + QevBytes().blockHeader(20001, 32, 1).i32(0).i32(1).bytes},
        {"cut in a block header", good + QevBytes().i32(20001).i32(32).bytes},
        {"cut in a text block", good + QevBytes().blockHeader(45001, 40, 1).text("abc").bytes},
        {"face slot beyond the vertices", good + QevBytes().faces({0, 1, 3, -1}).endBlock().bytes},
        {"negative face slot", good + QevBytes().faces({0, 1, -2, -1}).endBlock().bytes},
        {"face slots without vertices", QevBytes().header().faces({0, 1, 2, -1}).bytes},
        {"UVs for another face count",
         good + QevBytes().faces({0, 1, 2, -1}).blockHeader(25001, 16 + 64, 2).zeros(64).bytes},
        {"polygroups for another face count",
         good + QevBytes().faces({0, 1, 2, -1}).blockHeader(40001, 20, 2).zeros(4).bytes},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        MVQevMesh mesh = twoFaceMesh();
        mesh.displacementAmount = 4.0f;
        EXPECT_FALSE(mesh.loadFromQevFile(path.c_str())) << c.what;
        EXPECT_TRUE(mesh.vertices.isEmpty()) << c.what;
        EXPECT_TRUE(mesh.faceIndices.isEmpty()) << c.what;
        EXPECT_TRUE(mesh.cornerUVs.isEmpty()) << c.what;
        EXPECT_TRUE(mesh.polygroups.isEmpty()) << c.what;
        EXPECT_TRUE(mesh.texturePath.isEmpty()) << c.what;
        EXPECT_EQ(mesh.displacementAmount, 4.0f) << c.what;
    }
    MVQevMesh mesh;
    // A missing file and a null path fail as well.
    EXPECT_FALSE(mesh.loadFromQevFile((folder + "missing.qev").c_str()));
    EXPECT_FALSE(mesh.loadFromQevFile(TextString()));
}

// payload = (length + 4) / 4 * 4 always leaves one to four NULs: 11 gives 12 and 512 gives 516.
// block is the 32-byte header plus the empty vertex and face blocks of 16 bytes each, so the
// texture block starts right after them.
TEST_F(QevMeshFile, LongTexturePathsAreWrittenWhole) {
    MVQevMesh mesh;
    for (int length : {11, 510, 511, 512, 513, 4000}) {
        mesh.texturePath.fill(length, '\\');
        ASSERT_TRUE(mesh.saveToQevFile(path.c_str(), true)) << length;
        const std::string bytes = readBytes(path);
        const size_t block = 32 + 16 + 16;
        const size_t payload = static_cast<size_t>(length + 4) / 4 * 4;
        ASSERT_EQ(bytes.size(), block + 16 + payload + 16) << length;
        EXPECT_EQ(
            bytes.substr(block, 16),
            QevBytes().blockHeader(45001, static_cast<int32_t>(16 + payload), length + 1).bytes);
        EXPECT_EQ(bytes.substr(block + 16, payload),
                  std::string(static_cast<size_t>(length), '/') +
                      std::string(payload - static_cast<size_t>(length), '\0'));
        MVQevMesh back;
        ASSERT_TRUE(back.loadFromQevFile(path.c_str()));
        EXPECT_EQ(back.texturePath.length(), length);
    }
}

// Each variant breaks one rule: slot 9 is past the five vertices, one UV is missing, there is a
// third polygroup for two faces, and a ninth slot leaves the slot count off a multiple of four.
// Every save must fail before the old file is touched.
TEST_F(QevMeshFile, ABrokenMeshIsNeverWrittenAndTheOldFileStays) {
    writeBytes(path, "old contents");
    MVQevMesh mesh = twoFaceMesh();
    mesh.faceIndices.at(5) = 9; // beyond the vertices
    EXPECT_FALSE(mesh.saveToQevFile(path.c_str(), true));
    mesh = twoFaceMesh();
    mesh.cornerUVs.removeLast();
    EXPECT_FALSE(mesh.saveToQevFile(path.c_str(), true));
    mesh = twoFaceMesh();
    mesh.polygroups.add(1);
    EXPECT_FALSE(mesh.saveToQevFile(path.c_str(), true));
    mesh = twoFaceMesh();
    mesh.faceIndices.add(0);
    EXPECT_FALSE(mesh.saveToQevFile(path.c_str(), true));
    EXPECT_EQ(readBytes(path), "old contents");
    EXPECT_FALSE(twoFaceMesh().saveToQevFile((folder + "no/such/folder/m.qev").c_str(), true));
    EXPECT_FALSE(twoFaceMesh().saveToQevFile(TextString(), true));
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"mesh.qev"});
}

#ifndef _WIN32
// In a child process: exits 0 when the save failed.
void saveWithFileSizeLimit(const std::string& path, size_t limit) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // process. The exit code is inverted so that 0 means the save failed.
    signal(SIGXFSZ, SIG_IGN);
    rlimit files;
    files.rlim_cur = files.rlim_max = static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_FSIZE, &files);
    exit(twoFaceMesh().saveToQevFile(path.c_str(), true) ? 1 : 0);
}

// A write that fails part way (the file-size limit of the process stands in
// for a full disk) fails the save and leaves the old file whole. Each block
// is cut in turn, the texture block last.
TEST_F(QevMeshFile, AFailedBlockWriteFailsTheSave) {
    // The image is 304 bytes: vertices end at 108, faces at 156, UVs at 236, polygroups at 256 and
    // the texture at 288, followed by the end block. The limits 40, 100, 150, 200, 264 and 303
    // stop the write in the vertex header, the vertex payload, the faces, the UVs, the texture and
    // the end block.
    const size_t total = twoFaceBytes().size();
    for (size_t limit :
         {size_t(40), size_t(100), size_t(150), size_t(200), total - 40, total - 1}) {
        writeBytes(path, "old contents");
        // EXPECT_EXIT runs the save in a child process, so the size limit never reaches the test
        // process.
        EXPECT_EXIT(saveWithFileSizeLimit(path, limit), ::testing::ExitedWithCode(0), "") << limit;
        // The old contents surviving shows that a failed save never leaves the target cut short.
        EXPECT_EQ(readBytes(path), "old contents") << limit;
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"mesh.qev"}) << limit;
    }
}
#endif

} // namespace
