/*
 * Pins the byte layout of the binary file writer and reader: text records, arrays, bit arrays and
 * the mesh file's header and blocks are compared with layouts built by QevBytes. The fixture's
 * written helper opens a MeshBinaryFile for writing, runs the given lambda on it, closes the file
 * and reads the bytes back. Reading tests first write chosen bytes, then parse them, checking that
 * bad counts, sizes or magic fail without changing the destination.
 */
#include "QevBytes.h"
#include "TestFiles.h"
#include "io/MeshBinaryFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Spells each byte as two lowercase hex digits and a space, so a mismatch shows byte by byte;
// bytes 1 and 0 give "01 00 ".
std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
        hex += ' ';
    }
    return hex;
}

class BinaryFileTest : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder("binaryfile");
    std::string path = folder + "f.bin";
    // What a writer made, as bytes.
    template <class F> std::string written(F write) {
        {
            // The file is destroyed at the end of this block, before readBytes, so everything
            // written is in the file when it is read back.
            MeshBinaryFile file(path.c_str(), "wb");
            EXPECT_TRUE(file.isOpen());
            write(file);
        }
        return readBytes(path);
    }
};

TEST_F(BinaryFileTest, TextRecordsArePaddedToFourBytes) {
    // An empty TextString is a length of 1, for its terminating zero, and four zero bytes. "abc"
    // has length 4 and fills exactly four bytes, while "abcd" has length 5 and is padded to eight.
    // writeText writes raw bytes with no length and no padding.
    EXPECT_EQ(hexOf(written([](BinaryFile& f) { EXPECT_TRUE(f.write(TextString())); })),
              "01 00 00 00 00 00 00 00 ");
    EXPECT_EQ(written([](BinaryFile& f) { f.write(TextString("abc")); }),
              QevBytes().i32(4).text("abc").zeros(1).bytes);
    EXPECT_EQ(written([](BinaryFile& f) { f.write(TextString("abcd")); }),
              QevBytes().i32(5).text("abcd").zeros(4).bytes);
    EXPECT_EQ(written([](BinaryFile& f) { f.writeText("raw"); }), "raw");

    // The length 5 pads to 8 bytes, so "ab" and six zeros are read as "ab", and the reader then
    // lands on the int32 that holds 77.
    writeBytes(path, QevBytes().i32(5).text("ab").zeros(6).i32(77).bytes);
    BinaryFile in(path.c_str(), "rb");
    TextString text;
    int32_t after = 0;
    EXPECT_TRUE(in.read(text));
    EXPECT_STREQ(text.text(), "ab");
    EXPECT_TRUE(in.read(after));
    EXPECT_EQ(after, 77);
}

TEST_F(BinaryFileTest, ArraysAndBitArraysRoundTripWithoutPadding) {
    MVArray<uint16_t> three;
    for (uint16_t v : {1, 2, 3})
        three.add(v);
    // Ten bits with the first and last set are stored as the count 10 followed by one byte per
    // bit. Neither that nor the six bytes of three u16 values is padded to four bytes.
    MVBoolArray bits(10, false);
    bits.set(0);
    bits.set(9);
    const std::string bytes = written([&](BinaryFile& f) {
        EXPECT_TRUE(f.write(three));
        EXPECT_TRUE(f.write(bits));
        EXPECT_TRUE(f.write(int32_t(-1)));
    });
    EXPECT_EQ(bytes, QevBytes()
                         .i32(3)
                         .u16(1)
                         .u16(2)
                         .u16(3)
                         .i32(10)
                         .text(std::string("\1\0\0\0\0\0\0\0\0\1", 10))
                         .i32(-1)
                         .bytes);
    BinaryFile in(path.c_str(), "rb");
    MVArray<uint16_t> back;
    MVBoolArray backBits;
    ASSERT_TRUE(in.read(back));
    ASSERT_TRUE(in.read(backBits));
    EXPECT_EQ(back.size(), 3);
    EXPECT_EQ(back.at(2), 3);
    EXPECT_TRUE(backBits.equals(bits));
}

TEST_F(BinaryFileTest, CountsBeyondTheFileFailBeforeAnyAllocation) {
    // A count of 0x7FFFFFFF elements with only 96 bytes after it must be refused by its size
    // alone, before any array is allocated.
    writeBytes(path, QevBytes().i32(0x7FFFFFFF).zeros(96).bytes); // 100 bytes
    MVArray<MVVec3> vertices;
    vertices.add(MVVec3(1, 2, 3));
    {
        BinaryFile in(path.c_str(), "rb");
        EXPECT_FALSE(in.read(vertices));
    }
    // The failed read leaves the destination array as it was, with its one element.
    EXPECT_EQ(vertices.size(), 1); // nothing assigned
    {
        BinaryFile in(path.c_str(), "rb");
        TextString text("kept");
        EXPECT_FALSE(in.read(text));
        EXPECT_STREQ(text.text(), "kept");
    }
    // A negative bit count is refused too and leaves the three set bits alone.
    writeBytes(path, QevBytes().i32(-2).zeros(8).bytes);
    BinaryFile in(path.c_str(), "rb");
    MVBoolArray bits(3, true);
    EXPECT_FALSE(in.read(bits));
    EXPECT_EQ(bits.countSet(), 3);
    // A default-built BinaryFile has no file, so both reads and writes return false.
    BinaryFile none;
    int32_t value;
    EXPECT_FALSE(none.read(value));
    EXPECT_FALSE(none.write(value));
}

TEST_F(BinaryFileTest, BlocksAreSizedToMultiplesOfFour) {
    const char payload[] = "abcdefgh";
    const std::string bytes = written([&](MeshBinaryFile& f) {
        // A block's size counts its 16 header bytes and is rounded up to a multiple of four. An
        // empty block is 16, six payload bytes give 16 + 6 = 22, padded to 24 with two zeros, and
        // 24 payload bytes give 40.
        EXPECT_TRUE(f.writeHeader());
        EXPECT_TRUE(f.writeBlock(7, 0.0f, 0, 0, nullptr));
        EXPECT_TRUE(f.writeBlock(40001, 0.0f, 3, 6, payload));
        EXPECT_TRUE(f.writeBlock(10001, 1.5f, 2, 24, "012345678901234567890123"));
        EXPECT_TRUE(f.writeEndBlock());
    });
    EXPECT_EQ(bytes, QevBytes()
                         .header()
                         .blockHeader(7, 16, 0)
                         .blockHeader(40001, 24, 3)
                         .text("abcdef")
                         .zeros(2)
                         .blockHeader(10001, 40, 2, 1.5f)
                         .text("012345678901234567890123")
                         .endBlock()
                         .bytes);
}

TEST_F(BinaryFileTest, BlocksThatOverflowTheSizeFieldOrFailToWriteAreRefused) {
    const char small[4] = {};
    const std::string bytes = written([&](MeshBinaryFile& f) {
        // 0x7FFFFFF0 plus the 16-byte header overflows the signed size field, and a size past 32
        // bits cannot be stored at all. Both are refused before any byte is written.
        EXPECT_FALSE(f.writeBlock(10001, 0.0f, 1, 0x7FFFFFF0ull, small));
        EXPECT_FALSE(f.writeBlock(10001, 0.0f, 1, 0x100000000ull, small));
    });
    EXPECT_EQ(bytes, ""); // nothing of either block was written

    writeBytes(path, "existing");
    // A file opened for reading takes no writes: header, block and end block all fail.
    MeshBinaryFile readOnly(path.c_str(), "rb");
    EXPECT_FALSE(readOnly.writeHeader());
    EXPECT_FALSE(readOnly.writeBlock(10001, 0.0f, 0, 4, small));
    EXPECT_FALSE(readOnly.writeEndBlock());
}

TEST_F(BinaryFileTest, ReaderAcceptsAnyHeaderTextButOnlyTheExactMagic) {
    // Any header text after the magic is accepted, but a lowercase magic is refused. So is the
    // right magic in a header one byte shorter than the 32 bytes used just above.
    writeBytes(path, QevBytes().text("Qevb 1.0 Ardune Qev Binary modo").zeros(1).bytes);
    EXPECT_TRUE(MeshBinaryFile(path.c_str(), "rb").readHeader());
    writeBytes(path, QevBytes().text("qevb").zeros(28).bytes);
    EXPECT_FALSE(MeshBinaryFile(path.c_str(), "rb").readHeader());
    writeBytes(path, QevBytes().text("Qevb").zeros(27).bytes);
    EXPECT_FALSE(MeshBinaryFile(path.c_str(), "rb").readHeader());
    EXPECT_FALSE(MeshBinaryFile().readHeader());
    // seek with a null file returns -1.
    EXPECT_EQ(MeshBinaryFile::seek(nullptr, 0, SEEK_SET), -1);
}

TEST_F(BinaryFileTest, SkipBlockGoesForwardBySizeAndRefusesSizesBelowSixteen) {
    struct Case {
        int32_t size;
        bool skips;
    } cases[] = {{16, true}, {19, true}, {15, false}, {0, false}, {-16, false}};
    for (const Case& c : cases) {
        writeBytes(path, QevBytes().header().blockHeader(777, c.size, 0).zeros(3).endBlock().bytes);
        MeshBinaryFile file(path.c_str(), "rb");
        QevBlockHeader h;
        ASSERT_TRUE(file.readHeader() && file.readBlockHeader(h)) << c.size;
        // The 32-byte file header and 16-byte block header leave the reader at 48. A skip goes to
        // 32 plus the block's size, so 16 lands at 48 and 19 at 51.
        EXPECT_EQ(file.skipBlock(h), c.skips) << c.size;
        // A refused skip stays put, so a reader that stops there cannot loop.
        EXPECT_EQ(file.position(), c.skips ? 32 + c.size : 48) << c.size;
    }
}

} // namespace
