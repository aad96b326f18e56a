// Application commands and the install protocol's rules, in every build:
// which command a key names, how it is split and where its program lies,
// and the install log, wait and list over real files with an injected sleep.
#include "AppCommands.h"
#include "GuardedBuffer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

QevAppInfo testApp() {
    QevAppInfo app;
    app.id = "Maya";
    app.locateCommand = "QevLocateApp.exe\"Maya\" \"maya.exe\"";
    app.initCommand = "QevInitMaya.exe";
    app.editCommand = "QevmarkToMaya.exe";
    return app;
}

// Turns a null text into "<null>", so the tables below can expect absence as an ordinary string.
std::string orNull(const TextString& text) {
    return text.text() ? text.text() : "<null>";
}

TEST(AppCommandKey, WholeKeyInAnyCaseSelectsTheCommand) {
    const QevAppInfo app = testApp();
    struct Case {
        const char* key;
        const TextString* command;
    } cases[] = {
        {"LOCATE_COMMAND", &app.locateCommand},
        {"init_command", &app.initCommand},
        {"Edit_Command", &app.editCommand},
        {"EDIT_COMMAND", &app.editCommand},
        {"EDIT", nullptr},
        {"EDIT_COMMAND ", nullptr},
        {" EDIT_COMMAND", nullptr},
        {"EDIT_COMMANDS", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    // The expectation compares addresses: the key must return the member of this app itself, or
    // null. Matching is case-insensitive over the whole key, with no trimming and no prefixes; an
    // empty or null key finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(commandForKey(app, c.key), c.command) << (c.key ? c.key : "<null>");
}

TEST(AppCommandSplit, ProgramEndsAtTheFirstQuote) {
    struct Case {
        const char* command;
        const char* program;
        const char* parameters;
    } cases[] = {
        {"QevInitMaya.exe", "QevInitMaya.exe", "<null>"},
        {"QevmarkToMaya.exe\"C:\\a b\\s.ads\" -x", "QevmarkToMaya.exe", "\"C:\\a b\\s.ads\" -x"},
        // The blank stays: the program then no longer ends in ".exe".
        {"QevmarkToMaya.exe \"x\"", "QevmarkToMaya.exe ", "\"x\""},
        {"a.exe\"\"b\"", "a.exe", "\"\"b\""},
        {"\"quoted.exe\"", "<null>", "\"quoted.exe\""},
        {"run.bat\"", "run.bat", "\""},
    };
    for (const Case& c : cases) {
        // The program runs up to the first quote, and the parameters start at that quote and
        // include it. Without a quote the parameters are null; with a leading quote the program is
        // null.
        const CommandParts parts = splitCommand(c.command);
        EXPECT_EQ(orNull(parts.program), c.program) << c.command;
        EXPECT_EQ(orNull(parts.parameters), c.parameters) << c.command;
    }
}

TEST(AppCommandPlan, ProgramIsTakenFromTheApplicationsFolderOnly) {
    QevAppInfo app = testApp();
    // programPath is built as the fixed applications folder, then the app's id, then the program
    // from splitCommand; the parameters come from the same split.
    const CommandStart edit = planCommand(app, "EDIT_COMMAND");
    EXPECT_TRUE(edit.exists);
    EXPECT_TRUE(edit.startable);
    EXPECT_STREQ(edit.programPath.text(),
                 "C:\\Users\\Public\\Marovek\\QevApps\\Maya\\QevmarkToMaya.exe");
    EXPECT_EQ(edit.parameters.text(), nullptr);

    const CommandStart locate = planCommand(app, "locate_command");
    EXPECT_STREQ(locate.programPath.text(),
                 "C:\\Users\\Public\\Marovek\\QevApps\\Maya\\QevLocateApp.exe");
    EXPECT_STREQ(locate.parameters.text(), "\"Maya\" \"maya.exe\"");

    // Every one of these names escapes the app's folder or names something else, through a parent
    // reference, a separator of either kind, a drive, a share, a drive-relative path or a stream.
    // A command that reaches outside still exists but is not startable.
    for (const char* outside : {"..\\Photoshop\\QevInitPhotoshop.exe", "../x.exe", "sub\\x.exe",
                                "sub/x.exe", "C:\\Windows\\x.exe", "\\\\server\\share\\x.exe",
                                "C:x.exe", "..", "x.exe:stream", "..\"param\""}) {
        app.editCommand = outside;
        const CommandStart start = planCommand(app, "EDIT_COMMAND");
        EXPECT_TRUE(start.exists) << outside;
        EXPECT_FALSE(start.startable) << outside;
    }
    // Blanks, a leading dot, and ".." that appears only in the parameters all stay inside the
    // folder.
    for (const char* inside : {"Qev Init Maya.exe", "x.exe\"..\\a b\\c\"", ".hidden.exe"}) {
        app.editCommand = inside;
        EXPECT_TRUE(planCommand(app, "EDIT_COMMAND").startable) << inside;
    }

    // An empty command and a null command count as absent, as does an unknown key.
    app.editCommand = "";
    EXPECT_FALSE(planCommand(app, "EDIT_COMMAND").exists);
    app.editCommand = TextString();
    EXPECT_FALSE(planCommand(app, "EDIT_COMMAND").exists);
    EXPECT_FALSE(planCommand(app, "EDIT").exists);
}

TEST(AppCommandTable, NumberPicksAnApplicationByTruncation) {
    const std::vector<QevAppInfo> table(3);
    // Truncation toward zero: 2.9 gives 2 and -0.5 gives 0. -1.0 and 3.0 fall outside the table of
    // three, and NaN and huge values are refused.
    EXPECT_EQ(appForNumber(table, 2.9), &table[2]);
    EXPECT_EQ(appForNumber(table, -0.5), &table[0]);
    for (double refused : {-1.0, 3.0, 1e12, -1e12, static_cast<double>(NAN)})
        EXPECT_EQ(appForNumber(table, refused), nullptr) << refused;
    EXPECT_EQ(appForNumber({}, 0.0), nullptr);
}

class InstallFilesTest : public ::testing::Test {
  protected:
    std::string folder;
    InstallFiles files;

    void SetUp() override {
        folder = makeScratchFolder("install-protocol");
        // Both paths lie in the scratch folder created for each test, so the files start out
        // missing.
        files.log = (folder + "Qev_InstallLog.txt").c_str();
        files.list = (folder + "Qev_InstallList.txt").c_str();
    }
    std::string log() const { return files.log.text(); }
    std::string list() const { return files.list.text(); }
};

TEST_F(InstallFilesTest, LogMessageIsCutToTheBuffer) {
    writeBytes(log(), "ab\r\nc");
    struct Case {
        int size;
        std::string expected; // the usable bytes written, NUL included
    } cases[] = {
        {100, std::string("ab\r\nc", 6)}, {6, std::string("ab\r\nc", 6)},
        {5, std::string("ab\r\n", 5)},    {3, std::string("ab", 3)},
        {1, std::string("", 1)},
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer(c.size);
        EXPECT_EQ(readInstallLog(files.log, buffer.data(), c.size), InstallLogState::Message);
        EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected) << c.size;
        for (int i = static_cast<int>(c.expected.size()); i < c.size; ++i)
            EXPECT_EQ(buffer.at(i), GuardedBuffer::kFillByte) << c.size << " byte " << i;
        EXPECT_TRUE(buffer.guardsIntact()) << c.size;
    }
    GuardedBuffer none(8);
    // A zero size or a null buffer still reports Message, and writes nothing.
    EXPECT_EQ(readInstallLog(files.log, none.data(), 0), InstallLogState::Message);
    EXPECT_EQ(readInstallLog(files.log, nullptr, 100), InstallLogState::Message);
    EXPECT_TRUE(none.untouched());
}

TEST_F(InstallFilesTest, EmptyLogMeansInstalledAndMissingMeansNotYet) {
    GuardedBuffer buffer(16);
    // No file means Missing and a zero-byte file means Empty; in both cases nothing is written to
    // the buffer.
    EXPECT_EQ(readInstallLog(files.log, buffer.data(), 16), InstallLogState::Missing);
    writeBytes(log(), "");
    EXPECT_EQ(readInstallLog(files.log, buffer.data(), 16), InstallLogState::Empty);
    EXPECT_TRUE(buffer.untouched());
    // A message with a NUL inside is still the installer's message.
    writeBytes(log(), std::string("\0x", 2));
    EXPECT_EQ(readInstallLog(files.log, buffer.data(), 16), InstallLogState::Message);
}

TEST_F(InstallFilesTest, KeysAreAppendedOnePerLine) {
    EXPECT_TRUE(appendInstallKey(files.list, "Maya2011"));
    writeBytes(list(), readBytes(list()) + "  other\t\r\n");
    EXPECT_TRUE(appendInstallKey(files.list, "maya 2012 x64"));
    EXPECT_TRUE(appendInstallKey(files.list, TextString()));
    // Each key is written followed by "\n". The bytes added between appends are kept as they are,
    // and a null key writes an empty line.
    EXPECT_EQ(readBytes(list()), "Maya2011\n  other\t\r\nmaya 2012 x64\n\n");
    // The append fails when the folder does not exist.
    EXPECT_FALSE(appendInstallKey((folder + "missing/list.txt").c_str(), "k"));
}

TEST(InstallList, TrimmedLinesArePrefixesOfTheKey) {
    struct Case {
        const char* list;
        const char* key;
        bool holds;
    } cases[] = {
        {"  maya2011 \n", "MAYA2011 x64", true},
        {"  maya2011 \n", "maya", false},
        {"  maya2011 \n", "maya2011", true},
        {"\tMaya2011\t\r\n", "maya2011", true},
        {"a\r\r\n\n\rmaya2011", "MAYA2011", true}, // runs of line ends, no final LF
        {"max\r\n \t \r\nmodo\n", "photoshop", false},
        {" \t\n\r\n", "", false}, // blank lines never match, not even ""
        {"maya 2011\n", "maya  2011", false},
        {"\xC4pp\n", "\xC4PP key", true}, // bytes above 0x7F have no case
        {"\xE4pp\n", "\xC4pp", false},
        {"", "maya", false},
    };
    // Each line is trimmed of blanks and tabs, and both CR and LF end a line. The list holds the
    // key when a trimmed, non-empty line is a prefix of the key, compared without regard to case.
    // For example "maya2011" matches "MAYA2011 x64" but not "maya".
    for (const Case& c : cases)
        EXPECT_EQ(installListHolds(c.list, strlen(c.list), c.key), c.holds)
            << c.list << " / " << c.key;
    EXPECT_FALSE(installListHolds("maya\n", 5, TextString()));
    const std::string withNul("ma\0ya\n", 6);
    // A NUL inside a line does not end it.
    EXPECT_FALSE(installListHolds(withNul.data(), withNul.size(), "ma"));
}

TEST_F(InstallFilesTest, RecordedKeysAreFoundInTheListFile) {
    EXPECT_FALSE(isInstallRecorded(files.list, "maya2011"));
    writeBytes(list(), "");
    EXPECT_FALSE(isInstallRecorded(files.list, "maya2011"));
    writeBytes(list(), "  maya2011 \n");
    EXPECT_TRUE(isInstallRecorded(files.list, "MAYA2011 x64"));
    EXPECT_FALSE(isInstallRecorded(files.list, "maya"));
    // A list far longer than one read still ends in its last line.
    writeBytes(list(), std::string(100000, '\n') + std::string(50000, ' ') + "late\n");
    EXPECT_TRUE(isInstallRecorded(files.list, "late key"));
}

// The sleep between tries, recorded; a step may run after a given sleep.
struct SleepLog {
    std::vector<int> sleeps;
    size_t actAfter = 0;
    std::function<void()> act;
};
SleepLog sleepLog;

// act runs once, when the sleep count first reaches actAfter. The default actAfter of 0 can never
// be reached, because the count is at least 1 after the push.
void recordSleep(int milliseconds) {
    sleepLog.sleeps.push_back(milliseconds);
    if (sleepLog.act && sleepLog.sleeps.size() == sleepLog.actAfter)
        sleepLog.act();
}

class InstallWaitTest : public InstallFilesTest {
  protected:
    void SetUp() override {
        InstallFilesTest::SetUp();
        // The global is reset before and after each test, so no test sees another test's sleeps or
        // action.
        sleepLog = SleepLog();
    }
    void TearDown() override { sleepLog = SleepLog(); }
    // Makes the log appear (holding bytes) right before the try `attempt`.
    void logAppearsAt(size_t attempt, const std::string& bytes) {
        const std::string path = log();
        sleepLog.actAfter = attempt - 1;
        sleepLog.act = [path, bytes] { writeBytes(path, bytes); };
    }
};

TEST_F(InstallWaitTest, EmptyLogAtTheTenthTryRecordsTheKey) {
    writeBytes(list(), "max\n");
    logAppearsAt(10, "");
    GuardedBuffer buffer(256);
    // An empty log means success (0.0f). The key is appended after the list's existing line, and
    // the buffer is never touched.
    EXPECT_EQ(awaitInstallVerdict(files, "Maya2011", buffer.data(), 256, recordSleep), 0.0f);
    EXPECT_EQ(sleepLog.sleeps, std::vector<int>(9, 100));
    EXPECT_EQ(readBytes(list()), "max\nMaya2011\n");
    EXPECT_TRUE(buffer.untouched());
}

TEST_F(InstallWaitTest, LogAlreadyThereAnswersAtOnce) {
    writeBytes(log(), "Error: no path");
    GuardedBuffer buffer(256);
    // An existing message answers 1.0f with no sleep, and the list is never created.
    EXPECT_EQ(awaitInstallVerdict(files, "Maya2011", buffer.data(), 256, recordSleep), 1.0f);
    EXPECT_TRUE(sleepLog.sleeps.empty());
    EXPECT_EQ(buffer.text(), "Error: no path");
    EXPECT_FALSE(pathExists(list()));
}

TEST_F(InstallWaitTest, NoLogTimesOutAfter300TriesWithTheMessage) {
    const std::string message = kInstallTimeoutMessage;
    ASSERT_EQ(message.size(), 218u);
    EXPECT_EQ(message.substr(0, 39), "An error occurred during installation.\n");
    EXPECT_EQ(message.back(), '!');

    GuardedBuffer buffer(256);
    // With no log the test expects 300 sleeps of 100 ms, then the timeout text.
    EXPECT_EQ(awaitInstallVerdict(files, "Maya2011", buffer.data(), 256, recordSleep), 1.0f);
    EXPECT_EQ(sleepLog.sleeps, std::vector<int>(300, 100));
    EXPECT_EQ(buffer.text(), message);

    // Size 219 holds all 218 characters plus the NUL, 218 loses the final '!', and 1 leaves only
    // the NUL.
    for (int size : {219, 218, 50, 1}) {
        sleepLog = SleepLog();
        GuardedBuffer cut(size);
        EXPECT_EQ(awaitInstallVerdict(files, "k", cut.data(), size, recordSleep), 1.0f);
        EXPECT_EQ(cut.text(), message.substr(0, static_cast<size_t>(size - 1))) << size;
        EXPECT_TRUE(cut.guardsIntact()) << size;
    }
    EXPECT_EQ(awaitInstallVerdict(files, "k", nullptr, 256, recordSleep), 1.0f);
    EXPECT_FALSE(pathExists(list()));
}

TEST_F(InstallWaitTest, MessageAtTheLastTryIsStillTheInstallersOwn) {
    logAppearsAt(300, "late");
    GuardedBuffer buffer(256);
    EXPECT_EQ(awaitInstallVerdict(files, "k", buffer.data(), 256, recordSleep), 1.0f);
    EXPECT_EQ(buffer.text(), "late");
    // The log appears before try 300, so there are 299 sleeps, and its own text is returned
    // instead of the timeout message.
    EXPECT_EQ(sleepLog.sleeps.size(), 299u);
}

} // namespace
