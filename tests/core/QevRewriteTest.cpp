/*
 * Checks rewriteQevFile, which rewrites a binary mesh file in place, against hand-computed bytes
 * and against referenceQevRewrite. Helpers build settings whose mirrored flag is the parity of the
 * direction's bits, write a file into a scratch folder, run the rewrite with a chosen chunk size
 * and read back whatever is on disk, so a refusal shows as an untouched file. The cases cover
 * mirroring about the scaled offset and its undoing, all sixteen bit combinations, each face and
 * UV block kind, which block of a kind is used, refused and hostile files, files that cannot be
 * replaced, and random and large files split over many buffers.
 */
#include "QevRewrite.h"
#include "QevFileBuilder.h"
#include "QevRewriteReference.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace qevfile;

namespace {

// The export bits are 3, 4, 5 and 7 (0xB8) and the import bits are 0, 1, 2 and 6 (0x47), and an
// odd count of set bits mirrors. EXPORT_SWITCH_YZ alone mirrors, EXPORT_FLIP_Y | EXPORT_FLIP_Z
// does not, and import-only bits on an export mirror nothing.
QevRewriteSettings settings(QevDirection direction, uint32_t flags, double scale = 0.0,
                            double x = 0.0, double y = 0.0, double z = 0.0) {
    QevRewriteSettings s;
    s.direction = direction;
    s.ioFlags = flags;
    // The parity that the flags' latch gives the direction.
    const uint32_t mask = direction == QevDirection::exportToApp ? 0xB8u : 0x47u;
    // __builtin_popcount is a GCC and Clang builtin that counts set bits.
    s.mirrored = __builtin_popcount(flags & mask) % 2 == 1;
    s.scale = scale;
    s.offset[0] = x;
    s.offset[1] = y;
    s.offset[2] = z;
    return s;
}

QevRewriteSettings exportWith(uint32_t flags, double scale = 0.0, double x = 0.0, double y = 0.0,
                              double z = 0.0) {
    return settings(QevDirection::exportToApp, flags, scale, x, y, z);
}

QevRewriteSettings importWith(uint32_t flags, double scale = 0.0, double x = 0.0, double y = 0.0,
                              double z = 0.0) {
    return settings(QevDirection::importFromApp, flags, scale, x, y, z);
}

struct Outcome {
    bool ok;
    std::string bytes;
};

// The file is written, rewritten and read back whatever the result, so a refused rewrite shows as
// bytes equal to the input.
Outcome rewriteIn(const std::string& path, const std::string& file, const QevRewriteSettings& s,
                  size_t chunk = kQevRewriteChunkBytes) {
    writeBytes(path, file);
    const bool ok = rewriteQevFile(path.c_str(), s, chunk);
    return {ok, readBytes(path)};
}

Outcome rewrite(const std::string& file, const QevRewriteSettings& s,
                size_t chunk = kQevRewriteChunkBytes) {
    return rewriteIn(makeScratchFolder("qev-rewrite") + "mesh.qev", file, s, chunk);
}

// Distinct UV pairs: face f, corner c is (f + c / 10, c).
std::string uvPairs(int face, std::initializer_list<int> corners) {
    std::string out;
    for (int c : corners)
        out += floatBytes({face + c / 10.0f, float(c)});
    return out;
}

// The vertices are (5, 0, 0), (1, 2, 3), (-1, 4, 8) and (2.5, 0.5, -3).
const std::string kFourVertices = floatBytes({5, 0, 0, 1, 2, 3, -1, 4, 8, 2.5f, 0.5f, -3});

// A quad and a triangle with UVs, then blocks the rewrite must not touch.
std::string twoFaceMesh(const std::string& vertices, const std::string& faces,
                        const std::string& uvs) {
    // The polygroup and texture map blocks have no element size in the reference walk, so they
    // must come through unchanged.
    return QevFileBuilder()
        .block(VERTICES, 4, vertices)
        .block(FACES, 2, faces)
        .block(UVS, 2, uvs)
        .block(POLYGROUPS, 2, int32Bytes({0x00070003}))
        .block(TEXTURE_MAP, 10, "c:/map.png")
        .end()
        .str();
}

// The -1 in the last slot makes the second face a triangle in a FACES block.
const std::string kQuadAndTriangle = int32Bytes({0, 1, 2, 3, 0, 1, 2, -1});
const std::string kQuadAndTriangleUVs = uvPairs(0, {0, 1, 2, 3}) + uvPairs(1, {0, 1, 2, 3});
const std::string kOriginal = twoFaceMesh(kFourVertices, kQuadAndTriangle, kQuadAndTriangleUVs);

TEST(QevRewrite, ExportFlipXMirrorsAboutTheScaledOffsetAndImportUndoesIt) {
    // Re-winding swaps corners 1 and 3 of the quad and corners 1 and 2 of the triangle, with the
    // same pairs in each UV record; the triangle's fourth UV pair stays.
    const std::string reversedFaces = int32Bytes({0, 3, 2, 1, 0, 2, 1, -1});
    const std::string reversedUVs = uvPairs(0, {0, 3, 2, 1}) + uvPairs(1, {0, 2, 1, 3});
    struct Case {
        double scale;
        float x0; // pivot x is 1 * scale: x becomes 2 * pivot - x
    } cases[] = {{1.0, -3}, {2.0, -1}, {0.0, -5}};
    // At scale 2 pivot x is 2, so 5 becomes -1; scale 0 puts the pivot at 0, so 5 becomes -5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const float p = float(c.scale);
        const std::string flipped = twoFaceMesh(
            floatBytes({c.x0, 0, 0, 2 * p - 1, 2, 3, 2 * p + 1, 4, 8, 2 * p - 2.5f, 0.5f, -3}),
            reversedFaces, reversedUVs);
        const std::string folder = makeScratchFolder("qev-flip-x");
        const std::string path = folder + "mesh.qev";
        const Outcome exported =
            rewriteIn(path, kOriginal, exportWith(EXPORT_FLIP_X, c.scale, 1, 2, 3));
        EXPECT_TRUE(exported.ok);
        EXPECT_EQ(exported.bytes, flipped);
        const bool imported =
            rewriteQevFile(path.c_str(), importWith(IMPORT_FLIP_X, c.scale, 1, 2, 3));
        EXPECT_TRUE(imported);
        EXPECT_EQ(readBytes(path), kOriginal);
        // Only the mesh remains in the folder after both rewrites.
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"mesh.qev"});
    }
}

TEST(QevRewrite, OneAxisSwitchIsAMirrorTwoFlipsAreNot) {
    const std::string reversed = int32Bytes({0, 3, 2, 1, 0, 2, 1, -1});
    const std::string reversedUVs = uvPairs(0, {0, 3, 2, 1}) + uvPairs(1, {0, 2, 1, 3});
    // Switching Y and Z about pivot (1, 2, 3) gives y = z - 3 + 2 and z = y - 2 + 3, so (5, 0, 0)
    // becomes (5, -1, 1). Flip Y with the switch sends (1, 2, 3) to (1, -3, 2). Only an odd number
    // of bits re-winds, and import bits on an export leave the vertices as they are.
    struct Case {
        const char* name;
        QevRewriteSettings s;
        std::string vertices;
        bool reverses;
    } cases[] = {
        {"switch YZ", exportWith(EXPORT_SWITCH_YZ),
         floatBytes({5, 0, 0, 1, 3, 2, -1, 8, 4, 2.5f, -3, 0.5f}), true},
        {"switch YZ about (1, 2, 3)", exportWith(EXPORT_SWITCH_YZ, 1, 1, 2, 3),
         floatBytes({5, -1, 1, 1, 2, 3, -1, 7, 5, 2.5f, -4, 1.5f}), true},
        {"import switch YZ", importWith(IMPORT_SWITCH_YZ),
         floatBytes({5, 0, 0, 1, 3, 2, -1, 8, 4, 2.5f, -3, 0.5f}), true},
        {"flip Y and Z about (1, 2, 3)", exportWith(EXPORT_FLIP_Y | EXPORT_FLIP_Z, 1, 1, 2, 3),
         floatBytes({5, 4, 6, 1, 2, 3, -1, 0, -2, 2.5f, 3.5f, 9}), false},
        {"flip Y, switch YZ", exportWith(EXPORT_FLIP_Y | EXPORT_SWITCH_YZ),
         floatBytes({5, 0, 0, 1, -3, 2, -1, -8, 4, 2.5f, 3, 0.5f}), false},
        {"no bits", exportWith(IMPORT_FLIP_X | IMPORT_SWITCH_YZ), kFourVertices, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = rewrite(kOriginal, c.s);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, twoFaceMesh(c.vertices, c.reverses ? reversed : kQuadAndTriangle,
                                         c.reverses ? reversedUVs : kQuadAndTriangleUVs));
    }
}

TEST(QevRewrite, EveryCombinationOfBitsIsUndoneByTheMatchingImport) {
    const uint32_t exportBits[4] = {EXPORT_FLIP_X, EXPORT_FLIP_Y, EXPORT_FLIP_Z, EXPORT_SWITCH_YZ};
    const uint32_t importBits[4] = {IMPORT_FLIP_X, IMPORT_FLIP_Y, IMPORT_FLIP_Z, IMPORT_SWITCH_YZ};
    const std::string path = makeScratchFolder("qev-round-trip") + "mesh.qev";
    // Each combination of the four bits is exported with scale 0.5 about pivot (2, -1, 3) and must
    // change the file unless no bit is set; the matching import bits must then restore it byte for
    // byte.
    for (int combination = 0; combination < 16; ++combination) {
        uint32_t out = 0, back = 0;
        for (int b = 0; b < 4; ++b)
            if (combination & (1 << b)) {
                out |= exportBits[b];
                back |= importBits[b];
            }
        SCOPED_TRACE(combination);
        writeBytes(path, kOriginal);
        ASSERT_TRUE(rewriteQevFile(path.c_str(), exportWith(out, 0.5, 4, -2, 6)));
        if (combination) {
            EXPECT_NE(readBytes(path), kOriginal);
        }
        ASSERT_TRUE(rewriteQevFile(path.c_str(), importWith(back, 0.5, 4, -2, 6)));
        EXPECT_EQ(readBytes(path), kOriginal);
    }
}

TEST(QevRewrite, EveryFaceBlockKindReversesWithItsUVs) {
    // FACES_B triangles repeat their third index, so after re-winding the repeat follows the new
    // corner 2 and the fourth UV pair copies the third. Triangles have no fourth index, but their
    // UV records still hold four pairs, and the last pair is left alone.
    struct Case {
        const char* name;
        int32_t faceTag;
        int32_t uvTag;
        std::string faces;
        std::string reversed;
        std::string reversedUVs;
    } cases[] = {
        {"faces", FACES, UVS, int32Bytes({0, 1, 2, 3, 0, 1, 2, -1}),
         int32Bytes({0, 3, 2, 1, 0, 2, 1, -1}),
         uvPairs(0, {0, 3, 2, 1}) + uvPairs(1, {0, 2, 1, 3})},
        {"faces B", FACES_B, UVS, int32Bytes({0, 1, 2, 3, 0, 1, 2, 2}),
         int32Bytes({0, 3, 2, 1, 0, 2, 1, 1}), uvPairs(0, {0, 3, 2, 1}) + uvPairs(1, {0, 2, 1, 1})},
        {"faces B, UVs B", FACES_B, UVS_B, int32Bytes({3, 2, 1, 1, 2, 3, 0, 0}),
         int32Bytes({3, 1, 2, 2, 2, 0, 3, 3}), uvPairs(0, {0, 2, 1, 1}) + uvPairs(1, {0, 2, 1, 1})},
        {"triangles", TRIANGLES, UVS, int32Bytes({0, 1, 2, 3, 2, 1}),
         int32Bytes({0, 2, 1, 3, 1, 2}), uvPairs(0, {0, 2, 1, 3}) + uvPairs(1, {0, 2, 1, 3})},
        {"triangles, UVs B", TRIANGLES, UVS_B, int32Bytes({0, 1, 2, 3, 2, 1}),
         int32Bytes({0, 2, 1, 3, 1, 2}), uvPairs(0, {0, 2, 1, 3}) + uvPairs(1, {0, 2, 1, 3})},
    };
    // Blocks that look like faces and UVs but are none of the rewrite's own.
    const std::string lookalike = int32Bytes({0, 1, 2, 3, 0, 1, 2, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The polygroups, an unknown tag and the bytes after the end block hold face-like data
        // that must stay as it is. The empty vertex block changes nothing, and EXPORT_FLIP_Z alone
        // still mirrors.
        auto file = [&](const std::string& faces, const std::string& uvs) {
            return QevFileBuilder()
                .block(c.uvTag, 2, uvs) // UVs before their faces: order does not matter
                .block(c.faceTag, 2, faces)
                .block(POLYGROUPS, 2, lookalike)
                .block(VERTICES, 0, "")
                .block(77777, 2, lookalike)
                .end()
                .bytes(lookalike)
                .str();
        };
        const std::string uvs = uvPairs(0, {0, 1, 2, 3}) + uvPairs(1, {0, 1, 2, 3});
        const Outcome out = rewrite(file(c.faces, uvs), exportWith(EXPORT_FLIP_Z));
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, file(c.reversed, c.reversedUVs));
    }
}

TEST(QevRewrite, OnlyTheFacesTheBlocksHoldAreReversed) {
    // Three triangles, a UV block for two of them, and the last block of a
    // kind is the one used.
    const std::string uvs = uvPairs(0, {0, 1, 2, 3}) + uvPairs(1, {0, 1, 2, 3});
    const std::string faces = int32Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8});
    auto file = [&](const std::string& triangles, const std::string& firstUVs,
                    const std::string& lastUVs) {
        return QevFileBuilder()
            .block(UVS, 2, firstUVs)
            .block(FACES, 1, int32Bytes({9, 9, 8, 7}))
            .block(TRIANGLES, 3, triangles)
            .block(UVS, 1, lastUVs)
            .block(TRIANGLES, 2, triangles.substr(0, 24)) // its count says 2: no match
            .rawBlock(TRIANGLES, 16 + 24, 3, triangles.substr(0, 24))
            .end()
            .str();
    };
    // IMPORT_FLIP_Y alone mirrors. The FACES block is replaced by the later triangle blocks, the
    // first triangle block by the count-2 one, and the last raw block is refused, since 3
    // triangles need 36 bytes but it holds 24.
    const Outcome out = rewrite(file(faces, uvs, uvs), importWith(IMPORT_FLIP_Y));
    EXPECT_TRUE(out.ok);
    // The last usable triangle block is the one of 2 faces; the last UV block
    // holds one face.
    const std::string reversedTwo = int32Bytes({0, 2, 1, 3, 5, 4, 6, 7, 8});
    // Only the first UV record of the last UV block is re-wound, because that block's count is 1;
    // its second record and the first UV block stay as they are.
    const std::string expected = QevFileBuilder()
                                     .block(UVS, 2, uvs)
                                     .block(FACES, 1, int32Bytes({9, 9, 8, 7}))
                                     .block(TRIANGLES, 3, faces)
                                     .block(UVS, 1, uvPairs(0, {0, 2, 1, 3}) + uvs.substr(32))
                                     .block(TRIANGLES, 2, reversedTwo.substr(0, 24))
                                     .rawBlock(TRIANGLES, 16 + 24, 3, faces.substr(0, 24))
                                     .end()
                                     .str();
    EXPECT_EQ(out.bytes, expected);
}

TEST(QevRewrite, HeaderOnlyFilesAreRewrittenAndNonMeshFilesRefused) {
    const std::string headerOnly = QevFileBuilder("QEVB").str();
    // The magic is matched in any case. Four magic bytes alone, or a 12-byte block header too
    // short to read, are accepted and left unchanged; fewer than four bytes, an empty file or
    // another magic are refused. Either way the bytes on disk must equal the input.
    struct Case {
        const char* name;
        std::string file;
        bool ok;
    } cases[] = {
        {"header only, capital magic", headerOnly, true},
        {"header and end block", QevFileBuilder("qevB").end().str(), true},
        {"magic alone", "qevb", true},
        {"a partial block header", headerOnly + int32Bytes({VERTICES, 28, 1}), true},
        {"three bytes", "Qev", false},
        {"empty", "", false},
        {"another magic", QevFileBuilder("Qevc").block(VERTICES, 1, floatBytes({1, 2, 3})).str(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = rewrite(c.file, exportWith(EXPORT_FLIP_X, 1, 1, 2, 3));
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.bytes, c.file);
    }
    const std::string folder = makeScratchFolder("qev-missing");
    // A missing file is refused and not created; a folder path and an empty TextString are refused
    // as well.
    EXPECT_FALSE(rewriteQevFile((folder + "none.qev").c_str(), exportWith(0)));
    EXPECT_FALSE(pathExists(folder + "none.qev"));
    EXPECT_FALSE(rewriteQevFile(folder.c_str(), exportWith(0)));
    EXPECT_FALSE(rewriteQevFile(TextString(), exportWith(0)));
}

TEST(QevRewrite, HostileSizesAndCountsLeaveTheFileAsItWas) {
    const std::string vertex = floatBytes({5, 1, 2});
    const std::string quad = int32Bytes({0, 1, 2, 3});
    const std::string uv = uvPairs(0, {0, 1, 2, 3});
    const QevFileBuilder base;
    // Every case must succeed and leave the file unchanged, both streamed in 96-byte chunks and in
    // the reference. 0x15555556 * 12 is 0x100000008, 0x10000001 * 16 is 0x100000010 and 0x08000001
    // * 32 is 0x100000020, so in 32 bits they come to 8, 16 and 32 bytes, which the payloads would
    // hold. A size below 16 ends the walk before the vertex block that follows it.
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"negative count", QevFileBuilder().block(VERTICES, -1, vertex).str()},
        {"count past the block",
         QevFileBuilder().block(VERTICES, 2, vertex).block(POLYGROUPS, 2, vertex).str()},
        {"count * 12 wraps in 32 bits",
         QevFileBuilder().block(VERTICES, 0x15555556, vertex + vertex).end().str()},
        {"count * 16 wraps in 32 bits",
         QevFileBuilder().block(FACES, 0x10000001, quad + quad).block(UVS, 1, uv).end().str()},
        {"count * 32 wraps in 32 bits",
         QevFileBuilder().block(FACES, 1, quad).block(UVS, 0x08000001, uv).end().str()},
        {"size past the file", QevFileBuilder().rawBlock(VERTICES, 0x7FFFFFF0, 3, vertex).str()},
        {"size below 16 stops the walk",
         QevFileBuilder().rawBlock(OBJECT_NAME, 12, 0, "").block(VERTICES, 1, vertex).str()},
        {"negative size stops the walk",
         QevFileBuilder().rawBlock(OBJECT_NAME, -32, 0, "").block(VERTICES, 1, vertex).str()},
        {"size 0 stops the walk",
         QevFileBuilder().rawBlock(POLYGROUPS, 0, 0, "").block(VERTICES, 1, vertex).str()},
        {"size reaching into the next block",
         QevFileBuilder().rawBlock(VERTICES, 16 + 12, 2, vertex + vertex).str()},
        {"truncated vertex data",
         QevFileBuilder().block(VERTICES, 1, vertex).str().substr(0, 32 + 20)},
        {"size overruns past 2 GB",
         QevFileBuilder().rawBlock(POLYGROUPS, 0x7FFFFFFF, 0, "").block(VERTICES, 1, vertex).str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out =
            rewrite(c.file, exportWith(EXPORT_FLIP_X | EXPORT_SWITCH_YZ, 1, 1, 2, 3), 96);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, c.file);
        EXPECT_EQ(
            referenceQevRewrite(c.file, exportWith(EXPORT_FLIP_X | EXPORT_SWITCH_YZ, 1, 1, 2, 3)),
            c.file);
    }
}

TEST(QevRewrite, AFileThatCannotBeReplacedStaysAsItWas) {
    const std::string folder = makeScratchFolder("qev-unwritable");
    const std::string path = folder + "m";
    // The user's files hold every name a temporary file beside it could take.
    const std::vector<std::string> names = occupyTemporaryNames(folder);
    // The rewrite fails, the mesh keeps its bytes and none of the occupying files is overwritten.
    const Outcome blocked = rewriteIn(path, kOriginal, exportWith(EXPORT_FLIP_X, 1, 1, 2, 3));
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.bytes, kOriginal);
    for (const std::string& name : names)
        EXPECT_EQ(readBytes(folder + name), "the user's " + name);
}

TEST(QevRewrite, AReadOnlyMeshIsNotReplaced) {
    const std::string folder = makeScratchFolder("qev-read-only");
    const std::string path = folder + "mesh.qev";
    writeBytes(path, kOriginal);
    ASSERT_EQ(chmod(path.c_str(), S_IREAD), 0);
    // If the user can still open the file for writing, write permission is restored and the test
    // is skipped; otherwise it is restored again before the file is read back.
    FILE* writable = fopen(path.c_str(), "r+b");
    if (writable) {
        fclose(writable);
        chmod(path.c_str(), S_IREAD | S_IWRITE);
        GTEST_SKIP() << "read-only files are writable for this user";
    }
    EXPECT_FALSE(rewriteQevFile(path.c_str(), exportWith(EXPORT_FLIP_X, 1, 1, 2, 3)));
    chmod(path.c_str(), S_IREAD | S_IWRITE);
    EXPECT_EQ(readBytes(path), kOriginal);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"mesh.qev"});
}

// Random files of every block kind, honest and hostile, against the
// whole-file rewrite, with buffers small enough to split every block.
std::string randomBlockPayload(std::mt19937& rng, int32_t tag, int32_t count) {
    auto pick = [&](int n) { return int32_t(rng() % uint32_t(n)); };
    std::string payload;
    // Gives the words per element: 3 for vertices and triangles, 8 floats for a UV record, and 4
    // for faces and for tags the rewrite does not read.
    const int perElement = tag == VERTICES || tag == TRIANGLES ? 3
                           : tag == UVS || tag == UVS_B        ? 8
                                                               : 4;
    for (int32_t i = 0; i < count * perElement; ++i) {
        const int slot = i % perElement;
        if (tag == FACES || tag == FACES_B || tag == TRIANGLES) {
            int32_t index = pick(6);
            // In slot 3, one time in three, FACES gets -1 and the other kinds get the first byte
            // of the index just written, which for indices 0 to 5 on a little-endian machine
            // equals that index and makes a FACES_B triangle.
            if (slot == 3 && pick(3) == 0)
                index = tag == FACES
                            ? -1
                            : int32_t(payload.size() >= 4 ? payload[payload.size() - 4] : 0);
            payload += int32Bytes({index});
        } else if (pick(20) == 0) {
            payload += int32Bytes({int32_t(rng())}); // any bits: NaN, infinity, denormal
        } else {
            payload += floatBytes({float(pick(4001) - 2000) / 8.0f});
        }
    }
    return payload;
}

std::string randomQevFile(std::mt19937& rng) {
    static const int32_t tags[] = {VERTICES, FACES,      FACES_B,     TRIANGLES,        UVS,
                                   UVS_B,    POLYGROUPS, TEXTURE_MAP, DISPLACEMENT_MAP, 31337};
    static const char* magics[] = {"Qevb", "QEVB", "qeVb"};
    auto pick = [&](int n) { return int32_t(rng() % uint32_t(n)); };
    QevFileBuilder file(magics[pick(3)]);
    for (int blocks = pick(8); blocks > 0; --blocks) {
        const int32_t tag = tags[pick(10)];
        int32_t count = pick(40);
        const std::string payload = randomBlockPayload(rng, tag, count);
        // Half of the twelve draws leave an honest block. The others give a negative count, a
        // count too big for the payload, a count that wraps in 32 bits when multiplied by 12, a
        // size field up to six bytes short of the payload plus the six filler bytes written after
        // it, a size below 16, or a size of 1 << 30 that runs past the file.
        switch (pick(12)) {
        case 0:
            count = -pick(3) - 1;
            break;
        case 1:
            count += 1 + pick(3);
            break;
        case 2:
            count = 0x15555556;
            break;
        case 3:
            file.rawBlock(tag, int32_t(16 + payload.size() + pick(7)), count,
                          payload + std::string(6, '\x7f'));
            continue;
        case 4:
            file.rawBlock(tag, pick(16), count, payload);
            continue;
        case 5:
            file.rawBlock(tag, 1 << 30, count, payload);
            continue;
        }
        file.block(tag, count, payload);
    }
    // Half the files get an end block, and 0, 5 or 10 stray bytes follow either way; one file in
    // six loses up to 39 bytes from its tail.
    if (pick(2))
        file.end();
    std::string bytes = file.str() + std::string(size_t(pick(3)) * 5, '\x01');
    if (pick(6) == 0)
        bytes.resize(bytes.size() - std::min<size_t>(bytes.size(), size_t(pick(40))));
    return bytes;
}

// Any of the eight flag bits may be set, mirrored is drawn on its own, the scales include 0 and a
// negative, and the offsets are thirds from -100/3 to 33.
QevRewriteSettings randomSettings(std::mt19937& rng) {
    static const double scales[] = {0.0, 1.0, 2.5, -0.75};
    QevRewriteSettings s;
    s.direction = rng() % 2 ? QevDirection::exportToApp : QevDirection::importFromApp;
    s.ioFlags = rng() & 0xFF;
    s.mirrored = rng() % 2; // the latch is free to disagree with the bits
    s.scale = scales[rng() % 4];
    for (double& o : s.offset)
        o = double(int(rng() % 200) - 100) / 3.0;
    return s;
}

TEST(QevRewrite, StreamedRewriteMatchesTheWholeFileRewrite) {
    // A fixed seed makes the 300 files repeat on every run. Each file is rewritten with chunk
    // sizes 0, 100, 480 and the default, and must succeed exactly when the reference does, giving
    // the reference bytes or, on refusal, the input.
    std::mt19937 rng(20240610);
    const std::string path = makeScratchFolder("qev-differential") + "mesh.qev";
    for (int round = 0; round < 300; ++round) {
        const std::string file = randomQevFile(rng);
        const QevRewriteSettings s = randomSettings(rng);
        const std::optional<std::string> expected = referenceQevRewrite(file, s);
        for (size_t chunk : {size_t(0), size_t(100), size_t(96 * 5), kQevRewriteChunkBytes}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", chunk " << chunk);
            const Outcome out = rewriteIn(path, file, s, chunk);
            EXPECT_EQ(out.ok, expected.has_value());
            EXPECT_EQ(out.bytes, expected.value_or(file));
        }
    }
}

TEST(QevRewrite, ALargeMeshSpanningManyBuffersMatchesTheWholeFileRewrite) {
    // 70 000 faces, quads and triangles mixed, with corner UVs: a little
    // over 7 MB. The vertices are not a multiple of four.
    const int32_t faces = 70000;
    const int32_t vertexCount = faces + 3;
    std::string vertices, quads, quadsB, uvs;
    for (int32_t i = 0; i < vertexCount; ++i)
        vertices += floatBytes({float(i % 977), float(i % 13) * 0.5f, -float(i % 101)});
    for (int32_t i = 0; i < faces; ++i) {
        // Faces whose i is divisible by 3 or 7 are triangles: -1 in the FACES block, and the third
        // index repeated in the FACES_B block.
        const bool triangle = i % 3 == 0 || i % 7 == 0;
        quads += int32Bytes({i, i + 1, i + 2, triangle ? -1 : i + 3});
        quadsB += int32Bytes({i, i + 1, i + 2, triangle ? i + 2 : i + 3});
        uvs += uvPairs(i % 50, {0, 1, 2, 3});
    }
    struct Layout {
        const char* name;
        int32_t faceTag;
        const std::string& faces;
        int32_t uvTag;
        bool uvsFirst;
    } layouts[] = {
        {"faces, UVs", FACES, quads, UVS, false},
        {"faces B, UVs B", FACES_B, quadsB, UVS_B, false},
        {"UVs before faces", FACES, quads, UVS, true},
    };
    // The first settings set three export bits and the second set one import bit, so both mirror;
    // the third set two bits and does not mirror.
    const QevRewriteSettings settings[] = {
        exportWith(EXPORT_FLIP_X | EXPORT_FLIP_Y | EXPORT_SWITCH_YZ, 1.5, 1, 2, 3),
        importWith(IMPORT_FLIP_Z, 1, -4, 0, 4),
        exportWith(EXPORT_FLIP_Y | EXPORT_FLIP_Z, 2, 1, 2, 3), // two flips: no re-winding
    };
    // The default buffer keeps a bit per face from the face pass; beside a
    // buffer of 1056 bytes there is room for bits of 67 584 faces only, so
    // the UV pass reads the faces again.
    const size_t chunks[] = {kQevRewriteChunkBytes, 1056};
    for (const Layout& l : layouts) {
        QevFileBuilder builder;
        builder.block(VERTICES, vertexCount, vertices);
        if (l.uvsFirst)
            builder.block(l.uvTag, faces, uvs);
        builder.block(l.faceTag, faces, l.faces);
        if (!l.uvsFirst)
            builder.block(l.uvTag, faces, uvs);
        const std::string file = builder.block(POLYGROUPS, 2, int32Bytes({7})).end().str();
        for (const QevRewriteSettings& s : settings) {
            const std::optional<std::string> expected = referenceQevRewrite(file, s);
            for (size_t chunk : chunks) {
                SCOPED_TRACE(testing::Message()
                             << l.name << ", mirrored " << s.mirrored << ", chunk " << chunk);
                const Outcome out = rewrite(file, s, chunk);
                EXPECT_TRUE(out.ok);
                // Comparing the string with the optional is true only when the reference produced
                // bytes and they are equal.
                EXPECT_TRUE(out.bytes == expected) << "bytes differ";
            }
        }
    }
}

} // namespace
