// readTextFile and writeTextFile behave like the Windows run-time's text
// mode in every build: same bytes natively and under Wine.
#include "SmallFiles.h"
#include "TestFiles.h"
#include "TextMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test its own scratch folder, named after the test, with a small.txt path inside it;
// the members are set up anew for each test.
class SmallFiles : public ::testing::Test {
protected:
    std::string folder = makeScratchFolder(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = folder + "small.txt";
};

// Writing turns every \n into \r\n, even one that already follows a \r. Reading turns only \r\n
// into \n and keeps a lone or trailing \r. It stops at byte 0x1A, dropping it and everything
// after. decodeTextModeBytes works in place and returns the new length.
TEST(TextMode, TranslatesLikeTheWindowsRunTime) {
    std::string written;
    appendTextModeBytes(written, "a\nb\r\n", 5);
    EXPECT_EQ(written, "a\r\nb\r\r\n");

    struct Case {
        std::string disk, text;
    } cases[] = {
        {"a\r\nb", "a\nb"}, {"a\rb", "a\rb"},  {"a\r", "a\r"},     {"a\r\r\n", "a\r\n"},
        {"ab\x1a" "cd", "ab"}, {"\x1a", ""}, {"\n\r\n", "\n\n"},
    };
    for (Case& c : cases) {
        std::string bytes = c.disk;
        bytes.resize(decodeTextModeBytes(&bytes[0], bytes.size()));
        EXPECT_EQ(bytes, c.text);
    }
}

// The limit counts the bytes on disk: 4096 is accepted and 4097 fails, leaving the output null
// rather than stale.
TEST_F(SmallFiles, ReadAcceptsUpTo4096BytesWithoutCrLf) {
    TextString out("stale");
    writeBytes(file, std::string(4095, 'x') + "\n");
    ASSERT_TRUE(readTextFile(file.c_str(), out));
    EXPECT_EQ(out.length(), 4096);

    writeBytes(file, std::string(4097, 'x'));
    EXPECT_FALSE(readTextFile(file.c_str(), out));
    EXPECT_EQ(out.text(), nullptr);
}

// A file that text-mode reading would shorten, by a CRLF or a 0x1A, is refused and the output
// nulled; a lone CR passes through.
TEST_F(SmallFiles, ReadRefusesWhatTextModeShortens) {
    for (const std::string bytes : {"abc\r\n", "ab\x1a"}) {
        TextString out("stale");
        writeBytes(file, bytes);
        EXPECT_FALSE(readTextFile(file.c_str(), out));
        EXPECT_EQ(out.text(), nullptr);
    }
    TextString out;
    writeBytes(file, "a\rb\n");
    ASSERT_TRUE(readTextFile(file.c_str(), out));
    EXPECT_STREQ(out.text(), "a\rb\n");
}

// An empty file reads as success with a null text; a missing file or a null path fails.
TEST_F(SmallFiles, ReadOfEmptyOrMissingFile) {
    TextString out("stale");
    writeBytes(file, "");
    EXPECT_TRUE(readTextFile(file.c_str(), out));
    EXPECT_EQ(out.text(), nullptr);
    EXPECT_FALSE(readTextFile((folder + "missing.txt").c_str(), out));
    EXPECT_FALSE(readTextFile(TextString(), out));
}

// Both an empty and a null text return false, yet each leaves the file empty, so the old x is
// gone. The cap is 32768 bytes; one more fails and also leaves the file empty.
TEST_F(SmallFiles, WriteTranslatesLineEndsAndKeepsItsLimits) {
    ASSERT_TRUE(writeTextFile(file.c_str(), "a\nb"));
    EXPECT_EQ(readBytes(file), "a\r\nb");

    EXPECT_FALSE(writeTextFile(file.c_str(), ""));
    EXPECT_EQ(readBytes(file), "");
    ASSERT_TRUE(writeTextFile(file.c_str(), "x"));
    EXPECT_FALSE(writeTextFile(file.c_str(), TextString()));
    EXPECT_EQ(readBytes(file), "");

    const std::string most(32768, 'm');
    EXPECT_TRUE(writeTextFile(file.c_str(), most.c_str()));
    EXPECT_EQ(readBytes(file), most);
    EXPECT_FALSE(writeTextFile(file.c_str(), (most + "m").c_str()));
    EXPECT_EQ(readBytes(file), "");

    EXPECT_FALSE(writeTextFile(TextString(""), "a"));
    EXPECT_FALSE(writeTextFile((folder + "no-such-folder/x.txt").c_str(), "a"));
}

} // namespace
