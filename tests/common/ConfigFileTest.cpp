// "KEY = VALUE" settings files: exact bytes on disk, in every build.
#include "ConfigFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// Each test gets a scratch folder named after the test, so tests do not share a settings file.
class Settings : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder(
        std::string("settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = folder + "Qev_Config.txt";

    // found, when given, reports whether the key already had a line in the file.
    bool write(const char* key, const char* value, bool* found = nullptr) {
        return writeConfigValue(file.c_str(), key, value, found);
    }
};

TEST_F(Settings, FirstWriteCreatesTheFileWithOneLine) {
    bool found = true;
    EXPECT_TRUE(write("Path", "x", &found));
    EXPECT_FALSE(found);
    // The key is written in upper case as "KEY = value" and ends with a bare \n.
    EXPECT_EQ(readBytes(file), "PATH = x\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"Qev_Config.txt"});
}

TEST_F(Settings, RewritePutsTheNewLineFirstAndKeepsOtherLinesByteForByte) {
    writeBytes(file, "PATH = a\r\nSMOOTH_ANGLE = 30\r\n");
    bool found = false;
    EXPECT_TRUE(write("PATH", "x", &found));
    EXPECT_TRUE(found);
    // The rewritten key's line comes first with \n, while the other lines keep their \r\n endings.
    EXPECT_EQ(readBytes(file), "PATH = x\nSMOOTH_ANGLE = 30\r\n");
}

TEST_F(Settings, EveryOldLineOfTheKeyGoesAndKeylessLinesStay) {
    const std::string old = "A = 1\r\nPATH = upper\r\n   \r\n= x\r\n\tpath\t= lower\nB = 2";
    writeBytes(file, old);
    bool found = false;
    // Keys match in any case and with surrounding tabs and spaces; reading returns the value of
    // the first matching line.
    EXPECT_STREQ(readConfigValue(file.c_str(), "Path", &found).text(), "upper");
    EXPECT_TRUE(found);
    EXPECT_TRUE(write("path", "new", &found));
    EXPECT_TRUE(found);
    // Both lines of the key go, whatever their case, while the blank line and the line with
    // nothing before '=' stay as they were.
    EXPECT_EQ(readBytes(file), "PATH = new\nA = 1\r\n   \r\n= x\r\nB = 2");
}

TEST_F(Settings, TheNewestWriteStandsFirst) {
    write("A", "1");
    write("B", "2");
    write("a", "3");
    write("C", "");
    // Each write moves its key to the top. A, rewritten as "a", rises above B, then C goes on top;
    // an empty value still writes "C = ".
    EXPECT_EQ(readBytes(file), "C = \nA = 3\nB = 2\n");
}

TEST_F(Settings, LineBreaksInKeyOrValueAreRefusedAndTheFileStaysAsItWas) {
    writeBytes(file, "PATH = \"C:\\App\\app.exe\"\r\n");
    // A \r or \n in key or value would add a line of its own, so each write is refused and found
    // stays false.
    for (auto [key, value] : {std::pair{"NAME", "x\r\nPATH = C:\\evil.exe"},
                              std::pair{"NAME", "x\rPATH = y"}, std::pair{"A\nPATH", "y"}}) {
        bool found = true;
        EXPECT_FALSE(write(key, value, &found)) << value;
        EXPECT_FALSE(found);
    }
    EXPECT_EQ(readBytes(file), "PATH = \"C:\\App\\app.exe\"\r\n");
}

TEST_F(Settings, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
    const std::string nowhere = folder + "missing-folder/Qev_Config.txt";
    bool found = true;
    EXPECT_FALSE(writeConfigValue(nowhere.c_str(), "A", "1", &found));
    EXPECT_FALSE(found);
    // A failed write leaves no file behind; an empty path or a null TextString path also fails.
    EXPECT_FALSE(pathExists(nowhere));
    EXPECT_FALSE(writeConfigValue("", "A", "1", nullptr));
    EXPECT_FALSE(writeConfigValue(TextString(), "A", "1", nullptr));
}

TEST_F(Settings, ReadFindsTheFirstLineOfTheKey) {
    // Quotes are removed only as a pair: a lone quote stays, two give the empty text, three give
    // one quote. A key with no '=' or only blanks after it is found with the null text. Inner
    // spaces of a key count, and a zero byte ends the text.
    struct Case {
        std::string content;
        const char* key;
        const char* value; // nullptr: the null text
        bool found;
    } cases[] = {
        {"PATH = \"C:\\a b\"\r\n", "path", "C:\\a b", true},
        {"PATH = \"\n", "PATH", "\"", true},
        {"PATH = \"\"\n", "PATH", "", true},
        {"PATH = \"\"\"\n", "PATH", "\"", true},
        {"PATH\r\n", "PATH", nullptr, true},
        {"PATH =\t \r\n", "PATH", nullptr, true},
        {"  PATH  = x  \r\n", "PATH", "x", true},
        {"MY KEY = v", "my key", "v", true},
        {"MY KEY = v", "MYKEY", nullptr, false},
        {"= x\n  \nPATH=y", "PATH", "y", true},
        {"A = b = c", "A", "b = c", true},
        {"PATH=a\r\rPATH=b", "PATH", "a", true},
        {"PATHS = a", "PATH", nullptr, false},
        {std::string("A = 1\0PATH = x", 14), "PATH", nullptr, false},
        {"", "PATH", nullptr, false},
    };
    for (const Case& c : cases) {
        writeBytes(file, c.content);
        // found starts as the opposite of the expected value, so the check proves the call set it.
        bool found = !c.found;
        const TextString value = readConfigValue(file.c_str(), c.key, &found);
        EXPECT_EQ(found, c.found) << c.content;
        if (c.value)
            EXPECT_STREQ(value.text(), c.value) << c.content;
        else
            EXPECT_EQ(value.text(), nullptr) << c.content;
    }
    bool found = true;
    // A missing file gives the null text and sets found to false.
    EXPECT_EQ(readConfigValue((folder + "missing.txt").c_str(), "PATH", &found).text(), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(readConfigValue("", "PATH", nullptr).text(), nullptr);
}

TEST(SettingsLines, NextLineSkipsTheWholeRunOfLineEnds) {
    const char* text = "a\r\n\r\nb";
    // The whole run of line ends is skipped: "a\r\n\r\nb" gives the b at offset 5. When no line
    // follows, the result is nullptr.
    EXPECT_EQ(nextLine(text), text + 5);
    EXPECT_EQ(nextLine("a\n"), nullptr);
    EXPECT_EQ(nextLine("abc"), nullptr);
    EXPECT_EQ(nextLine(""), nullptr);
    EXPECT_EQ(nextLine(nullptr), nullptr);
    const char* lone = "\rx";
    // A lone \r also ends a line.
    EXPECT_EQ(nextLine(lone), lone + 1);
}

TEST(SettingsLines, SplitKeyValueTrimsBothSidesAndRefusesKeylessLines) {
    const std::string line = " \tKEY A\t= \tsome value \t\r\n";
    TextString key, value;
    // Blanks are trimmed on both sides of key and value, while inner spaces stay.
    ASSERT_TRUE(splitKeyValue(line.data(), line.data() + line.size(), key, value));
    EXPECT_STREQ(key.text(), "KEY A");
    EXPECT_STREQ(value.text(), "some value");

    const std::string bare = "KEY\r\n";
    ASSERT_TRUE(splitKeyValue(bare.data(), bare.data() + bare.size(), key, value));
    EXPECT_STREQ(key.text(), "KEY");
    EXPECT_EQ(value.text(), nullptr);

    // A blank line, or one with nothing before '=', is refused and leaves key and value untouched.
    for (const std::string keyless : {"  \t \r\n", "= x", "  =x", "\r\n"}) {
        TextString k("old key"), v("old value");
        EXPECT_FALSE(splitKeyValue(keyless.data(), keyless.data() + keyless.size(), k, v));
        EXPECT_STREQ(k.text(), "old key");
        EXPECT_STREQ(v.text(), "old value");
    }
    TextString k, v;
    EXPECT_FALSE(splitKeyValue(nullptr, nullptr, k, v));
    // An empty range is refused too.
    EXPECT_FALSE(splitKeyValue(line.data(), line.data(), k, v));
}

TEST(SettingsValues, IsTrueWordIsFalseOnlyForTheFourWords) {
    // Only no, 0, false and #f, in any case, read as false. Anything else is true, including empty
    // or null text and "no " with a trailing blank.
    for (const char* no : {"no", "NO", "No", "0", "false", "FALSE", "#F", "#f"})
        EXPECT_FALSE(isTrueWord(no)) << no;
    for (const char* yes : {"", "yes", "1", "off", "0.0", "no ", "nope", "#"})
        EXPECT_TRUE(isTrueWord(yes)) << yes;
    EXPECT_TRUE(isTrueWord(TextString()));
}

// scanInt reads a float and truncates toward zero, clamping to the int range; NaN or no number
// gives 0. "16777217" becomes 16777216 as a float, and 2147483520 is kept exactly.
TEST(SettingsValues, NumbersAreReadAsFloatsAndGiveDefinedIntegers) {
    struct Case {
        const char* text;
        int asInt;
    } cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"  7px", 7},
        {"1e3", 1000},
        {"16777217", 16777216},
        {"1e20", INT_MAX},
        {"-1e20", INT_MIN},
        {"inf", INT_MAX},
        {"-inf", INT_MIN},
        {"nan", 0},
        {"abc", 0},
        {"", 0},
        {"-0.5", 0},
        {"2147483520", 2147483520},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanInt(c.text), c.asInt) << c.text;
    EXPECT_EQ(scanInt(TextString()), 0);

    EXPECT_EQ(scanFloat("1e3"), 1000.0f);
    EXPECT_EQ(scanFloat("  -0.25;"), -0.25f);
    // Leading blanks are skipped, but text that does not then start with a number gives 0.
    EXPECT_EQ(scanFloat("x1"), 0.0f);
    EXPECT_TRUE(std::isnan(scanFloat("nan")));
    // When no number is found, scanNumber returns false and leaves the value alone.
    float value = 7.0f;
    EXPECT_FALSE(scanNumber("none", value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_TRUE(scanNumber("30", value));
    EXPECT_EQ(value, 30.0f);
}

} // namespace
