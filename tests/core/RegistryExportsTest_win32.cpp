// The application registry exports, called through LoadLibrary as Ardune
// calls them, over description files in the real shared tree.
#include "HubLibrary.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tests the registry exports of a loaded library by building description folders under a fixed
// shared root, calling each export by name and checking what it returns and what it writes into
// guarded buffers. Before each test the fixture wipes the application folders and the id file, so
// every test starts with no applications and no remembered id. InitializeQev runs first in each
// test because it builds the table that FindQevApp, the getters and the id file lookups read from.
// The guard bytes around each buffer show any write past its size.
const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kApps = kRoot + "\\QevApps\\";
const std::string kHub = kRoot + "\\Qevmark\\";
const std::string kAppIdFile = kHub + "Qev_Application.txt";
constexpr int kTextSize = 256; // what Ardune passes for a text

// Reads a little-endian 32-bit value: the loop starts at the highest byte, offset + 3, and shifts
// each lower byte in below it, so bytes 01 00 00 00 give 1.
int32_t int32At(const GuardedBuffer& buffer, int offset) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | buffer.at(offset + i);
    return static_cast<int32_t>(bits);
}

// Gives false both for a missing path and for a folder, which is how a Qev_Info.txt that is itself
// a folder is told apart.
bool isRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folders that count, in the order this system lists them.
std::vector<std::string> listedAppFolders(size_t limit) {
    // Every listed folder is visited, but a name is kept only while fewer than limit are held and
    // its folder has a regular description file, so the expected order is whatever listedFolders
    // returns.
    std::vector<std::string> names;
    for (const std::string& name : listedFolders(kRoot + "\\QevApps"))
        if (names.size() < limit && isRegularFile(kApps + name + "\\Qev_Info.txt"))
            names.push_back(name);
    return names;
}

class Registry : public ::testing::Test {
  protected:
    HubLibrary hub;

    // Deleting the apps tree and the id file here, and the apps tree again in TearDown, keeps one
    // test's applications from reaching the next.
    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        removeTree(kApps);
        makeFolders(kApps);
        makeFolders(kHub);
        DeleteFileA(kAppIdFile.c_str());
    }
    void TearDown() override { removeTree(kApps); }

    void describe(const std::string& id, const std::string& bytes) {
        makeFolders(kApps + id);
        writeBytes(kApps + id + "\\Qev_Info.txt", bytes);
    }
    float initialize(const char* folder = "C:\\Apps\\Ardune\\") {
        // Both out-buffers are filled with "keep" and checked afterwards, so InitializeQev must
        // leave them untouched; the count of applications comes back as the float return value.
        GuardedBuffer unused1(8, "keep"), unused2(8, "keep");
        const float count = hub.call("InitializeQev", folder, 5.0, &unused1, &unused2);
        EXPECT_EQ(unused1.text(), "keep");
        EXPECT_EQ(unused2.text(), "keep");
        return count;
    }
    float find(const char* id) { return hub.call("FindQevApp", id); }
    // The cast truncates the float, so a missing id stays -1.
    int index(const char* id) { return static_cast<int>(find(id)); }

    // A text export into an Ardune-sized buffer; "<untouched>" when it wrote nothing.
    std::string text(const char* name, double number, int size = kTextSize) {
        GuardedBuffer buffer(size);
        EXPECT_EQ(hub.call(name, nullptr, number, &buffer), 0.0f) << name;
        EXPECT_TRUE(buffer.guardsIntact()) << name;
        // "<untouched>" tells no write apart from a written empty string; a buffer of size 1 that
        // gets only the NUL reads as "".
        return buffer.untouched() ? "<untouched>" : buffer.text();
    }
};

// Forty described folders plus three decoys: the table stops at 32, taken in the system's listing
// order, so index 32 lies outside and writes nothing.
TEST_F(Registry, FortyFoldersGiveTheFirst32ThatHoldADescription) {
    for (int i = 0; i < 40; ++i) {
        const std::string id = "App" + std::to_string(i);
        describe(id, "NAME Application " + std::to_string(i) + "\r\n");
    }
    makeFolders(kApps + "NoDescription");
    makeFolders(kApps + "DescriptionIsAFolder\\Qev_Info.txt");
    writeBytes(kApps + "PlainFile", "NAME x\r\n");
    const std::vector<std::string> expected = listedAppFolders(32);
    ASSERT_EQ(expected.size(), 32u);

    EXPECT_EQ(initialize(), 32.0f);
    for (int i = 0; i < 32; ++i) {
        const std::string& id = expected[static_cast<size_t>(i)];
        EXPECT_EQ(text("GetQevAppId", i), id);
        // substr(3) drops "App", so "App7" expects "Application 7".
        EXPECT_EQ(text("GetQevAppName", i), "Application " + id.substr(3));
    }
    EXPECT_EQ(text("GetQevAppId", 32), "<untouched>");
}

TEST_F(Registry, OnlyFoldersWithARegularDescriptionCount) {
    describe("Maya", "NAME Maya\n");
    describe("Modo", "NAME Modo\n");
    makeFolders(kApps + "NoDescription");
    makeFolders(kApps + "DescriptionIsAFolder\\Qev_Info.txt");
    writeBytes(kApps + "PlainFile", "NAME x\r\n");
    describe("EmptyDescription", "");
    // Three is the two named descriptions plus the empty one; the folder without a description,
    // the folder-shaped description and the loose file are not counted.
    EXPECT_EQ(initialize(), 3.0f);
    EXPECT_GE(find("Maya"), 0.0f);
    EXPECT_GE(find("Modo"), 0.0f);
    // An empty description still counts, with default values.
    const int empty = index("EmptyDescription");
    ASSERT_GE(empty, 0);
    EXPECT_EQ(text("GetQevAppName", empty), "");
    EXPECT_EQ(find("NoDescription"), -1.0f);
    EXPECT_EQ(find("PlainFile"), -1.0f);

    // A later call rebuilds the table from scratch.
    removeTree(kApps + "Maya");
    // Removing one folder gives 2, and removing the whole tree gives 0, after which index 0 is
    // outside the table.
    EXPECT_EQ(initialize(), 2.0f);
    EXPECT_EQ(find("Maya"), -1.0f);
    removeTree(kApps);
    EXPECT_EQ(initialize(), 0.0f);
    EXPECT_EQ(text("GetQevAppId", 0), "<untouched>");
}

TEST_F(Registry, HubPathIsStoredQuotedAboveTheOtherSettings) {
    writeBytes(kHub + "Qev_Config.txt", "SMOOTH_ANGLE = 30\r\nPATH = C:\\old\\Ardune.exe\r\n");
    const std::vector<std::string> before = folderEntries(kHub);
    initialize("C:\\Apps\\Ardune\\");
    // The PATH line is rebuilt from the folder plus the executable name, quoted, ended with a bare
    // newline and moved to the top, while the remaining line keeps its own CR LF.
    EXPECT_EQ(readBytes(kHub + "Qev_Config.txt"),
              "PATH = \"C:\\Apps\\Ardune\\Ardune.exe\"\nSMOOTH_ANGLE = 30\r\n");
    // Comparing the folder listing with the one taken before shows no extra file is left beside
    // the config.
    EXPECT_EQ(folderEntries(kHub), before);
}

TEST_F(Registry, DescriptionsWithEveryKindOfLineEndReadAlike) {
    const std::string lines[] = {"NAME \"Maya 2024\"",   "EXTENSION .ma",
                                 "TAMPLATE template.ma", "IMPORT_FLIP_X",
                                 "EXPORT_FLIP_Z = No",   "NORMAL_MAP_FLIP_XY TRUE"};
    for (auto [id, end] :
         {std::pair{"CrLf", "\r\n"}, std::pair{"Lf", "\n"}, std::pair{"Cr", "\r"}}) {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + end;
        describe(id, bytes);
    }
    ASSERT_EQ(initialize(), 3.0f);
    for (const char* id : {"CrLf", "Lf", "Cr"}) {
        const int i = index(id);
        ASSERT_GE(i, 0) << id;
        EXPECT_EQ(text("GetQevAppName", i), "Maya 2024") << id;
        EXPECT_EQ(text("GetQevAppExt", i), ".ma") << id;
        EXPECT_EQ(text("GetQevAppTamplate", i), "template.ma") << id;
        GuardedBuffer prefs(16);
        EXPECT_EQ(hub.call("GetQevAppIOPrefs", nullptr, i, &prefs), 0.0f);
        // The low flag word is at offset 0 and the high one at offset 8: IMPORT_FLIP_X with no
        // value sets 0x1 low, "= No" sets nothing, and NORMAL_MAP_FLIP_XY TRUE sets 0x1 high.
        EXPECT_EQ(int32At(prefs, 0), 0x1) << id;
        EXPECT_EQ(int32At(prefs, 8), 0x1) << id;
    }
}

TEST_F(Registry, IOPrefsWriteTheLowAndHighHalvesOfTheFlags) {
    const std::string flags = "IMPORT_FLIP_X\nIMPORT_SWITCH_YZ\nEXPORT_MSWITCH_YZ yes\n";
    describe("QevApp", "EXTENSION .qev\n" + flags);
    describe("MaApp", "EXTENSION .ma\n" + flags);
    describe("FlipX", "EXTENSION .obj\nNORMAL_MAP_FLIP_X TRUE\n");
    describe("FlipXY", "EXTENSION .obj\nNORMAL_MAP_FLIP_XY TRUE\n");
    ASSERT_EQ(initialize(), 4.0f);
    struct Case {
        const char* id;
        int32_t low, high;
    } cases[] = {
        {"QevApp", 0, 0x200}, {"MaApp", 0x41, 0x200}, {"FlipX", 0x2000, 0}, {"FlipXY", 0, 0x1}};
    for (const Case& c : cases) {
        GuardedBuffer prefs(16);
        EXPECT_EQ(hub.call("GetQevAppIOPrefs", nullptr, index(c.id), &prefs), 0.0f);
        EXPECT_EQ(int32At(prefs, 0), c.low) << c.id;
        EXPECT_EQ(int32At(prefs, 8), c.high) << c.id;
        // Bytes 4 to 7 and 12 to 15 keep the fill byte, so each word is written as four bytes; the
        // last word ends at byte 12, which is why 12 bytes are enough below and 11 receive
        // nothing.
        for (int i : {4, 5, 6, 7, 12, 13, 14, 15})
            EXPECT_EQ(prefs.at(i), GuardedBuffer::kFillByte) << c.id << " byte " << i;
        EXPECT_TRUE(prefs.guardsIntact());
    }
    // An index outside the table writes zeros; a buffer too small for both
    // words, or none, receives nothing.
    for (double refused : {-1.0, 4.0, 1e10, static_cast<double>(NAN)}) {
        GuardedBuffer prefs(12);
        EXPECT_EQ(hub.call("GetQevAppIOPrefs", nullptr, refused, &prefs), 0.0f);
        EXPECT_EQ(int32At(prefs, 0), 0) << refused;
        EXPECT_EQ(int32At(prefs, 8), 0) << refused;
        EXPECT_TRUE(prefs.guardsIntact());
    }
    GuardedBuffer small(11);
    EXPECT_EQ(hub.call("GetQevAppIOPrefs", nullptr, index("MaApp"), &small), 0.0f);
    EXPECT_TRUE(small.untouched());
    EXPECT_TRUE(small.guardsIntact());
    // A null buffer is accepted and still returns 0.
    EXPECT_EQ(hub.call("GetQevAppIOPrefs", nullptr, index("MaApp"), nullptr), 0.0f);
}

TEST_F(Registry, TextGettersFollowTheIndexRules) {
    describe("First", "NAME First application\nEXTENSION .obj\nTAMPLATE t.obj\n");
    describe("Second", "NAME Second application\nEXTENSION .ma\n");
    ASSERT_EQ(initialize(), 2.0f);
    const std::string ids[2] = {text("GetQevAppId", 0), text("GetQevAppId", 1)};
    const std::string names[2] = {ids[0] + " application", ids[1] + " application"};
    // Fractional indexes truncate toward zero: 1.7 gives 1, while -0.5 and 0.999 give 0;
    // -2147483649.0 lies just below the smallest 32-bit int.
    EXPECT_EQ(text("GetQevAppName", 1.7), names[1]);
    EXPECT_EQ(text("GetQevAppName", -0.5), names[0]);
    EXPECT_EQ(text("GetQevAppName", 0.999), names[0]);
    for (const char* getter : {"GetQevAppId", "GetQevAppName", "GetQevAppTamplate", "GetQevAppExt"})
        for (double refused : {-1.0, 2.0, -2147483649.0, 1e300, static_cast<double>(NAN)})
            EXPECT_EQ(text(getter, refused), "<untouched>") << getter << " " << refused;
    // Cut to the buffer: at most size - 1 bytes and the NUL.
    EXPECT_EQ(text("GetQevAppName", 0, 8), names[0].substr(0, 7));
    EXPECT_EQ(text("GetQevAppName", 0, 1), "");
    EXPECT_EQ(text("GetQevAppName", 0, 0), "<untouched>");
    EXPECT_EQ(hub.call("GetQevAppName", nullptr, 0, nullptr), 0.0f);
    // A field the description does not set gives "".
    const int second = index("Second");
    EXPECT_EQ(text("GetQevAppTamplate", second), "");
    // With two entries, 1 - second is the other index.
    EXPECT_EQ(text("GetQevAppTamplate", 1 - second), "t.obj");
}

TEST_F(Registry, ApplicationsAreFoundByIdAndRememberedInTheIdFile) {
    describe("Maya", "NAME Maya\n");
    describe("Photoshop", "NAME Photoshop\n");
    ASSERT_EQ(initialize(), 2.0f);
    const int maya = index("Maya");
    ASSERT_GE(maya, 0);
    // Lookup ignores case but needs the whole id, so a prefix, a trailing space, an empty id, an
    // unknown id or a null id all give -1.
    EXPECT_EQ(find("maya"), static_cast<float>(maya));
    EXPECT_EQ(find("MAYA"), static_cast<float>(maya));
    for (const char* missing : {"May", "Maya ", "", "Max"})
        EXPECT_EQ(find(missing), -1.0f) << missing;
    EXPECT_EQ(hub.call("FindQevApp", nullptr), -1.0f);

    EXPECT_EQ(hub.call("GetQevAppIndex"), -1.0f); // no file yet
    EXPECT_EQ(hub.call("SetQevAppIndex", nullptr, maya), 0.0f);
    // The id file holds the bare id with no line end; reading it back matches ignoring case, but a
    // line end, a leading space or an empty file gives -1.
    EXPECT_EQ(readBytes(kAppIdFile), "Maya");
    EXPECT_EQ(hub.call("GetQevAppIndex"), static_cast<float>(maya));

    for (const char* content : {"maya", "MAYA"}) {
        writeBytes(kAppIdFile, content);
        EXPECT_EQ(hub.call("GetQevAppIndex"), static_cast<float>(maya)) << content;
    }
    for (const char* content : {"Maya\n", "Maya\r\n", " Maya", ""}) {
        writeBytes(kAppIdFile, content);
        EXPECT_EQ(hub.call("GetQevAppIndex"), -1.0f) << content;
    }

    for (double refused : {-1.0, 2.0, static_cast<double>(NAN)}) {
        writeBytes(kAppIdFile, "Photoshop");
        // An index outside the table, or NaN, empties the id file instead of keeping the old id,
        // so GetQevAppIndex then gives -1.
        EXPECT_EQ(hub.call("SetQevAppIndex", nullptr, refused), 0.0f);
        EXPECT_EQ(readBytes(kAppIdFile), "") << refused;
        EXPECT_EQ(hub.call("GetQevAppIndex"), -1.0f);
    }
}

} // namespace
