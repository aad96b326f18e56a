// The settings exports through LoadLibrary as Ardune calls them: typed
// preferences in any settings file, the applications' paths in the real
// tree, the running test with a stand-in, and the cache clean-up.
#include "HubLibrary.h"
#include "StandInProcess.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kApps = kRoot + "\\QevApps\\";
const std::string kProjects = kRoot + "\\QevProjects\\";
const std::string kDefault = kProjects + "Default\\";
constexpr int kTextSize = 256; // what Ardune passes for a text

// A number as Ardune hands it over: four bytes in a buffer of that size.
GuardedBuffer intBuffer(int32_t value) {
    GuardedBuffer buffer(4);
    buffer.putInt32(0, value);
    return buffer;
}

GuardedBuffer floatBuffer(float value) {
    GuardedBuffer buffer(4);
    buffer.putFloat(0, value);
    return buffer;
}

class SettingsExports : public ::testing::Test {
  protected:
    HubLibrary hub;
    // The path points into a per-fixture scratch folder; each test creates the file itself with
    // writeBytes, or lets the first write export create it.
    std::string file = makeScratchFolder("settings_exports") + "Prefs.txt";

    void SetUp() override { ASSERT_TRUE(hub.loaded()); }

    // Mirrors the calling pattern the exports expect: the file path as the text argument, 0.0 as
    // the unused number, the key in buffer1 and the value in buffer2. The tests below expect a
    // write to return 1 when the key was already in the file, and 0 for a newly added key or a
    // refused write.
    float write(const char* name, const char* key, GuardedBuffer* value) {
        GuardedBuffer keyBuffer(kTextSize, key);
        return hub.call(name, file.c_str(), 0.0, &keyBuffer, value);
    }
    float read(const char* name, const char* key, GuardedBuffer* value) {
        GuardedBuffer keyBuffer(kTextSize, key);
        const float result = hub.call(name, file.c_str(), 0.0, &keyBuffer, value);
        // Every read through this helper also checks two things: that the export left the key
        // buffer's text as it was, and that nothing was written outside buffer2's size.
        EXPECT_EQ(keyBuffer.text(), key) << "the key is Ardune's";
        if (value)
            EXPECT_TRUE(value->guardsIntact()) << name << " " << key;
        return result;
    }
};

// The file starts with lines the exports must keep byte for byte: CRLF endings, a line without
// '=', and a last line without a newline.
TEST_F(SettingsExports, TypedValuesRoundTripWithExactBytes) {
    const std::string others = "SMOOTH_ANGLE = 30\r\nnote without equals\r\nTAIL=1";
    writeBytes(file, others);

    GuardedBuffer no = intBuffer(0), seven = intBuffer(7), minus3 = intBuffer(-3),
                  half = floatBuffer(0.5f), text(kTextSize, "C:\\My Files\\a b.txt");
    // The key is upper-cased, and the new line goes in front of the others with a bare "\n". The
    // result is 0 because FLAG was not in the file yet.
    EXPECT_EQ(write("WriteConfigPrefAsBool", "Flag", &no), 0.0f);
    EXPECT_EQ(readBytes(file), "FLAG = FALSE\n" + others);
    // Any nonzero number counts as TRUE (here 7). Since FLAG now exists, the line is replaced in
    // place rather than duplicated, and the result is 1.
    EXPECT_EQ(write("WriteConfigPrefAsBool", "FLAG", &seven), 1.0f);
    EXPECT_EQ(readBytes(file), "FLAG = TRUE\n" + others);
    EXPECT_EQ(write("WriteConfigPrefAsInt", "Level", &minus3), 0.0f);
    // Floats are written with six decimals; 0.5 becomes "0.500000", as the expected bytes below
    // show.
    EXPECT_EQ(write("WriteConfigPrefAsFloat", "Scale", &half), 0.0f);
    EXPECT_EQ(write("WriteConfigPrefAsString", "Name", &text), 0.0f);
    // Writing an identical value again still returns 1, because the result reports that the key
    // was found, not that the file changed.
    EXPECT_EQ(write("WriteConfigPrefAsString", "Name", &text), 1.0f);
    // Each new key was put in front of the earlier ones, so the newest key comes first: NAME,
    // SCALE, LEVEL, then FLAG.
    EXPECT_EQ(readBytes(file), "NAME = C:\\My Files\\a b.txt\nSCALE = 0.500000\nLEVEL = -3\n"
                               "FLAG = TRUE\n" +
                                   others);

    GuardedBuffer flag(4), level(4), scale(4), name(kTextSize);
    // Keys are matched regardless of case, so "flag" finds FLAG. A bool is returned as a four-byte
    // int, 1 or 0.
    EXPECT_EQ(read("ReadConfigPrefAsBool", "flag", &flag), 1.0f);
    EXPECT_EQ(flag.int32At(0), 1);
    EXPECT_EQ(read("ReadConfigPrefAsInt", "level", &level), 1.0f);
    EXPECT_EQ(level.int32At(0), -3);
    EXPECT_EQ(read("ReadConfigPrefAsFloat", "scale", &scale), 1.0f);
    EXPECT_EQ(scale.floatAt(0), 0.5f);
    EXPECT_EQ(read("ReadConfigPrefAsString", "name", &name), 1.0f);
    EXPECT_EQ(name.text(), "C:\\My Files\\a b.txt");
    // Switching back to FALSE and reading 0 shows that the read converts the stored word itself,
    // rather than only reporting that the key exists.
    EXPECT_EQ(write("WriteConfigPrefAsBool", "FLAG", &no), 1.0f);
    EXPECT_EQ(read("ReadConfigPrefAsBool", "flag", &flag), 1.0f);
    EXPECT_EQ(flag.int32At(0), 0);
}

// For Int, text is truncated toward zero (12.7 gives 12, -3.9 gives -3) and exponents are accepted
// (1e3 gives 1000). For Bool, only false-like words in any case ("fAlSe", "#F", "No") and "0" give
// 0; anything else, even "2" or "0.0", gives 1.
TEST_F(SettingsExports, ReadValuesConvertAsTheirType) {
    writeBytes(file, "A = 12.7\nB = -3.9\nC = 1e3\nD = fAlSe\nE = #F\nF = yes\nG = 2\n"
                     "H = 0.0\nI = No\nJ = 0\n");
    struct Case {
        const char* name;
        const char* key;
        int32_t expected;
    } cases[] = {
        {"ReadConfigPrefAsInt", "A", 12},   {"ReadConfigPrefAsInt", "B", -3},
        {"ReadConfigPrefAsInt", "C", 1000}, {"ReadConfigPrefAsBool", "D", 0},
        {"ReadConfigPrefAsBool", "E", 0},   {"ReadConfigPrefAsBool", "F", 1},
        {"ReadConfigPrefAsBool", "G", 1},   {"ReadConfigPrefAsBool", "H", 1},
        {"ReadConfigPrefAsBool", "I", 0},   {"ReadConfigPrefAsBool", "J", 0},
    };
    for (const Case& c : cases) {
        // A fresh buffer for each case keeps a value stored by one case from masking another case
        // that stored nothing.
        GuardedBuffer value(4);
        EXPECT_EQ(read(c.name, c.key, &value), 1.0f) << c.key;
        EXPECT_EQ(value.int32At(0), c.expected) << c.key;
    }
}

TEST_F(SettingsExports, Buffer2IsTouchedOnlyByAValueThatFits) {
    writeBytes(file, "EMPTY =\nQUOTES = \"\"\nWORD = abc\nNUMBER = 5\nLONG = abcdefghij\n");
    const char* reads[] = {"ReadConfigPrefAsString", "ReadConfigPrefAsBool", "ReadConfigPrefAsInt",
                           "ReadConfigPrefAsFloat"};
    for (const char* name : reads) {
        // Each pair is a key and its expected result: MISSING is not found, while EMPTY and QUOTES
        // are found even though they carry no value to store.
        for (auto [key, result] :
             {std::pair{"MISSING", 0.0f}, std::pair{"EMPTY", 1.0f}, std::pair{"QUOTES", 1.0f}}) {
            GuardedBuffer value(kTextSize);
            EXPECT_EQ(read(name, key, &value), result) << name << " " << key;
            EXPECT_TRUE(value.untouched()) << name << " " << key;
        }
        // A null buffer2 is accepted, and the result still reports whether the key is present.
        EXPECT_EQ(read(name, "NUMBER", nullptr), 1.0f) << name;
    }
    // A value that holds no number: found, nothing stored.
    for (const char* name : {"ReadConfigPrefAsInt", "ReadConfigPrefAsFloat"}) {
        GuardedBuffer value(4);
        EXPECT_EQ(read(name, "WORD", &value), 1.0f);
        EXPECT_TRUE(value.untouched()) << name;
    }
    // A number needs four bytes; a text is cut to its buffer.
    for (const char* name :
         {"ReadConfigPrefAsBool", "ReadConfigPrefAsInt", "ReadConfigPrefAsFloat"}) {
        // Three bytes is one short of an int32 or float, so nothing at all is stored, not even
        // part of the value, while the result still reports the key as found.
        GuardedBuffer small(3);
        EXPECT_EQ(read(name, "NUMBER", &small), 1.0f);
        EXPECT_TRUE(small.untouched()) << name;
    }
    GuardedBuffer eight(8);
    // An eight-byte buffer takes seven characters plus the terminating NUL, so "abcdefghij" comes
    // back as "abcdefg".
    EXPECT_EQ(read("ReadConfigPrefAsString", "LONG", &eight), 1.0f);
    EXPECT_EQ(eight.text(), "abcdefg");

    // A missing file is a missing key.
    file += ".missing";
    GuardedBuffer value(kTextSize);
    EXPECT_EQ(read("ReadConfigPrefAsString", "WORD", &value), 0.0f);
    EXPECT_TRUE(value.untouched());
}

// This test bypasses the helpers because they always build a kTextSize key buffer. Here the key
// "KEY" fills a three-byte buffer exactly, and both the read and the write must stop at that size;
// the write finds the existing line and replaces it, returning 1.
TEST_F(SettingsExports, AKeyIsReadOnlyUpToItsBuffersSize) {
    writeBytes(file, "KEY = found\n");
    GuardedBuffer key(3);
    memcpy(key.data(), "KEY", 3); // no NUL inside its size
    GuardedBuffer value(kTextSize);
    EXPECT_EQ(hub.call("ReadConfigPrefAsString", file.c_str(), 0.0, &key, &value), 1.0f);
    EXPECT_EQ(value.text(), "found");
    GuardedBuffer two = intBuffer(2);
    EXPECT_EQ(hub.call("WriteConfigPrefAsInt", file.c_str(), 0.0, &key, &two), 1.0f);
    EXPECT_EQ(readBytes(file), "KEY = 2\n");
    EXPECT_TRUE(key.guardsIntact());
}

// Each of these calls must return 0 and leave the file byte for byte as it was: empty, blank or
// '='-holding keys, values holding CR or LF (even a trailing CRLF), number buffers that are too
// small or null, and a null file path.
TEST_F(SettingsExports, RefusedWritesLeaveTheFileByteForByte) {
    const std::string before = "A = 1\r\nK = 2\r\n";
    writeBytes(file, before);
    GuardedBuffer value(kTextSize, "x");
    for (const char* key : {"", " \t ", "A=B", "="})
        EXPECT_EQ(write("WriteConfigPrefAsString", key, &value), 0.0f) << key;
    for (const char* text : {"x\ry", "x\ny", "x\r\n"}) {
        GuardedBuffer broken(kTextSize, text);
        EXPECT_EQ(write("WriteConfigPrefAsString", "A", &broken), 0.0f);
    }
    GuardedBuffer small(3);
    for (const char* name :
         {"WriteConfigPrefAsBool", "WriteConfigPrefAsInt", "WriteConfigPrefAsFloat"}) {
        EXPECT_EQ(write(name, "A", &small), 0.0f) << name;
        EXPECT_EQ(write(name, "A", nullptr), 0.0f) << name;
    }
    GuardedBuffer keyBuffer(kTextSize, "A");
    EXPECT_EQ(hub.call("WriteConfigPrefAsString", nullptr, 0.0, &keyBuffer, &value), 0.0f);
    EXPECT_EQ(readBytes(file), before);
}

// The writes alternate between "  K " and "K". Because blanks around the key are trimmed before
// matching, every write after the first finds the same single line. The last pass, i = 99, leaves
// K = 99.
TEST_F(SettingsExports, BlanksAroundAKeyAddressOneLine) {
    writeBytes(file, "OTHER = 1\r\n");
    for (int i = 0; i < 100; ++i) {
        GuardedBuffer value = intBuffer(i);
        write("WriteConfigPrefAsInt", i % 2 ? "  K " : "K", &value);
    }
    EXPECT_EQ(readBytes(file), "K = 99\nOTHER = 1\r\n");
    GuardedBuffer value(4);
    // A tab, a trailing blank and lower case around the key still address the same K line.
    EXPECT_EQ(read("ReadConfigPrefAsInt", "\tk ", &value), 1.0f);
    EXPECT_EQ(value.int32At(0), 99);
}

TEST_F(SettingsExports, OneBufferForKeyAndValue) {
    writeBytes(file, "NAME = Sphere\n");
    GuardedBuffer both(kTextSize, "NAME");
    // Key and value share one buffer. The key has to be taken from the buffer before "Sphere" is
    // stored there; storing first would overwrite "NAME" and the lookup would search for the wrong
    // key.
    EXPECT_EQ(hub.call("ReadConfigPrefAsString", file.c_str(), 0.0, &both, &both), 1.0f);
    EXPECT_EQ(both.text(), "Sphere");
}

TEST_F(SettingsExports, AFileThatCannotBeReadIsNotReplaced) {
    const std::string before = "A = 1\r\nB = 2\r\n";
    writeBytes(file, before);
    // Another writer holds the file: the write is refused and the file stays
    // whole (the native settings tests deny reading alone).
    HANDLE holder = CreateFileA(file.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    GuardedBuffer value(kTextSize, "x");
    EXPECT_EQ(write("WriteConfigPrefAsString", "C", &value), 0.0f);
    CloseHandle(holder);
    EXPECT_EQ(readBytes(file), before);
}

// The tree's application table: two applications, one with a quoted path.
class AppPathExports : public ::testing::Test {
  protected:
    HubLibrary hub;
    // These are the ids in the library's table order, as reported by GetQevAppId. config() goes
    // through them instead of assuming the table follows the order the folders were created in.
    std::vector<std::string> ids;

    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        // Clearing the tree first ensures the table holds exactly the two applications made below.
        removeTree(kApps);
        for (const char* id : {"First", "Second"}) {
            makeFolders(kApps + id);
            writeBytes(kApps + id + "\\Qev_Info.txt", std::string("NAME ") + id + "\r\n");
        }
        // The export returns the number of applications it found, here 2; the text argument is the
        // program folder a caller passes in.
        ASSERT_EQ(hub.call("InitializeQev", "C:\\Apps\\Ardune\\"), 2.0f);
        for (int i = 0; i < 2; ++i) {
            GuardedBuffer id(kTextSize);
            // The table index goes in the number argument, and the id comes back in buffer1.
            hub.call("GetQevAppId", nullptr, i, &id);
            ids.push_back(id.text());
        }
    }
    void TearDown() override { removeTree(kApps); }

    // The index must be 0 or 1, since SetUp filled ids with exactly two entries.
    std::string config(int index) {
        return kApps + ids[static_cast<size_t>(index)] + "\\Qev_Config.txt";
    }
};

TEST_F(AppPathExports, IndicesOutsideTheTableTouchNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Negative numbers, numbers at or past the table size, NaN and huge magnitudes are all
    // refused, and no config file may be created by any of them.
    for (double refused : {-1.0, 2.0, nan, 1e300, -1e300}) {
        EXPECT_EQ(hub.call("WriteQevAppPath", "C:\\x.exe", refused), 0.0f) << refused;
        GuardedBuffer path(kTextSize);
        EXPECT_EQ(hub.call("ReadQevAppPath", nullptr, refused, &path), 0.0f) << refused;
        EXPECT_TRUE(path.untouched());
    }
    EXPECT_FALSE(pathExists(config(0)));
    EXPECT_FALSE(pathExists(config(1)));

    // 1.7 is application 1, -0.5 application 0.
    EXPECT_EQ(hub.call("WriteQevAppPath", "C:\\Program Files\\Two\\two.exe", 1.7), 0.0f);
    EXPECT_EQ(hub.call("WriteQevAppPath", "C:\\One\\one.exe", -0.5), 0.0f);
    // The 0 results above are the new-key result, as with the preference writes: the files now
    // hold a PATH line with the path in double quotes.
    EXPECT_EQ(readBytes(config(1)), "PATH = \"C:\\Program Files\\Two\\two.exe\"\n");
    EXPECT_EQ(readBytes(config(0)), "PATH = \"C:\\One\\one.exe\"\n");
    GuardedBuffer path(kTextSize);
    EXPECT_EQ(hub.call("ReadQevAppPath", nullptr, 1.7, &path), 1.0f);
    EXPECT_EQ(path.text(), "C:\\Program Files\\Two\\two.exe");
    EXPECT_TRUE(path.guardsIntact());
}

TEST_F(AppPathExports, ReadGivesThePathWithoutQuotesAndAnEmptyOneLeavesTheBuffer) {
    writeBytes(config(0), "SMOOTH_ANGLE = 30\r\npath = \"C:\\a b\\c.exe\"\r\n");
    GuardedBuffer path(kTextSize), small(8), none(kTextSize);
    EXPECT_EQ(hub.call("ReadQevAppPath", nullptr, 0.0, &path), 1.0f);
    EXPECT_EQ(path.text(), "C:\\a b\\c.exe");
    EXPECT_EQ(hub.call("ReadQevAppPath", nullptr, 0.0, &small), 1.0f);
    // Seven characters plus the NUL give "C:\a b\", which shows that the quotes are removed before
    // the text is cut to the buffer.
    EXPECT_EQ(small.text(), "C:\\a b\\");
    EXPECT_TRUE(small.guardsIntact());
    EXPECT_EQ(hub.call("ReadQevAppPath", nullptr, 0.0, nullptr), 1.0f);
    writeBytes(config(1), "PATH = \"\"\n");
    EXPECT_EQ(hub.call("ReadQevAppPath", nullptr, 1.0, &none), 1.0f);
    // A PATH of "" counts as found but stores nothing, just like an empty preference value.
    EXPECT_TRUE(none.untouched());
}

TEST(RunningExport, FindsAStandInHoweverItsPathIsWrittenAndNotAfterItEnds) {
    HubLibrary hub;
    ASSERT_TRUE(hub.loaded());
    const std::string folder = "C:\\Program Files\\Qev Running Test\\";
    const std::string program = folder + "stand in app.exe";
    removeTree(folder);
    ASSERT_TRUE(installProgram("StandInApp.exe", program));
    StandInProcess standIn;
    ASSERT_TRUE(standIn.start(program));
    // The match ignores letter case and treats '/' the same as '\'.
    for (const char* path : {"C:\\Program Files\\Qev Running Test\\stand in app.exe",
                             "c:/program files/QEV RUNNING TEST/Stand In App.EXE"})
        EXPECT_EQ(hub.call("QevAppIsRunning", path), 1.0f) << path;
    // An empty path, a bare drive, a null pointer, and a different program in the same folder are
    // all reported as not running.
    for (const char* path : {"", "C:", static_cast<const char*>(nullptr),
                             "C:\\Program Files\\Qev Running Test\\other.exe"})
        EXPECT_EQ(hub.call("QevAppIsRunning", path), 0.0f) << (path ? path : "null");
    standIn.stop();
    // The ended process may stay listed for a moment; the wait is bounded.
    float running = 1.0f;
    for (int i = 0; i < 50 && running != 0.0f; ++i) {
        running = hub.call("QevAppIsRunning", program.c_str());
        if (running != 0.0f)
            Sleep(100);
    }
    EXPECT_EQ(running, 0.0f);
    removeTree(folder);
}

TEST(CleanCachesExport, EmptiesTheDefaultProjectAndKeepsItsNeighbours) {
    HubLibrary hub;
    ASSERT_TRUE(hub.loaded());
    removeTree(kProjects);
    makeFolders(kDefault + "Nested\\Deeper");
    // Files sit at several depths inside Default. A sibling folder and a file named "Default.txt"
    // sit next to it and must survive the clean-up.
    writeBytes(kDefault + "Sculpt.qev", "q");
    writeBytes(kDefault + "Log.txt", "l");
    writeBytes(kDefault + "Nested\\a.obj", "a");
    writeBytes(kDefault + "Nested\\Deeper\\b.mtl", "b");
    makeFolders(kProjects + "Other");
    writeBytes(kProjects + "Other\\keep.qev", "k");
    writeBytes(kProjects + "Default.txt", "d");

    GuardedBuffer unused(8, "keep");
    // Both buffers are the same one and are left unchanged, as the next check shows; the export
    // returns 0.
    EXPECT_EQ(hub.call("QevCleanCaches", nullptr, 0.0, &unused, &unused), 0.0f);
    EXPECT_EQ(unused.text(), "keep");
    EXPECT_TRUE(pathExists(kDefault));
    WIN32_FIND_DATAA entry;
    // This counts every entry in Default other than "." and ".."; after the clean-up there must be
    // none.
    HANDLE search = FindFirstFileA((kDefault + "*").c_str(), &entry);
    int left = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do
            left += strcmp(entry.cFileName, ".") && strcmp(entry.cFileName, "..") ? 1 : 0;
        while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(readBytes(kProjects + "Other\\keep.qev"), "k");
    EXPECT_EQ(readBytes(kProjects + "Default.txt"), "d");

    // A missing default project folder is not made.
    removeTree(kDefault);
    EXPECT_EQ(hub.call("QevCleanCaches"), 0.0f);
    EXPECT_FALSE(pathExists(kDefault));
    removeTree(kProjects);
}

} // namespace
