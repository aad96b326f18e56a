/*
 * Tests the .xmax reader by building byte streams in memory with XMaxBytes, writing them to a
 * scratch file and checking the fields of the XMaxMesh that readXMax fills. Each record the
 * builder writes is an int32 tag. Array records follow it with an int32 element count and the raw
 * elements; text records follow it with n and n bytes padded to a multiple of 4. The tests show
 * which tag fills which mesh field, that later records replace earlier ones, and that unknown tags
 * stand alone. They also show that truncated records fail while keeping the records already read,
 * and that records which read in full but do not form a consistent mesh fail as well.
 */
#include "io/XMaxFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Little-endian ".xmax" records for fixtures.
struct XMaxBytes {
    std::string bytes;

    XMaxBytes& i32(int32_t v) { return raw(&v, 4); }
    XMaxBytes& f32(float v) { return raw(&v, 4); }
    XMaxBytes& u16(uint16_t v) { return raw(&v, 2); }
    XMaxBytes& text(const std::string& s) {
        bytes += s;
        return *this;
    }
    XMaxBytes& zeros(size_t n) {
        bytes.append(n, '\0');
        return *this;
    }
    // Appends n bytes of the value exactly as they lie in memory. Every typed writer goes through
    // here.
    XMaxBytes& raw(const void* p, size_t n) {
        bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    XMaxBytes& vertices(std::initializer_list<float> xyz) {
        // The count is the number of vertices, not of floats. Six floats give a count of 2 and 24
        // bytes of elements, so the whole record is 32 bytes.
        i32(1).i32(static_cast<int32_t>(xyz.size() / 3));
        for (float f : xyz)
            f32(f);
        return *this;
    }
    // A generic int32 array record under a tag chosen by the caller. The tests use tag 2 (corner
    // vertices), 5 (smoothing masks) and 7 (texture corners).
    XMaxBytes& ints(int32_t tag, std::initializer_list<int32_t> values) {
        i32(tag).i32(static_cast<int32_t>(values.size()));
        for (int32_t v : values)
            i32(v);
        return *this;
    }
    // One byte per flag. The tests expect any non-zero byte, including 2, to read as a set bit.
    XMaxBytes& visibility(std::initializer_list<int> flags) {
        i32(3).i32(static_cast<int32_t>(flags.size()));
        for (int b : flags)
            bytes += static_cast<char>(b);
        return *this;
    }
    // Elements are 2 bytes each, so a record can end off a 4-byte boundary.
    XMaxBytes& groups(std::initializer_list<uint16_t> values) {
        i32(4).i32(static_cast<int32_t>(values.size()));
        for (uint16_t v : values)
            u16(v);
        return *this;
    }
    // The count is the number of u, v pairs.
    XMaxBytes& uvs(std::initializer_list<float> uv) {
        i32(6).i32(static_cast<int32_t>(uv.size() / 2));
        for (float f : uv)
            f32(f);
        return *this;
    }
    // A text record: n = length + 1, the text, its NUL, zeros to a multiple of 4.
    XMaxBytes& textRecord(const std::string& s) {
        const int32_t n = static_cast<int32_t>(s.size()) + 1;
        // "C:/maps/skin.tif" has 16 characters, so n = 17 and 17 % 4 = 1. That gives 1 + 3 = 4
        // zero bytes (the NUL and the padding), for 4 + 16 + 4 = 24 bytes, or 28 with the tag.
        // "ab" gives n = 3 and 2 zero bytes. "abc" gives n = 4 and only its NUL.
        i32(n).text(s).zeros(1 + (4 - n % 4) % 4);
        return *this;
    }
    XMaxBytes& tag(int32_t t) {
        i32(t);
        return *this;
    }
};

class XMaxFileTest : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder("xmax");
    std::string path = folder + "obj.xmax";

    // Every call overwrites the same file. Tests that reuse one mesh therefore also check that
    // reading replaces its earlier contents.
    bool read(const std::string& bytes, XMaxMesh& mesh) {
        writeBytes(path, bytes);
        return readXMax(mesh, path.c_str());
    }
};

TEST_F(XMaxFileTest, EmptyFileReadsAsAnEmptyMesh) {
    XMaxMesh mesh;
    EXPECT_TRUE(read("", mesh));
    EXPECT_TRUE(mesh.vertices.isEmpty());
    EXPECT_TRUE(mesh.cornerVertices.isEmpty());
    EXPECT_TRUE(mesh.edgeVisible.isEmpty());
    EXPECT_TRUE(mesh.textureMap.isEmpty());
    EXPECT_EQ(mesh.edgeCount, 0);
    // With no edges the offset list still holds one entry.
    EXPECT_EQ(mesh.edgeCorners.offsets.size(), 1);
    // One to three bytes after the last record end the file as well.
    EXPECT_TRUE(read(XMaxBytes().vertices({1, 2, 3}).text("\x01\x02\x03").bytes, mesh));
    EXPECT_EQ(mesh.vertices.size(), 1);
}

TEST_F(XMaxFileTest, MissingFileFailsWithAnEmptyMesh) {
    XMaxMesh mesh;
    ASSERT_TRUE(read(XMaxBytes().vertices({1, 2, 3}).bytes, mesh));
    // The mesh was filled by the first read; a file that cannot be opened leaves it empty.
    EXPECT_FALSE(readXMax(mesh, (folder + "none.xmax").c_str()));
    EXPECT_TRUE(mesh.vertices.isEmpty());
}

TEST_F(XMaxFileTest, TextureMapRecordAlone) {
    const std::string bytes = XMaxBytes().tag(8).textRecord("C:/maps/skin.tif").bytes;
    ASSERT_EQ(bytes.size(), 28u);
    XMaxMesh mesh;
    EXPECT_TRUE(read(bytes, mesh));
    EXPECT_STREQ(mesh.textureMap.text(), "C:/maps/skin.tif");
    EXPECT_TRUE(mesh.vertices.isEmpty());
    EXPECT_TRUE(mesh.cornerVertices.isEmpty());
}

TEST_F(XMaxFileTest, VisibilityBytesBecomeBits) {
    XMaxMesh mesh;
    ASSERT_TRUE(read(XMaxBytes().visibility({1, 0, 0, 2, 0}).bytes, mesh));
    ASSERT_EQ(mesh.edgeVisible.size(), 5);
    const bool expected[5] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mesh.edgeVisible.test(i), expected[i]) << i;
}

TEST_F(XMaxFileTest, UnknownTagsCarryNoPayload) {
    XMaxMesh mesh;
    for (int32_t unknown : {11, 0, -1, 1000}) {
        // Each unknown tag is read as 4 bytes alone, and the vertices record directly after it is
        // still read in full.
        ASSERT_TRUE(read(XMaxBytes().tag(unknown).vertices({1, 2, 3}).bytes, mesh)) << unknown;
        ASSERT_EQ(mesh.vertices.size(), 1);
        EXPECT_EQ(mesh.vertices.at(0).z(), 3.0f);
    }
}

TEST_F(XMaxFileTest, RepeatedRecordReplacesTheFirst) {
    XMaxMesh mesh;
    ASSERT_TRUE(read(XMaxBytes()
                         .vertices({1, 2, 3, 4, 5, 6})
                         .tag(8)
                         .textRecord("first")
                         .vertices({7, 8, 9})
                         .tag(8)
                         .textRecord("second")
                         .bytes,
                     mesh));
    ASSERT_EQ(mesh.vertices.size(), 1);
    EXPECT_EQ(mesh.vertices.at(0).x(), 7.0f);
    EXPECT_STREQ(mesh.textureMap.text(), "second");
}

// Every record once: arrays unpadded (3 visibility bytes would leave the
// next tag unaligned; one 16-bit group does), texts padded from their n.
TEST_F(XMaxFileTest, EveryRecordReadBackFieldByField) {
    // After the groups record the next tag starts at byte 62, which is not a multiple of 4, so
    // array records carry no padding. Tags 9 and 10 use n = 0, an empty text with no NUL.
    const std::string bytes = XMaxBytes()
                                  .vertices({1.5f, -2.0f, 3.0f})
                                  .ints(2, {0, 0, 0})
                                  .visibility({1, 0, 2, 0})
                                  .groups({0xBEEF})
                                  .ints(5, {-2147483647})
                                  .uvs({0.25f, 0.75f})
                                  .ints(7, {0, 0, 0})
                                  .tag(8)
                                  .textRecord("ab")
                                  .tag(9)
                                  .i32(0)
                                  .tag(10)
                                  .f32(0.5f)
                                  .i32(0)
                                  .bytes;
    // 20 + 20 + 12 + 10 + 12 + 16 + 20 + 12 + 8 + 12 = 142.
    ASSERT_EQ(bytes.size(), 142u);
    XMaxMesh mesh;
    // Set to a value other than the file's 0.5, so the later check proves the record 10 float was
    // read.
    mesh.displacementAmount = 9.0f;
    ASSERT_TRUE(read(bytes, mesh));
    ASSERT_EQ(mesh.vertices.size(), 1);
    EXPECT_EQ(mesh.vertices.at(0).x(), 1.5f);
    EXPECT_EQ(mesh.vertices.at(0).y(), -2.0f);
    EXPECT_EQ(mesh.vertices.at(0).z(), 3.0f);
    EXPECT_EQ(std::vector<int32_t>(mesh.cornerVertices.data(), mesh.cornerVertices.dataEnd()),
              (std::vector<int32_t>{0, 0, 0}));
    ASSERT_EQ(mesh.edgeVisible.size(), 4);
    EXPECT_TRUE(mesh.edgeVisible.test(0));
    EXPECT_FALSE(mesh.edgeVisible.test(1));
    EXPECT_TRUE(mesh.edgeVisible.test(2));
    EXPECT_FALSE(mesh.edgeVisible.test(3));
    ASSERT_EQ(mesh.triangleGroups.size(), 1);
    EXPECT_EQ(mesh.triangleGroups.at(0), 0xBEEF);
    ASSERT_EQ(mesh.smoothingMasks.size(), 1);
    EXPECT_EQ(mesh.smoothingMasks.at(0), -2147483647);
    ASSERT_EQ(mesh.textureVertices.size(), 1);
    EXPECT_EQ(mesh.textureVertices.at(0), MVUV(0.25f, 0.75f));
    EXPECT_EQ(mesh.textureCorners.size(), 3);
    EXPECT_STREQ(mesh.textureMap.text(), "ab");
    EXPECT_TRUE(mesh.normalMap.isEmpty());
    EXPECT_TRUE(mesh.displacementMap.isEmpty());
    EXPECT_EQ(mesh.displacementAmount, 0.5f);
}

TEST_F(XMaxFileTest, ClearKeepsTheDisplacementAmountAndDropsTheEdges) {
    XMaxMesh mesh;
    ASSERT_TRUE(
        read(XMaxBytes().vertices({1, 2, 3}).tag(10).f32(2.5f).textRecord("d").bytes, mesh));
    // The edge fields are filled by hand, because this reader leaves them empty.
    mesh.edgeCount = 3;
    mesh.cornerEdgeCodes.add(0);
    mesh.edgeCorners.init(3, 2, 0);
    mesh.clear();
    EXPECT_TRUE(mesh.vertices.isEmpty());
    EXPECT_TRUE(mesh.displacementMap.isEmpty());
    EXPECT_EQ(mesh.displacementAmount, 2.5f);
    EXPECT_EQ(mesh.edgeCount, 0);
    EXPECT_TRUE(mesh.cornerEdgeCodes.isEmpty());
    EXPECT_EQ(mesh.edgeCorners.offsets.size(), 1);
    EXPECT_EQ(mesh.edgeCorners.offsets.at(0), 0);
    EXPECT_TRUE(mesh.edgeCorners.corners.isEmpty());
}

// Records that cannot be read in full fail the file; what came before stays.
TEST_F(XMaxFileTest, MalformedRecordsFail) {
    // 16 bytes: tag, n = 5, "kept" with its NUL, and 3 pad bytes. Every case must leave this text
    // in place.
    const std::string before = XMaxBytes().tag(8).textRecord("kept").bytes;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the elements", XMaxBytes().vertices({1, 2, 3, 4, 5, 6}).bytes.substr(0, 20)},
        {"cut inside the count", XMaxBytes().tag(2).text("\x01\x00").bytes},
        {"cut after the tag", XMaxBytes().tag(6).bytes},
        {"negative count", XMaxBytes().tag(2).i32(-1).i32(0).bytes},
        {"huge count in a tiny file", XMaxBytes().tag(2).i32(INT32_MAX).i32(0).bytes},
        {"2^31 bytes of uint16", XMaxBytes().tag(4).i32(1 << 30).i32(0).bytes},
        {"text longer than the rest", XMaxBytes().tag(9).i32(40).text("short").zeros(3).bytes},
        {"negative text length", XMaxBytes().tag(9).i32(-4).zeros(8).bytes},
        {"missing pad", XMaxBytes().tag(9).i32(2).text("a").zeros(1).bytes},
        {"displacement without its text", XMaxBytes().tag(10).f32(1.0f).bytes},
    };
    for (const auto& c : cases) {
        XMaxMesh mesh;
        EXPECT_FALSE(read(before + c.bytes, mesh)) << c.what;
        EXPECT_STREQ(mesh.textureMap.text(), "kept") << c.what;
        EXPECT_TRUE(mesh.cornerVertices.isEmpty()) << c.what;
        EXPECT_TRUE(mesh.triangleGroups.isEmpty()) << c.what;
    }
}

// Records that read in full but describe no convertible mesh fail too; no
// record is repaired.
TEST_F(XMaxFileTest, InconsistentRecordsFail) {
    // Three vertices, so valid corner indices are 0 to 2.
    const XMaxBytes triangle = XMaxBytes().vertices({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const struct {
        const char* what;
        std::string bytes;
        bool readable;
    } cases[] = {
        {"vertex index past the vertices", XMaxBytes(triangle).ints(2, {0, 1, 3}).bytes, false},
        {"negative vertex index", XMaxBytes(triangle).ints(2, {0, -1, 2}).bytes, false},
        {"texture index past the texture vertices",
         XMaxBytes(triangle).ints(2, {0, 1, 2}).uvs({0, 0, 1, 1}).ints(7, {0, 1, 2}).bytes, false},
        {"record 7 shorter than the corners",
         XMaxBytes(triangle).ints(2, {0, 1, 2}).uvs({0, 0}).ints(7, {0, 0}).bytes, false},
        {"record 7 missing with texture vertices",
         XMaxBytes(triangle).ints(2, {0, 1, 2}).uvs({0, 0}).bytes, false},
        {"record 4 shorter than the triangles",
         XMaxBytes(triangle).ints(2, {0, 1, 2, 2, 1, 0}).groups({1}).bytes, false},
        {"record 7 without texture vertices is unused",
         XMaxBytes(triangle).ints(2, {0, 1, 2}).ints(7, {5}).bytes, true},
        {"corners past the last whole triangle are ignored",
         XMaxBytes(triangle).ints(2, {0, 1, 2, 99, -5}).bytes, true},
    };
    for (const auto& c : cases) {
        XMaxMesh mesh;
        EXPECT_EQ(read(c.bytes, mesh), c.readable) << c.what;
        // The read result must match isConsistent for every case, so a failed read is exactly the
        // inconsistent mesh.
        EXPECT_EQ(mesh.isConsistent(), c.readable) << c.what;
    }
}

} // namespace
