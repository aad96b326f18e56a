// The object path namer run as a process from its place in "Qevmark", with
// the exchange files as Ardune writes them and ".adt" files in a project.
#include "LaunchFixture.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

namespace {

const std::string kHub = "C:\\Users\\Public\\Marovek\\Qevmark";
const std::string kProgram = kHub + "\\QevObjectPathNamer.exe";
const std::string kProjectFile = kHub + "\\Qev_ProjectPath.txt";
const std::string kObjectFile = kHub + "\\Qev_ObjectPath.txt";
const std::string kProject = "C:\\Users\\Public\\Marovek\\QevProjects\\Namer Test\\";
constexpr int kRunTimeoutMs = 30000;

class ObjectPathNamer : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTree(kHub);
        removeTree(kProject);
        ASSERT_TRUE(installProgram("QevObjectPathNamer.exe", kProgram));
        makeFolders(kProject);
        // Ardune's project file: the folder and a LF.
        writeBytes(kProjectFile, kProject + "\n");
        writeBytes(kObjectFile, "C:\\Temp\\Sphere.obj");
    }
    void TearDown() override {
        removeTree(kHub);
        removeTree(kProject);
    }
    int run() { return runProgramIn(kProgram, kHub, kRunTimeoutMs); }

    // Holds the object path file so that it can be read but not written.
    static HANDLE holdForReading() {
        return CreateFileA(kObjectFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }
};

TEST_F(ObjectPathNamer, NamesTheFirstNameThatNoArduneFileUses) {
    writeBytes(kProject + "Sphere.adt", "taken");
    makeFolders(kProject + "Sphere1.adt"); // a folder takes no name
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readBytes(kObjectFile), kProject + "Sphere1");
}

TEST_F(ObjectPathNamer, WithoutInputsTheResultIsTheDriveAlone) {
    DeleteFileA(kProjectFile.c_str());
    DeleteFileA(kObjectFile.c_str());
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readBytes(kObjectFile), "C:");
}

TEST_F(ObjectPathNamer, AHeldFileIsWrittenOnceItIsFree) {
    HANDLE held = holdForReading();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        Sleep(1000);
        CloseHandle(held);
    });
    const int exitCode = run();
    release.join();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(readBytes(kObjectFile), kProject + "Sphere");
}

TEST_F(ObjectPathNamer, AFileHeldForGoodEndsTheRunWithExitCode1) {
    HANDLE held = holdForReading();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // runProgramIn gives -1 for a run that does not end within its bound.
    EXPECT_EQ(run(), 1);
    CloseHandle(held);
    EXPECT_EQ(readBytes(kObjectFile), "C:\\Temp\\Sphere.obj");
}

} // namespace
