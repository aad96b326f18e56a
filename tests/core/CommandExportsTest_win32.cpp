// The command exports called through LoadLibrary as Ardune calls them:
// commands of description files in the real shared tree start recorder
// programs through the real shell, and the install protocol runs against
// the stand-in installer.
#include "HubLibrary.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>

namespace {

// Shared tree of application folders that InitializeQev reads. Every path here ends in a
// backslash, so names can be appended directly.
const std::string kApps = "C:\\Users\\Public\\Marovek\\QevApps\\";
const std::string kApp = kApps + "Cmds\\";
const std::string kEdit = kApp + "QevmarkToCmds.exe";
const std::string kLocate = kApp + "QevLocateApp.exe";
const std::string kInstaller = kApp + "QevInitCmds.exe";
// Verdict file of the installer, which the library watches.
const std::string kLog = kApp + "Qev_InstallLog.txt";
// Keys of successful installs, one per line, each ending in "\n".
const std::string kList = kApp + "Qev_InstallList.txt";
const std::string kTimeoutMessage =
    "An error occurred during installation.\nOne possible cause could be unsufficient "
    "permissions in target application installation folder.\nPlease run Ardune as an "
    "administrator and try again to install the Qev application!";
const std::string kNotStartedMessage =
    "The installer of the Qev application could not be started.\nIt may be missing from the "
    "application's folder, or its start as an administrator was declined.";
constexpr int kTextSize = 256; // what Ardune passes for a text

// Recorder copies leave their record beside the program that ran, under this name.
std::string recordOf(const std::string& program) {
    return program + ".record.txt";
}

// Waits for a program's record; "" when it never came.
std::string startRecord(const std::string& program) {
    // The wait is bounded, so a start that never happens fails the test instead of hanging it.
    return waitForFile(recordOf(program), 10000) ? readBytes(recordOf(program)) : std::string();
}

class Commands : public ::testing::Test {
  protected:
    HubLibrary hub;
    // Stays -1 until initialize finds "Cmds".
    int app = -1;

    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        removeTree(kApps);
        describe("Cmds", "NAME Command test\r\n"
                         "EDIT_COMMAND QevmarkToCmds.exe\"C:\\a b\\edit.ads\" -go\r\n"
                         "LOCATE_COMMAND QevLocateApp.exe\"Cmds\" \"cmds.exe\"\r\n"
                         "INIT_COMMAND QevInitCmds.exe\r\n");
        ASSERT_TRUE(installProgram("RecordLaunch.exe", kEdit));
        ASSERT_TRUE(installProgram("RecordLaunch.exe", kLocate));
        ASSERT_TRUE(installProgram("StandInInstaller.exe", kInstaller));
    }
    void TearDown() override { removeTree(kApps); }

    // A description written after the table was read counts only once InitializeQev runs again.
    void describe(const std::string& id, const std::string& bytes) {
        makeFolders(kApps + id);
        writeBytes(kApps + id + "\\Qev_Info.txt", bytes);
    }
    // Reads the table; app is the index of "Cmds".
    void initialize() {
        // InitializeQev rereads the whole tree and returns the number of applications, so it must
        // be positive here.
        ASSERT_GT(hub.call("InitializeQev", "C:\\Apps\\Ardune\\"), 0.0f);
        app = static_cast<int>(hub.call("FindQevApp", "Cmds"));
        ASSERT_GE(app, 0);
    }
    // Rereads the table as well; its result is the first index past the end.
    int count() { return static_cast<int>(hub.call("InitializeQev", "C:\\Apps\\Ardune\\")); }

    // Gives a program started before the shell a moment, then tells
    // whether it left a record.
    static bool anyStarted(std::initializer_list<std::string> programs) {
        // A refused start leaves no record, so its absence can only be checked after a bounded
        // pause. Sleep takes milliseconds.
        Sleep(500);
        for (const std::string& program : programs)
            if (pathExists(recordOf(program)))
                return true;
        return false;
    }
};

TEST_F(Commands, EditCommandInAnyCaseStartsItsProgramInTheApplicationsFolder) {
    initialize();
    for (const char* key : {"EDIT_COMMAND", "edit_command", "Edit_Command"}) {
        // Removing the record from the previous key makes startRecord wait for this call's start,
        // not an earlier one.
        DeleteFileA(recordOf(kEdit).c_str());
        EXPECT_EQ(hub.call("CallQevAppCommand", key, app), 0.0f) << key;
        // The record lies beside the program that ran: the one in the folder.
        const std::string record = startRecord(kEdit);
        ASSERT_FALSE(record.empty()) << key;
        const std::string commandLine = recordValue(record, "cmdline");
        const std::string parameters = "\"C:\\a b\\edit.ads\" -go";
        ASSERT_GE(commandLine.size(), parameters.size()) << key;
        EXPECT_EQ(commandLine.substr(commandLine.size() - parameters.size()), parameters) << key;
        // The record's cwd has no trailing backslash, hence the appended one. A "show" value of 1
        // is SW_SHOWNORMAL.
        EXPECT_EQ(recordValue(record, "cwd") + "\\", kApp) << key;
        EXPECT_EQ(recordValue(record, "show"), "1") << key;
    }
}

TEST_F(Commands, LocateCommandStartsAsAdministratorToo) {
    initialize();
    // Wine starts "runas" without elevation; what matters is that it starts.
    EXPECT_EQ(hub.call("CallQevAppCommandAsAdmin", "locate_command", app + 0.7), 0.0f);
    const std::string record = startRecord(kLocate);
    ASSERT_FALSE(record.empty());
    EXPECT_NE(recordValue(record, "cmdline").find("\"Cmds\" \"cmds.exe\""), std::string::npos);
    EXPECT_EQ(recordValue(record, "cwd") + "\\", kApp);
}

// The library refuses four command forms: a space before the quoted parameters, an upper-case
// ".EXE", a relative path that climbs out of the folder, and an absolute path. "Blank" and
// "Capital" have real recorder copies at the paths that would run, so a missing record shows a
// refusal and not a missing program. Both calls still return 0, unlike the -1 for unknown keys.
TEST_F(Commands, ProgramsTheShellMustNotRunStartNothingAndStillGiveZero) {
    describe("Blank", "EDIT_COMMAND QevmarkToCmds.exe \"C:\\a b\\edit.ads\"\n");
    describe("Capital", "EDIT_COMMAND QevmarkToCmds.EXE\"C:\\a b\\edit.ads\"\n");
    describe("Climb", "EDIT_COMMAND ..\\Cmds\\QevmarkToCmds.exe\"C:\\a b\\edit.ads\"\n");
    describe("Absolute", "EDIT_COMMAND " + kEdit + "\n");
    const std::string blank = kApps + "Blank\\QevmarkToCmds.exe";
    const std::string capital = kApps + "Capital\\QevmarkToCmds.exe";
    ASSERT_TRUE(installProgram("RecordLaunch.exe", blank));
    ASSERT_TRUE(installProgram("RecordLaunch.exe", capital));
    initialize();
    for (const char* id : {"Blank", "Capital", "Climb", "Absolute"}) {
        const float index = hub.call("FindQevApp", id);
        ASSERT_GE(index, 0.0f) << id;
        EXPECT_EQ(hub.call("CallQevAppCommand", "EDIT_COMMAND", index), 0.0f) << id;
        EXPECT_EQ(hub.call("CallQevAppCommandAsAdmin", "EDIT_COMMAND", index), 0.0f) << id;
    }
    EXPECT_FALSE(anyStarted({kEdit, blank, capital}));
}

// -1 comes from a key that is not exactly one of the three command names (prefix, trailing space,
// other name, empty, null), from an index outside the table, and from commands that are empty or
// absent, as in "Bare".
TEST_F(Commands, UnknownKeysMissingCommandsAndRefusedIndexesGiveMinusOne) {
    describe("Bare", "NAME No commands\nEDIT_COMMAND\n");
    initialize();
    const float bare = hub.call("FindQevApp", "Bare");
    ASSERT_GE(bare, 0.0f);
    for (const char* name : {"CallQevAppCommand", "CallQevAppCommandAsAdmin"}) {
        const char* const refusedKeys[] = {"EDIT", "EDIT_COMMAND ", "OPEN_COMMAND", "", nullptr};
        for (const char* key : refusedKeys)
            EXPECT_EQ(hub.call(name, key, app), -1.0f) << name << " " << (key ? key : "null");
        // NaN and 1e10 are refused like -1 and count(); none of them is cut into range.
        for (double index : {-1.0, static_cast<double>(count()), 1e10, static_cast<double>(NAN)})
            EXPECT_EQ(hub.call(name, "EDIT_COMMAND", index), -1.0f) << name << " " << index;
        for (const char* key : {"EDIT_COMMAND", "LOCATE_COMMAND", "INIT_COMMAND"})
            EXPECT_EQ(hub.call(name, key, bare), -1.0f) << name << " " << key;
    }
    EXPECT_FALSE(anyStarted({kEdit, kLocate, kInstaller}));
}

// The path may name any program, and the number argument is passed as 0.0 throughout. The program
// starts in its own folder and gets the buffer's text as parameters, and the buffer is left
// unchanged. Without a buffer it starts with no parameters.
TEST_F(Commands, OpenApplicationStartsAnyProgramWithItsParameters) {
    const std::string tool = "C:\\Program Files\\Qev Open Test\\tool.exe";
    removeTree("C:\\Program Files\\Qev Open Test");
    ASSERT_TRUE(installProgram("RecordLaunch.exe", tool));
    GuardedBuffer parameters(kTextSize, "\"C:\\x y\\scene.ma\" -open");
    EXPECT_EQ(hub.call("OpenQevApplication", tool.c_str(), 0.0, &parameters), 0.0f);
    const std::string record = startRecord(tool);
    EXPECT_NE(recordValue(record, "cmdline").find("\"C:\\x y\\scene.ma\" -open"),
              std::string::npos);
    EXPECT_EQ(recordValue(record, "cwd"), "C:\\Program Files\\Qev Open Test");
    EXPECT_EQ(parameters.text(), "\"C:\\x y\\scene.ma\" -open");

    DeleteFileA(recordOf(tool).c_str());
    EXPECT_EQ(hub.call("OpenQevApplication", tool.c_str()), 0.0f);
    EXPECT_FALSE(startRecord(tool).empty());

    DeleteFileA(recordOf(tool).c_str());
    // Replaces the last four characters, ".exe", with ".EXE". That path and a null path both
    // return 0 and start nothing.
    const std::string capital = tool.substr(0, tool.size() - 4) + ".EXE";
    EXPECT_EQ(hub.call("OpenQevApplication", capital.c_str(), 0.0, &parameters), 0.0f);
    EXPECT_EQ(hub.call("OpenQevApplication", nullptr, 0.0, &parameters), 0.0f);
    EXPECT_FALSE(anyStarted({tool}));
    removeTree("C:\\Program Files\\Qev Open Test");
}

class Install : public Commands {
  protected:
    void SetUp() override {
        Commands::SetUp();
        initialize();
    }
    void plan(const std::string& lines) { writeBytes(kInstaller + ".plan.txt", lines); }
    // The installer's exit code once it has ended, "" when it never did.
    static std::string installerEnded() {
        const std::string done = kInstaller + ".done.txt";
        return waitForFile(done, 15000) ? readBytes(done) : std::string();
    }
    float install(const char* key, GuardedBuffer* buffer) { return installAt(app, key, buffer); }
    // The result is 0 when the installer leaves an empty log, which is success and appends the key
    // to kList. It is 1 when the installer reports a failure, with the message in the buffer.
    float installAt(double index, const char* key, GuardedBuffer* buffer) {
        return hub.call("QevAppInstall", key, index, buffer);
    }
};

TEST_F(Install, InstallersMessageIsCutToTheBuffer) {
    plan("log=message\nmessage=ab\\r\\nc\n");
    for (int size : {100, 3}) {
        GuardedBuffer buffer(size);
        EXPECT_EQ(install("Maya2011", &buffer), 1.0f) << size;
        // The 100-byte buffer gets the whole message plus its NUL, six bytes. The 3-byte buffer
        // gets size - 1 characters, "ab", and then the NUL.
        const std::string expected = size == 100 ? std::string("ab\r\nc", 6) : std::string("ab", 3);
        EXPECT_EQ(std::string(buffer.data(), expected.size()), expected) << size;
        for (int i = static_cast<int>(expected.size()); i < size; ++i)
            ASSERT_EQ(buffer.at(i), GuardedBuffer::kFillByte) << size << " byte " << i;
        EXPECT_TRUE(buffer.guardsIntact());
        EXPECT_EQ(installerEnded(), "0");
        // Removes this run's exit file so the next iteration waits for the next installer.
        DeleteFileA((kInstaller + ".done.txt").c_str());
    }
    // The init command ran from the application's folder.
    EXPECT_EQ(recordValue(readBytes(recordOf(kInstaller)), "cwd") + "\\", kApp);
    EXPECT_FALSE(pathExists(kList));
    EXPECT_EQ(hub.call("QevAppIsInstalled", "Maya2011", app), 0.0f);
}

// The old log is emptied before the installer starts. Its later empty log then reads as success
// even after a 900 delay. The key is appended after the existing line, and the stored key is a
// prefix of the longer text when case is ignored, so it counts as installed.
TEST_F(Install, LateEmptyLogRecordsTheKeyAfterAnEarlierVerdictWasCleared) {
    writeBytes(kLog, "an earlier failure");
    writeBytes(kList, "max\n");
    plan("delay=900\nlog=empty\n");
    GuardedBuffer buffer(kTextSize);
    EXPECT_EQ(install("Maya2011 x64", &buffer), 0.0f);
    EXPECT_TRUE(buffer.untouched());
    EXPECT_EQ(readBytes(kList), "max\nMaya2011 x64\n");
    EXPECT_EQ(readBytes(kLog), "");
    EXPECT_EQ(hub.call("QevAppIsInstalled", "MAYA2011 X64 extra", app), 1.0f);
    EXPECT_EQ(installerEnded(), "0");
}

TEST_F(Install, LogCreatedEmptyBeforeItsMessageCountsAsSuccess) {
    // An installer must never leave its log empty before the message: the
    // library reads an empty log as success the moment it sees it.
    plan("log=message\nmessage=too late\nemptyFirst=1500\n");
    GuardedBuffer buffer(kTextSize);
    // By the time the message arrives, the library has already returned 0 and recorded the key.
    EXPECT_EQ(install("early", &buffer), 0.0f);
    EXPECT_EQ(readBytes(kList), "early\n");
    EXPECT_EQ(installerEnded(), "0");
    EXPECT_EQ(readBytes(kLog), "too late");
}

// The installer keeps its log open while writing it. The library reads the text only once it is
// complete, never a partial or empty read.
TEST_F(Install, LogHeldOpenWhileWrittenIsReadOnceWhole) {
    plan("log=message\nmessage=written whole\nheldFirst=1500\n");
    GuardedBuffer buffer(kTextSize);
    EXPECT_EQ(install("held", &buffer), 1.0f);
    EXPECT_EQ(buffer.text(), "written whole");
    EXPECT_FALSE(pathExists(kList));
    EXPECT_EQ(installerEnded(), "0");
}

// Without any log, the wait ends in kTimeoutMessage: 218 characters fit in 256 bytes with their
// NUL. Emptying a log that does not exist does not create one.
TEST_F(Install, NoLogTimesOutWithTheMessage) {
    plan("log=none\n");
    GuardedBuffer buffer(kTextSize);
    EXPECT_EQ(install("Maya2011", &buffer), 1.0f);
    EXPECT_EQ(buffer.text().size(), 218u);
    EXPECT_EQ(buffer.text(), kTimeoutMessage);
    EXPECT_TRUE(buffer.guardsIntact());
    EXPECT_FALSE(pathExists(kList));
    EXPECT_FALSE(pathExists(kLog));
}

// A missing program and a missing INIT_COMMAND both fail without the long wait. Each case rewrites
// "Cmds" and rereads the table. GetTickCount64 counts milliseconds.
TEST_F(Install, InstallerThatCannotStartFailsAtOnce) {
    struct StartCase {
        const char* name;
        const char* initLine; // the description's "INIT_COMMAND" line, or ""
    };
    const StartCase cases[] = {
        {"missing program", "INIT_COMMAND QevInitGone.exe\r\n"},
        {"no init command", ""},
    };
    for (const StartCase& c : cases) {
        describe("Cmds", std::string("NAME Command test\r\n") + c.initLine);
        initialize();
        GuardedBuffer buffer(kTextSize);
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ(install("Maya2011", &buffer), 1.0f) << c.name;
        // Well before the 30 s that an installer is given to answer.
        EXPECT_LT(GetTickCount64() - start, 10000u) << c.name;
        EXPECT_EQ(buffer.text(), kNotStartedMessage) << c.name;
        EXPECT_TRUE(buffer.guardsIntact()) << c.name;
        EXPECT_FALSE(pathExists(kList)) << c.name;
    }
}

// A refused index returns 1 yet writes nothing to the buffer, leaves the old log as it was and
// starts no installer.
TEST_F(Install, RefusedIndexTouchesNothing) {
    writeBytes(kLog, "an earlier failure");
    for (double index : {-1.0, static_cast<double>(count()), static_cast<double>(NAN)}) {
        GuardedBuffer buffer(kTextSize);
        EXPECT_EQ(installAt(index, "Maya2011", &buffer), 1.0f) << index;
        EXPECT_TRUE(buffer.untouched()) << index;
        EXPECT_EQ(hub.call("QevAppIsInstalled", "Maya2011", index), 0.0f) << index;
    }
    EXPECT_EQ(readBytes(kLog), "an earlier failure");
    EXPECT_FALSE(anyStarted({kInstaller}));
}

// A read-only empty log cannot be emptied again, so its emptiness says nothing about this install.
// The library returns the timeout message without starting the installer.
TEST_F(Install, EarlierVerdictThatCannotBeClearedIsNotTakenForThisOne) {
    writeBytes(kLog, "");
    ASSERT_TRUE(SetFileAttributesA(kLog.c_str(), FILE_ATTRIBUTE_READONLY));
    GuardedBuffer buffer(kTextSize);
    EXPECT_EQ(install("Maya2011", &buffer), 1.0f);
    EXPECT_EQ(buffer.text(), kTimeoutMessage);
    EXPECT_FALSE(pathExists(kList));
    EXPECT_FALSE(anyStarted({kInstaller}));
    // Clears the read-only attribute so TearDown can remove the tree.
    SetFileAttributesA(kLog.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// List lines are trimmed of tabs, spaces and CR. A line counts when it is a prefix of the text,
// ignoring case: "max" matches "Max 2020", but the stored entry is longer than "maya", so that
// text does not match. A missing list or a null text gives 0.
TEST_F(Install, InstalledKeysAreTrimmedPrefixesOfTheText) {
    EXPECT_EQ(hub.call("QevAppIsInstalled", "MAYA2011 x64", app), 0.0f);
    writeBytes(kList, "\tmax\r\n  maya2011 \n");
    EXPECT_EQ(hub.call("QevAppIsInstalled", "MAYA2011 x64", app), 1.0f);
    EXPECT_EQ(hub.call("QevAppIsInstalled", "maya", app), 0.0f);
    EXPECT_EQ(hub.call("QevAppIsInstalled", "Max 2020", app), 1.0f);
    EXPECT_EQ(hub.call("QevAppIsInstalled", nullptr, app), 0.0f);
}

} // namespace
