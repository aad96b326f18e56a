// Description files into application records, and the transfer flags that
// GetQevAppIOPrefs latches and writes, in every build.
#include "AppRegistry.h"
#include "GuardedBuffer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Feeds the whole string to a single parser and returns the record it built, so each test sees one
// description on its own without any file on disk.
QevAppInfo parsed(const std::string& bytes) {
    AppInfoFileParser parser;
    parser.parseBytes(bytes.data(), bytes.size());
    return parser.record();
}

// Reads four bytes as a little-endian signed integer. The loop starts at offset + 3 and shifts
// left by 8 before each lower byte, so the byte at offset ends up least significant. For example,
// bytes 34 12 00 00 give 0x1234.
int32_t int32At(const GuardedBuffer& buffer, int offset) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | buffer.at(offset + i);
    return static_cast<int32_t>(bits);
}

// A keyword may be followed by a space, "=" or ":". A flag keyword with no value sets its bit,
// while "= No" leaves it clear, so only kImportFlipX remains. The version stays at 1 without a
// QEV_VERSION line, and id stays null because the parser never sets it.
TEST(AppDescription, KeywordsFillTheRecord) {
    const QevAppInfo app =
        parsed("NAME Maya\nEXTENSION .ma\nIMPORT_FLIP_X\nEXPORT_FLIP_Z = No\n"
               "TAMPLATE \"C:\\t.ma\"\nLOCATE_COMMAND \"QevLocateApp.exe\" \"Maya\"\n"
               "INIT_COMMAND QevInitMaya.exe\nEDIT_COMMAND: QevmarkToMaya.exe\n");
    EXPECT_STREQ(app.name.text(), "Maya");
    EXPECT_STREQ(app.extension.text(), ".ma");
    EXPECT_STREQ(app.tamplate.text(), "C:\\t.ma");
    // One leading and one trailing quote go, inner ones stay.
    EXPECT_STREQ(app.locateCommand.text(), "QevLocateApp.exe\" \"Maya");
    EXPECT_STREQ(app.initCommand.text(), "QevInitMaya.exe");
    EXPECT_STREQ(app.editCommand.text(), "QevmarkToMaya.exe");
    EXPECT_EQ(app.flags, kImportFlipX);
    EXPECT_EQ(app.version, 1);
    EXPECT_EQ(app.id.text(), nullptr);
}

// Each entry of kFlagKeywords owns the bit at its index. When a keyword appears twice, the later
// value decides, so "#F" after "yes" leaves the bit clear.
TEST(AppDescription, EveryFlagKeywordSetsItsOwnBitAndFalseWordsClearIt) {
    for (int bit = 0; bit < kFlagKeywordCount; ++bit) {
        const std::string keyword = kFlagKeywords[bit];
        EXPECT_EQ(parsed(keyword + " TRUE").flags, 1u << bit) << keyword;
        EXPECT_EQ(parsed(keyword + " yes\n" + keyword + " #F").flags, 0u) << keyword;
    }
    // NORMAL_MAP_FLIP_X is a prefix of NORMAL_MAP_FLIP_XY, yet the two set different bits (13 and
    // 16), so keywords must be matched whole.
    EXPECT_EQ(parsed("NORMAL_MAP_FLIP_XY TRUE").flags, 1u << 16);
    EXPECT_EQ(parsed("NORMAL_MAP_FLIP_X TRUE").flags, 1u << 13);
}

// Fractions are cut toward zero (2.7 gives 2, -3.9 gives -3). Values beyond the int32 range clamp
// to its limits. Words, nan and a missing value all keep the default of 1.
TEST(AppDescription, VersionIsTruncatedClampedOrKept) {
    struct Case {
        const char* line;
        int version;
    } cases[] = {
        {"QEV_VERSION 2.7", 2},
        {"QEV_VERSION = -3.9", -3},
        {"QEV_VERSION 1e12", INT32_MAX},
        {"QEV_VERSION -1e12", INT32_MIN},
        {"QEV_VERSION two", 1},
        {"QEV_VERSION nan", 1},
        {"QEV_VERSION", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.line).version, c.version) << c.line;
}

// makeScratchFolder returns a path ending in a separator, which substr removes before the folder
// goes to loadAppTable. "Gone" has no folder, yet it still gets its id and keeps every other
// default. CRLF line ends and quotes around NAME are accepted.
TEST(AppDescription, TableRecordsTakeTheFolderNameAsId) {
    const std::string apps = makeScratchFolder("app-table");
    makeScratchFolder("app-table/Maya");
    writeBytes(apps + "Maya/Qev_Info.txt", "NAME \"Maya 2024\"\r\nEXTENSION .ma\r\n");
    const std::vector<QevAppInfo> table =
        loadAppTable(apps.substr(0, apps.size() - 1).c_str(), {"Maya", "Gone"});
    ASSERT_EQ(table.size(), 2u);
    EXPECT_STREQ(table[0].id.text(), "Maya");
    EXPECT_STREQ(table[0].name.text(), "Maya 2024");
    // A description that became unreadable leaves the defaults.
    EXPECT_STREQ(table[1].id.text(), "Gone");
    EXPECT_EQ(table[1].name.text(), nullptr);
    EXPECT_EQ(table[1].version, 1);

    // Ids match without regard to case but only as whole strings, so a prefix, a trailing newline
    // or a null text gives -1.
    EXPECT_EQ(findAppById(table, "maya"), 0);
    EXPECT_EQ(findAppById(table, "MAYA"), 0);
    EXPECT_EQ(findAppById(table, "May"), -1);
    EXPECT_EQ(findAppById(table, "Maya\n"), -1);
    EXPECT_EQ(findAppById(table, TextString()), -1);
}

// 0x2000041 has bits 0, 6 and 25 set. lowWord holds bits 0 to 15 (0x41) and highWord holds the
// bits from 16 up (0x2000041 >> 16 = 0x200). For a ".qev" extension, compared without regard to
// case, only lowWord is cleared.
TEST(IOPrefs, QevApplicationsGetTheirMeshBitsCleared) {
    QevAppInfo app;
    app.flags = 0x2000041;
    app.extension = ".qev";
    IOPrefs prefs = ioPrefsFor(&app);
    EXPECT_EQ(prefs.latchedFlags, 0x2000041u);
    EXPECT_FALSE(prefs.importMirrored); // bits 0 and 6 cancel
    EXPECT_FALSE(prefs.exportMirrored);
    EXPECT_EQ(prefs.lowWord, 0);
    EXPECT_EQ(prefs.highWord, 0x200);

    app.extension = ".ma";
    prefs = ioPrefsFor(&app);
    EXPECT_EQ(prefs.lowWord, 0x41);
    EXPECT_EQ(prefs.highWord, 0x200);

    app.extension = ".QEV";
    EXPECT_EQ(ioPrefsFor(&app).lowWord, 0);
}

// Mirroring is odd parity over the four import bits (flip X, Y, Z and switch YZ), and separately
// over the four export bits. One or three flips mirror; a flip plus a switch is two, so it does
// not. Setting every bit above the low byte mirrors nothing.
TEST(IOPrefs, MirroringIsTheParityOfTheAxisBits) {
    struct Case {
        uint32_t flags;
        bool importMirrored, exportMirrored;
    } cases[] = {
        {kImportFlipX, true, false},
        {kExportFlipX | kExportFlipY | kExportFlipZ, false, true},
        {kExportFlipX | kExportSwitchYZ, false, false},
        {kImportFlipY | kImportFlipZ | kImportSwitchYZ | kExportFlipY, true, true},
        {0xFFFFFF00u, false, false},
    };
    for (const Case& c : cases) {
        QevAppInfo app;
        app.flags = c.flags;
        const IOPrefs prefs = ioPrefsFor(&app);
        EXPECT_EQ(prefs.importMirrored, c.importMirrored) << std::hex << c.flags;
        EXPECT_EQ(prefs.exportMirrored, c.exportMirrored) << std::hex << c.flags;
    }
    // A null application gives all-zero prefs.
    const IOPrefs none = ioPrefsFor(nullptr);
    EXPECT_EQ(none.latchedFlags, 0u);
    EXPECT_FALSE(none.importMirrored || none.exportMirrored);
    EXPECT_EQ(none.lowWord | none.highWord, 0);
}

// lowWord goes to offset 0 and highWord to offset 8, each as four little-endian bytes, and bytes 4
// to 7 are left alone. Twelve bytes are needed, so an 11-byte buffer receives neither word, not
// even the first one.
TEST(IOPrefs, TwoWordsAreWrittenOnlyIntoABufferThatHoldsBoth) {
    IOPrefs prefs;
    prefs.lowWord = 0x1234;
    prefs.highWord = 0x3FF;
    GuardedBuffer buffer(12);
    ASSERT_TRUE(writeIOPrefs(prefs, buffer.data(), buffer.size()));
    EXPECT_EQ(int32At(buffer, 0), 0x1234);
    EXPECT_EQ(int32At(buffer, 8), 0x3FF);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(buffer.at(i), GuardedBuffer::kFillByte);
    EXPECT_TRUE(buffer.guardsIntact());

    GuardedBuffer small(11);
    EXPECT_FALSE(writeIOPrefs(prefs, small.data(), small.size()));
    EXPECT_TRUE(small.untouched());
    EXPECT_TRUE(small.guardsIntact());
    EXPECT_FALSE(writeIOPrefs(prefs, nullptr, 12));
}

} // namespace
