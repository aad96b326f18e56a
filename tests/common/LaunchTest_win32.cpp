// Starting programs and deleting files through the real shell under Wine.
#include "DiskServer.h"
#include "FileOpen.h"
#include "SmallFiles.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The blank in "Program Files" makes this a path that an unquoted command line would split. The
// trailing backslash lets tests append names directly.
const std::string kTools = "C:\\Program Files\\Qev Launch Test\\";

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers from an earlier run would satisfy the waits below, so the folder and the
        // planted record are removed first.
        removeTree(kTools);
        removeTree("C:\\Program.exe.record.txt");
        ASSERT_TRUE(installProgram("RecordLaunch.exe", kTools + "app.exe"));
    }
    void TearDown() override { removeTree(kTools); }

    // The recording program writes its record beside itself as <program>.record.txt. An empty
    // string means nothing appeared within 10 s.
    std::string waitForRecord(const std::string& program) {
        const std::string record = program + ".record.txt";
        return waitForFile(record, 10000) ? readBytes(record) : std::string();
    }
};

TEST_F(Launch, ExeStartsShownInItsOwnFolderWithItsParameters) {
    ASSERT_TRUE(launchFile((kTools + "app.exe").c_str(), "\"C:\\a b\\script.ads\" -x"));
    const std::string record = waitForRecord(kTools + "app.exe");
    ASSERT_FALSE(record.empty());
    EXPECT_NE(recordValue(record, "cmdline").find("\"C:\\a b\\script.ads\" -x"), std::string::npos);
    // The recorded folder has no trailing backslash, hence the one appended here. A show value of
    // 1 is SW_SHOWNORMAL.
    EXPECT_EQ(recordValue(record, "cwd") + "\\", kTools);
    EXPECT_EQ(recordValue(record, "show"), "1");
}

TEST_F(Launch, PathWithBlanksIsNeverSplit) {
    // A planted "C:\Program.exe" must not run in place of the real program.
    ASSERT_TRUE(installProgram("RecordLaunch.exe", "C:\\Program.exe"));
    // Splitting at the first blank would start C:\Program.exe with the rest of the path as its
    // arguments.
    ASSERT_TRUE(launchFile((kTools + "app.exe").c_str(), TextString()));
    ASSERT_FALSE(waitForRecord(kTools + "app.exe").empty());
    // This gives a wrongly started plant time to write its record before its absence is checked.
    Sleep(200);
    EXPECT_FALSE(pathExists("C:\\Program.exe.record.txt"));
    // The plant lies outside the tools folder, so TearDown would not remove it.
    DeleteFileA("C:\\Program.exe");
}

TEST_F(Launch, AsAdminStartsTheProgram) {
    // Wine starts "runas" without elevation; the request still reaches it.
    ASSERT_TRUE(launchFileAsAdmin((kTools + "app.exe").c_str(), "install"));
    const std::string record = waitForRecord(kTools + "app.exe");
    EXPECT_NE(recordValue(record, "cmdline").find("install"), std::string::npos);
    EXPECT_EQ(recordValue(record, "cwd") + "\\", kTools);
}

TEST_F(Launch, BatchFileRunsInItsOwnFolderInAnyCase) {
    // The batch writes its current folder to ran.txt. The upper-case extension checks that BAT is
    // matched in any case.
    writeBytes(kTools + "run.BAT", "@echo %CD%> ran.txt\r\n");
    ASSERT_TRUE(launchFile((kTools + "run.BAT").c_str(), TextString()));
    ASSERT_TRUE(waitForFile(kTools + "ran.txt", 10000));
    // The pause lets the echo finish writing after the file first appears.
    Sleep(100);
    // %CD% has no trailing backslash, so kTools is compared without its last character.
    EXPECT_EQ(readBytes(kTools + "ran.txt"), kTools.substr(0, kTools.size() - 1) + "\r\n");
}

TEST_F(Launch, OnlyBatAndLowerCaseExeAreStarted) {
    ASSERT_TRUE(CopyFileA((kTools + "app.exe").c_str(), (kTools + "app.EXE.tmp").c_str(), FALSE));
    // Upper-case EXE, a trailing blank, .com and no extension are all refused, even though
    // "app.EXE" names the same file on a case-blind file system.
    for (const char* name : {"app.EXE", "app.exe ", "app.com", "app"}) {
        EXPECT_FALSE(launchFile((kTools + name).c_str(), TextString())) << name;
    }
    // The pause is long enough for any program that did start to leave a record.
    Sleep(300);
    EXPECT_FALSE(pathExists(kTools + "app.exe.record.txt"));
}

TEST_F(Launch, ProgramWithoutFolderIsTakenFromTheCurrentFolder) {
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(kTools.c_str()));
    const bool started = launchFile("app.exe", TextString());
    // The working folder is restored before the assertion, so a failure cannot leave later tests
    // running inside kTools.
    SetCurrentDirectoryA(previous);
    ASSERT_TRUE(started);
    // The bare name was resolved against the working folder at launch, so app.exe ran from there.
    EXPECT_EQ(recordValue(waitForRecord(kTools + "app.exe"), "cwd") + "\\", kTools);
}

TEST_F(Launch, ShellRefusalIsReportedAsFalse) {
    // A program that does not exist makes launchFile return false.
    EXPECT_FALSE(launchFile((kTools + "missing.exe").c_str(), TextString()));
}

TEST_F(Launch, ProgramMissingFromItsFolderIsNotSearchedForElsewhere) {
    // "cmd.exe" lies on the system's search path, not in the tools folder:
    // a command from the shared tree must not reach it by its bare name.
    const std::string ran = kTools + "ran.txt";
    // Had cmd.exe been found on the search path, it would have written ran.txt. Instead launchFile
    // must fail, and the file must not appear within 3 s.
    EXPECT_FALSE(launchFile((kTools + "cmd.exe").c_str(), ("/c echo x> \"" + ran + "\"").c_str()));
    EXPECT_FALSE(waitForFile(ran, 3000));
}

TEST(DeleteFiles, PatternEmptiesAFolderSilently) {
    const std::string folder = "C:\\qev-delete-test";
    removeTree(folder);
    makeFolders(folder + "\\sub\\deeper");
    for (const char* name : {"\\a.bmp", "\\b.psd", "\\sub\\c.txt", "\\sub\\deeper\\d.txt"})
        writeBytes(folder + name, "x");
    // The trailing * matches everything inside the folder: files and subfolders go, and the folder
    // itself stays.
    EXPECT_TRUE(deleteFiles((folder + "\\*").c_str(), true, false));
    EXPECT_TRUE(pathExists(folder));
    EXPECT_FALSE(pathExists(folder + "\\a.bmp"));
    EXPECT_FALSE(pathExists(folder + "\\sub"));
    // A null or an empty pattern is refused.
    EXPECT_FALSE(deleteFiles(TextString(), true, false));
    EXPECT_FALSE(deleteFiles("", false, false));
    removeTree(folder);
}

TEST(DeleteFile, DeletesOneExistingFile) {
    const std::string folder = makeScratchFolder("deleteFile");
    writeBytes(folder + "one.txt", "1");
    EXPECT_TRUE(deleteFile((folder + "one.txt").c_str()));
    EXPECT_FALSE(pathExists(folder + "one.txt"));
    // Deleting a file that is already gone reports false, as do an empty path and a null path.
    EXPECT_FALSE(deleteFile((folder + "one.txt").c_str()));
    EXPECT_FALSE(deleteFile(""));
    EXPECT_FALSE(deleteFile(TextString()));
}

TEST(FileExists, OnlyRegularFiles) {
    const std::string folder = makeScratchFolder("fileExists");
    writeBytes(folder + "f.txt", "");
    EXPECT_TRUE(MVDiskServer::fileExists((folder + "f.txt").c_str()));
    // A folder does not count as a regular file.
    EXPECT_FALSE(MVDiskServer::fileExists(folder.c_str()));
    EXPECT_FALSE(MVDiskServer::fileExists((folder + "missing").c_str()));
    EXPECT_FALSE(MVDiskServer::fileExists(TextString()));
}

TEST(SharedOpen, ReadersDenyWritersAndWritersDenyEveryone) {
    const std::string file = makeScratchFolder("sharing") + "shared.txt";
    ASSERT_TRUE(writeTextFile(file.c_str(), "abc"));
    TextString out;

    FILE* reader = openShared(file.c_str(), "r");
    ASSERT_NE(reader, nullptr);
    // While a reader holds the file, another read works but a write is refused.
    EXPECT_TRUE(readTextFile(file.c_str(), out));
    EXPECT_FALSE(writeTextFile(file.c_str(), "new"));
    fclose(reader);

    FILE* writer = openShared(file.c_str(), "a");
    ASSERT_NE(writer, nullptr);
    // An open writer locks out reads and writes alike.
    EXPECT_FALSE(readTextFile(file.c_str(), out));
    EXPECT_FALSE(writeTextFile(file.c_str(), "new"));
    fclose(writer);
    // Once both handles are closed, the file reads again and still holds "abc", so the refused
    // writes changed nothing.
    EXPECT_TRUE(readTextFile(file.c_str(), out));
    EXPECT_STREQ(out.text(), "abc");
}

} // namespace
