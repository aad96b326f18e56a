// The harness itself: the sandboxed profile of the test prefix, and
// runProgram telling "did not start" and "did not end" apart from an exit
// code of -1, with arguments, working folder and environment changes.
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <string>

namespace {

std::string systemProgram(const char* name) {
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

} // namespace

TEST(Prefix, ProfileFoldersAreRealFoldersInsideThePrefix) {
    const std::string documents = documentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_TRUE(isSandboxedFolder(documents)) << documents;
    char desktop[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    EXPECT_TRUE(isSandboxedFolder(desktop)) << desktop;
    EXPECT_FALSE(isSandboxedFolder(documents + "\\no such folder"));
    EXPECT_FALSE(isSandboxedFolder(""));
}

TEST(RunProgram, TellsExitCodesFromFailuresToStartOrEnd) {
    const std::string cmd = systemProgram("cmd.exe");
    const ProcessRun minusOne = runProgram(cmd, "/c exit -1");
    EXPECT_TRUE(minusOne.exitedWith(-1)) << minusOne;
    EXPECT_EQ(minusOne.exitCode, 0xFFFFFFFFul);
    EXPECT_TRUE(runProgram(cmd, "/c exit 7").exitedWith(7));

    const ProcessRun missing = runProgram("C:\\no such folder\\nothing.exe");
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.exitedWith(-1));

    // A stand-in that waits for a stop that never comes.
    const ProcessRun late =
        runProgram(binFolder() + "StandInApp.exe", "--qev-serve QevLateRun late.txt", 500);
    EXPECT_TRUE(late.started);
    EXPECT_FALSE(late.ended);
    EXPECT_FALSE(late.exitedWith(-1));
    // The old form still folds both failures into -1.
    EXPECT_EQ(runProcess("\"C:\\no such folder\\nothing.exe\"", 1000), -1);
    EXPECT_EQ(runProcess("\"" + cmd + "\" /c exit 3", 10000), 3);
}

TEST(RunProgram, PassesFolderAndChangedEnvironment) {
    const std::string folder = makeScratchFolder("run program");
    SetEnvironmentVariableA("QEV_DROPPED", "still here");
    ProcessOptions options;
    options.folder = folder;
    options.environment = {{"USERNAME", "Artist Name"},
                           {"ProgramW6432", "C:\\Qev Programs"},
                           {"QEV_DROPPED", "", true}};
    options.arguments = "/c \"echo [%USERNAME%][%PROGRAMW6432%][%QEV_DROPPED%][%CD%]> out.txt\"";
    EXPECT_TRUE(runProgram(systemProgram("cmd.exe"), options).exitedWith(0));
    std::string expectedFolder = folder;
    if (expectedFolder.back() == '\\')
        expectedFolder.pop_back();
    EXPECT_EQ(readBytes(folder + "out.txt"),
              "[Artist Name][C:\\Qev Programs][%QEV_DROPPED%][" + expectedFolder + "]\r\n");
    SetEnvironmentVariableA("QEV_DROPPED", nullptr);
}
