// Ardune's typed preferences: the conversions between buffer2 and the value
// text, and the key rules, on real settings files.
#include "SettingsPrefs.h"

#include "GuardedBuffer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// prefKey trims blanks and tabs from both ends but keeps inner blanks ("a b"). isWritableKey
// refuses an empty key and any key holding '=', even when the '=' only shows up after trimming ("
// =K").
TEST(SettingsPrefs, KeysAreTrimmedAndOnlyPlainKeysMayBeWritten) {
    struct Case {
        const char* buffer;
        const char* key;
        bool writable;
    } cases[] = {
        {"PATH", "PATH", true}, {"  K \t", "K", true}, {"a b", "a b", true}, {"", "", false},
        {" \t ", "", false},    {"A=B", "A=B", false}, {"=", "=", false},    {" =K", "=K", false},
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer(32, c.buffer);
        const TextString key = prefKey(buffer.data(), buffer.size());
        // A null text() is compared as an empty string.
        EXPECT_STREQ(key.text() ? key.text() : "", c.key) << c.buffer;
        EXPECT_EQ(isWritableKey(key), c.writable) << c.buffer;
    }
    EXPECT_FALSE(isWritableKey(prefKey(nullptr, 32)));
    // Without a NUL inside its size the key ends at the size.
    GuardedBuffer unterminated(4);
    memcpy(unterminated.data(), "KEYS", 4);
    // With size 3 over the bytes "KEYS", the key stops at the size and reads "KEY".
    EXPECT_STREQ(prefKey(unterminated.data(), 3).text(), "KEY");
}

// Leading blanks are skipped and trailing text is ignored, so "  7px" gives 7. Bool yields 0 only
// for false-like words in any case, "#F" and "0"; "off" and "0.0" give 1. Empty or non-numeric
// text stores nothing.
TEST(SettingsPrefs, ReadValuesConvertAsTheirType) {
    struct Case {
        PrefType type;
        const char* value;
        bool stored;
        int32_t asInt; // Bool and Int
        float asFloat; // Float
    } cases[] = {
        {PrefType::Int, "12.7", true, 12, 0},
        {PrefType::Int, "-3.9", true, -3, 0},
        {PrefType::Int, "1e3", true, 1000, 0},
        {PrefType::Int, "16777217", true, 16777216, 0}, // through a float32
        {PrefType::Int, "  7px", true, 7, 0},
        {PrefType::Int, "seven", false, 0, 0},
        {PrefType::Int, "", false, 0, 0},
        {PrefType::Float, "0.5", true, 0, 0.5f},
        {PrefType::Float, "1e3", true, 0, 1000.0f},
        {PrefType::Float, "-", false, 0, 0},
        {PrefType::Bool, "No", true, 0, 0},
        {PrefType::Bool, "nO", true, 0, 0},
        {PrefType::Bool, "0", true, 0, 0},
        {PrefType::Bool, "FALSE", true, 0, 0},
        {PrefType::Bool, "#F", true, 0, 0},
        {PrefType::Bool, "TRUE", true, 1, 0},
        {PrefType::Bool, "yes", true, 1, 0},
        {PrefType::Bool, "2", true, 1, 0},
        {PrefType::Bool, "0.0", true, 1, 0},
        {PrefType::Bool, "off", true, 1, 0},
        {PrefType::Bool, "", false, 0, 0},
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer(4);
        // A four-byte buffer with guards on both sides shows that a stored value fills exactly
        // four bytes and nothing beyond them.
        storePrefValue(c.type, c.value, buffer.data(), buffer.size());
        EXPECT_TRUE(buffer.guardsIntact()) << c.value;
        if (!c.stored) {
            EXPECT_TRUE(buffer.untouched()) << c.value;
        } else if (c.type == PrefType::Float) {
            EXPECT_EQ(buffer.floatAt(0), c.asFloat) << c.value;
        } else {
            EXPECT_EQ(buffer.int32At(0), c.asInt) << c.value;
        }
    }
}

TEST(SettingsPrefs, NumbersNeedFourBytesAndTextsAreCutToTheirBuffer) {
    for (PrefType type : {PrefType::Bool, PrefType::Int, PrefType::Float}) {
        GuardedBuffer small(3);
        storePrefValue(type, "5", small.data(), small.size());
        EXPECT_TRUE(small.untouched());
        EXPECT_TRUE(small.guardsIntact());
        storePrefValue(type, "5", nullptr, 4); // must not crash
        TextString value = "keep";
        // prefValueText returns false for a buffer under four bytes or a null buffer, and leaves
        // the output text exactly as it was.
        EXPECT_FALSE(prefValueText(type, small.data(), small.size(), value));
        EXPECT_FALSE(prefValueText(type, nullptr, 4, value));
        EXPECT_STREQ(value.text(), "keep");
    }
    GuardedBuffer text(8);
    // Eight bytes hold seven characters plus the NUL, so the path is cut to "C:\Prog".
    storePrefValue(PrefType::String, "C:\\Program Files", text.data(), text.size());
    EXPECT_EQ(text.text(), "C:\\Prog");
    EXPECT_TRUE(text.guardsIntact());
}

TEST(SettingsPrefs, WrittenValuesAreFormattedAsTheirType) {
    // One byte off the start: Ardune's number need not be aligned.
    GuardedBuffer buffer(5);
    char* at = buffer.data() + 1;
    struct Case {
        PrefType type;
        int32_t bits;
        const char* text;
    } cases[] = {
        {PrefType::Bool, 0, "FALSE"},
        {PrefType::Bool, 7, "TRUE"},
        {PrefType::Bool, -1, "TRUE"},
        {PrefType::Int, -3, "-3"},
        {PrefType::Int, INT32_MIN, "-2147483648"},
        {PrefType::Float, 0x3F000000, "0.500000"},                        // 0.5
        {PrefType::Float, static_cast<int32_t>(0xC0490FDB), "-3.141593"}, // -pi
    };
    for (const Case& c : cases) {
        // The bits are written at offset 1, which is where `at` points.
        buffer.putInt32(1, c.bits);
        TextString value;
        ASSERT_TRUE(prefValueText(c.type, at, 4, value)) << c.text;
        EXPECT_STREQ(value.text(), c.text);
    }
    GuardedBuffer text(16, "a b\tc");
    TextString value;
    ASSERT_TRUE(prefValueText(PrefType::String, text.data(), text.size(), value));
    // String values are copied as they are, including inner blanks and tabs.
    EXPECT_STREQ(value.text(), "a b\tc");
}

class SettingsPrefFile : public ::testing::Test {
  protected:
    std::string path = makeScratchFolder("settings_prefs") + "prefs.txt";

    // These helpers call writePref directly with 64-byte key and value buffers, skipping the
    // library's exported entry points.
    float writeString(const char* key, const char* value) {
        GuardedBuffer k(64, key), v(64, value);
        return writePref(PrefType::String, path.c_str(), k.data(), k.size(), v.data(), v.size());
    }
    float writeInt(const char* key, int32_t number) {
        GuardedBuffer k(64, key), v(4);
        v.putInt32(0, number);
        return writePref(PrefType::Int, path.c_str(), k.data(), k.size(), v.data(), v.size());
    }
};

// The first write adds "LEVEL = 4\n" in front and returns 0. The second finds the key regardless
// of case, replaces the line and returns 1. The other lines keep their CRLF endings, and the last
// line still has no newline.
TEST_F(SettingsPrefFile, FirstWriteIsNewTheSecondFindsTheKeyAndOtherLinesKeepTheirBytes) {
    writeBytes(path, "SMOOTH_ANGLE = 30\r\n# note\r\nOTHER=1");
    EXPECT_EQ(writeInt("Level", 4), 0.0f);
    EXPECT_EQ(writeInt("level", 5), 1.0f);
    EXPECT_EQ(readBytes(path), "LEVEL = 5\nSMOOTH_ANGLE = 30\r\n# note\r\nOTHER=1");
}

TEST_F(SettingsPrefFile, RefusedKeysAndValuesLeaveTheFileByteForByte) {
    const std::string before = "A = 1\r\nB = 2\r\n";
    writeBytes(path, before);
    for (const char* key : {"", "  ", "A=B", "="})
        EXPECT_EQ(writeString(key, "x"), 0.0f) << key;
    EXPECT_EQ(writeString("A", "x\ry"), 0.0f);
    EXPECT_EQ(writeString("A", "x\ny"), 0.0f);
    // A line break inside the key is refused in the same way as one inside the value.
    EXPECT_EQ(writeString("A\nB", "x"), 0.0f);
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(SettingsPrefFile, BlanksAroundAKeyAddressTheSameLine) {
    for (int i = 0; i < 100; ++i)
        writeInt(i % 2 ? " K " : "K\t", i);
    EXPECT_EQ(readBytes(path), "K = 99\n");
    GuardedBuffer key(8, "  k  "), value(4);
    EXPECT_EQ(readPref(PrefType::Int, path.c_str(), key.data(), key.size(), value.data(), 4), 1.0f);
    EXPECT_EQ(value.int32At(0), 99);
}

// For Float reads, an empty value, "" and a non-number all count as found without storing
// anything; a missing key, an empty path and a null path all return 0.
TEST_F(SettingsPrefFile, ReadLeavesBuffer2AloneUnlessAValueIsFound) {
    writeBytes(path, "EMPTY =\nQUOTES = \"\"\nWORD = abc\n");
    struct Case {
        const char* file;
        const char* key;
        float result;
    } cases[] = {
        {path.c_str(), "EMPTY", 1.0f},
        {path.c_str(), "QUOTES", 1.0f},
        {path.c_str(), "WORD", 1.0f},
        {path.c_str(), "MISSING", 0.0f},
        {"", "WORD", 0.0f},
        {nullptr, "WORD", 0.0f},
    };
    for (const Case& c : cases) {
        GuardedBuffer key(16, c.key), value(4);
        EXPECT_EQ(
            readPref(PrefType::Float, c.file, key.data(), key.size(), value.data(), value.size()),
            c.result)
            << c.key;
        EXPECT_TRUE(value.untouched()) << c.key;
        EXPECT_TRUE(value.guardsIntact()) << c.key;
    }
}

TEST_F(SettingsPrefFile, OneBufferForKeyAndValueReadsTheKeyFirst) {
    writeBytes(path, "NAME = Sphere\n");
    GuardedBuffer both(16, "NAME");
    // The key is read from the shared buffer before "Sphere" is stored over it.
    EXPECT_EQ(readPref(PrefType::String, path.c_str(), both.data(), both.size(), both.data(),
                       both.size()),
              1.0f);
    EXPECT_EQ(both.text(), "Sphere");
}

} // namespace
