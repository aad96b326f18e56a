// The texture look-up walks mesh files as the common writer and the Modo
// saver make them, and stops cleanly at every block that is not in the
// format, reading each byte at most once and only forward.
#include "QevTexturePath.h"
#include "QevFileBuilder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;
using qevfile::TEXTURE_MAP;

// A texture block as the common writer makes it: count = length + 1, the
// path, its NUL, zero pad to a multiple of 4.
void commonTexture(QevFileBuilder& file, const std::string& path) {
    file.block(TEXTURE_MAP, int32_t(path.size() + 1), path + '\0');
}

// As the Modo saver makes it: count 1, size 16 + length + 1, no pad.
void unpaddedTexture(QevFileBuilder& file, const std::string& path) {
    file.rawBlock(TEXTURE_MAP, int32_t(16 + path.size() + 1), 1, path + '\0');
}

struct Lookup {
    bool isMesh = false;
    std::string path;
    bool forwardOnly = true; // no byte read twice, none read out of order
    bool inBounds = true;
};

Lookup lookUp(const std::string& bytes) {
    Lookup result;
    int64_t readUpTo = 0;
    auto readAt = [&](int64_t offset, void* out, size_t count) {
        if (offset < readUpTo)
            result.forwardOnly = false;
        if (offset < 0 || static_cast<uint64_t>(offset) + count > bytes.size()) {
            result.inBounds = false;
            return false;
        }
        memcpy(out, bytes.data() + offset, count);
        readUpTo = offset + static_cast<int64_t>(count);
        return true;
    };
    result.isMesh = findQevTexturePath(readAt, static_cast<int64_t>(bytes.size()), result.path);
    return result;
}

QevFileBuilder meshWithVertices() {
    QevFileBuilder file;
    file.block(qevfile::VERTICES, 1, floatBytes({1, 2, 3}));
    return file;
}

TEST(QevTexturePath, TakesTheLastTextureBlockOfEitherWriter) {
    QevFileBuilder two = meshWithVertices();
    commonTexture(two, "C:\\Tex\\first.psd");
    two.block(qevfile::POLYGROUPS, 1, int32Bytes({7}));
    commonTexture(two, "C:\\Tex\\second.psd");
    two.end();

    QevFileBuilder unpadded = meshWithVertices();
    unpaddedTexture(unpadded, "C:/Tex/a.png"); // the next block starts off a multiple of 4
    unpadded.rawBlock(qevfile::DISPLACEMENT_MAP, 16 + 6, 1, "d.png\0"s);
    unpaddedTexture(unpadded, "C:/Tex/modo.png");
    unpadded.end();
    ASSERT_NE(unpadded.size() % 4, 0u);

    QevFileBuilder noEnd = meshWithVertices(); // ends after a whole block
    commonTexture(noEnd, "x.bmp");

    QevFileBuilder noNul = meshWithVertices(); // the whole payload is the text
    noNul.rawBlock(TEXTURE_MAP, 16 + 4, 1, "abcd");
    noNul.end();

    QevFileBuilder blocks; // behind a header whose bytes 4-31 hold text
    commonTexture(blocks, "t.tga");
    const std::string freeText =
        "Qevb 1.0 Ardune Qev Binary modo\0"s + blocks.end().str().substr(32);

    struct Case {
        std::string bytes, path;
    } cases[] = {
        {two.str(), "C:\\Tex\\second.psd"},
        {unpadded.str(), "C:/Tex/modo.png"},
        {noEnd.str(), "x.bmp"},
        {noNul.str(), "abcd"},
        {freeText, "t.tga"},
        {meshWithVertices().end().str(), ""},
        {QevFileBuilder().str(), ""},
    };
    for (const Case& c : cases) {
        const Lookup found = lookUp(c.bytes);
        EXPECT_TRUE(found.isMesh);
        EXPECT_EQ(found.path, c.path);
        EXPECT_TRUE(found.forwardOnly && found.inBounds) << c.path;
    }
}

TEST(QevTexturePath, StopsAtBlocksOutsideTheFormatAndKeepsWhatCameBefore) {
    const auto withKept = [] {
        QevFileBuilder file = meshWithVertices();
        commonTexture(file, "kept.png");
        return file;
    };
    QevFileBuilder afterEnd = withKept();
    afterEnd.end();
    commonTexture(afterEnd, "after-end.png");

    QevFileBuilder small = withKept(); // size below 16: the walk cannot go on
    small.rawBlock(TEXTURE_MAP, 15, 1, "small.png\0"s);
    commonTexture(small, "behind-small.png");

    QevFileBuilder negative = withKept();
    negative.rawBlock(TEXTURE_MAP, -16, 1, "neg.png\0"s);

    QevFileBuilder pastEnd = withKept(); // a size that runs past the file
    pastEnd.rawBlock(TEXTURE_MAP, 16 + 64, 1, "past.png\0"s);

    QevFileBuilder huge = withKept(); // would be 2 GB if believed
    huge.rawBlock(TEXTURE_MAP, 0x7FFFFFFF, 1, "huge.png\0"s);

    QevFileBuilder cutHeader = withKept(); // a block header that is not whole
    cutHeader.bytes(int32Bytes({TEXTURE_MAP, 32}));

    for (const QevFileBuilder* file : {&afterEnd, &small, &negative, &pastEnd, &huge, &cutHeader}) {
        const Lookup found = lookUp(file->str());
        EXPECT_TRUE(found.isMesh);
        EXPECT_EQ(found.path, "kept.png");
        EXPECT_TRUE(found.forwardOnly && found.inBounds);
    }
}

TEST(QevTexturePath, RefusesWhatIsNoMeshFile) {
    std::string withTexture = meshWithVertices().str();
    for (const std::string& bytes : {QevFileBuilder("qevb").str(), QevFileBuilder("Qevx").str(),
                                     withTexture.substr(0, 31), std::string()}) {
        const Lookup found = lookUp(bytes);
        EXPECT_FALSE(found.isMesh);
        EXPECT_TRUE(found.path.empty());
        EXPECT_TRUE(found.inBounds);
    }
}

TEST(QevTexturePath, ReadsTheFileOnDisk) {
    const std::string folder = makeScratchFolder("qev-texture-path");
    QevFileBuilder file = meshWithVertices();
    commonTexture(file, "C:\\Tex\\head.psd");
    writeBytes(folder + "Head.qev", file.end().str());
    writeBytes(folder + "Plain.qev", meshWithVertices().end().str());

    TextString texture("stale");
    ASSERT_TRUE(readQevTexturePath((folder + "Head.qev").c_str(), texture));
    EXPECT_STREQ(texture.text(), "C:\\Tex\\head.psd");
    ASSERT_TRUE(readQevTexturePath((folder + "Plain.qev").c_str(), texture));
    EXPECT_TRUE(texture.isEmpty());
    EXPECT_FALSE(readQevTexturePath((folder + "Missing.qev").c_str(), texture));
    EXPECT_FALSE(readQevTexturePath(TextString(), texture));
}

} // namespace
