/*
 * Drives loadPhotoshopSettings, loadMaxSettings, readHubPath and writeHubPath against files
 * written under kRoot, then reads the shared result through targetAppSettings(). Each test writes
 * the bytes of Qev_ProjectPath.txt and of a Qev_Config.txt, calls a loader, and checks the paths
 * it derived and whether it created the project folder on disk. The fixture wipes and recreates
 * the hub and projects folders before every test, so no test sees another's files, and it removes
 * the Scene and Photoshop folders afterwards.
 */
#include "DiskServer.h"
// Loading the target-application settings from the real tree under Wine:
// the project folder Ardune names, the Photoshop path, and Ardune's path.
#include "SharedFolders.h"
#include "TargetAppSettings.h"

#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Every folder the tests write, read or remove lies under this root.
const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kHub = kRoot + "\\Qevmark";
const std::string kProjects = kRoot + "\\QevProjects";
const std::string kPhotoshop = kRoot + "\\QevApps\\Photoshop";

// Turns the null text into an empty std::string so EXPECT_EQ can compare it, which means a null
// text and an owned empty text both read as "" here.
std::string textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

class TargetSettingsTree : public ::testing::Test {
  protected:
    // Removing before making means leftovers of an earlier run cannot change what a loader finds.
    // Tests that need a config folder create it themselves.
    void SetUp() override {
        removeTree(kHub);
        removeTree(kProjects);
        removeTree(kPhotoshop);
        makeFolders(kHub);
        makeFolders(kProjects);
    }
    // The hub and projects folders stay in place, because the next SetUp clears them anyway.
    void TearDown() override {
        removeTree(kProjects + "\\Scene");
        removeTree(kPhotoshop);
    }
};

TEST_F(TargetSettingsTree, PhotoshopLoadFillsEveryFieldAndMakesTheProjectFolder) {
    writeBytes(kHub + "\\Qev_ProjectPath.txt", kProjects + "\\Scene\n");
    makeFolders(kPhotoshop);
    writeBytes(kPhotoshop + "\\Qev_Config.txt", "PATH = \"C:\\Adobe PS\\Photoshop.exe\"\n");

    loadPhotoshopSettings();
    const TargetAppSettings& settings = targetAppSettings();
    EXPECT_TRUE(settings.isLoaded);
    EXPECT_EQ(textOf(settings.projectPathFile), kHub + "\\Qev_ProjectPath.txt");
    EXPECT_EQ(textOf(settings.objectPathFile), kHub + "\\Qev_ObjectPath.txt");
    EXPECT_EQ(textOf(settings.objectListFile), kHub + "\\Qev_ObjectList.txt");
    EXPECT_EQ(textOf(settings.projectFolder), kProjects + "\\Scene");
    // The loader creates the folder named in the project path file, rather than only recording it.
    EXPECT_TRUE(MVDiskServer::isDirectory((kProjects + "\\Scene").c_str()));
    EXPECT_EQ(textOf(settings.appExePath), "C:\\Adobe PS\\Photoshop.exe");

    // A second load replaces everything the first one found.
    removeTree(kPhotoshop);
    // With the config folder gone and a CR LF ending, the second load empties projectFolder and
    // appExePath but still sets isLoaded. settings refers to the shared object, so it shows the
    // new values.
    writeBytes(kHub + "\\Qev_ProjectPath.txt", kProjects + "\\Scene\r\n");
    loadPhotoshopSettings();
    EXPECT_TRUE(settings.projectFolder.isEmpty());
    EXPECT_TRUE(settings.appExePath.isEmpty());
    EXPECT_TRUE(settings.isLoaded);
}

TEST_F(TargetSettingsTree, MaxLoadAddsTheCommandFile) {
    const std::string max = kRoot + "\\QevApps\\Max";
    writeBytes(kHub + "\\Qev_ProjectPath.txt", kProjects + "\\Scene\n");
    makeFolders(max);
    writeBytes(max + "\\Qev_Config.txt", "PATH = \"C:\\Apps\\3ds Max\\3dsmax.exe\"\n");
    loadMaxSettings();
    const TargetAppSettings& settings = targetAppSettings();
    EXPECT_TRUE(settings.isLoaded);
    EXPECT_EQ(textOf(settings.objectListFile), kHub + "\\Qev_ObjectList.txt");
    EXPECT_EQ(textOf(settings.projectFolder), kProjects + "\\Scene");
    // The Max load also sets commandFile, which is a file in the Max config folder.
    EXPECT_EQ(textOf(settings.commandFile), max + "\\comA2M.dat");
    EXPECT_EQ(textOf(settings.appExePath), "C:\\Apps\\3ds Max\\3dsmax.exe");
    removeTree(max);
}

TEST_F(TargetSettingsTree, ProjectFolderByTheBytesArduneWrote) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string folder;
        bool made;
    } const cases[] = {
        {"one LF", kProjects + "\\Scene\n", kProjects + "\\Scene", true},
        // Without a line end the folder keeps its last letter: no "Scen".
        {"no line end", kProjects + "\\Scene", kProjects + "\\Scene", true},
        {"CR LF", kProjects + "\\Scene\r\n", "", false},
        {"missing parent", kProjects + "\\Gone\\Scene\n", kProjects + "\\Gone\\Scene", false},
    };
    // Each case starts without a Scene folder, so made shows whether this load created it. A CR LF
    // ending gives no folder at all. A path under the missing Gone is recorded, but neither it nor
    // Gone is created.
    for (const Case& c : cases) {
        removeTree(kProjects + "\\Scene");
        writeBytes(kHub + "\\Qev_ProjectPath.txt", c.bytes);
        loadPhotoshopSettings();
        EXPECT_EQ(textOf(targetAppSettings().projectFolder), c.folder) << c.name;
        EXPECT_EQ(pathExists(kProjects + "\\Scene"), c.made) << c.name;
        EXPECT_FALSE(pathExists(kProjects + "\\Scen")) << c.name;
        EXPECT_FALSE(pathExists(kProjects + "\\Gone")) << c.name;
    }
    // Once the project path file is deleted, the next load leaves projectFolder empty.
    DeleteFileA((kHub + "\\Qev_ProjectPath.txt").c_str());
    loadPhotoshopSettings();
    EXPECT_TRUE(targetAppSettings().projectFolder.isEmpty());
}

TEST_F(TargetSettingsTree, HubPathComesBackWithoutItsQuotes) {
    const std::string config = kHub + "\\Qev_Config.txt";
    // Before any Qev_Config.txt exists in the hub, readHubPath returns an empty text.
    EXPECT_TRUE(readHubPath().isEmpty()) << "no settings file";

    const struct {
        std::string bytes;
        std::string path;
    } cases[] = {
        {"PATH = \"C:\\Apps\\Hub\\Ardune.exe\"\n", "C:\\Apps\\Hub\\Ardune.exe"},
        {"PATH = \"\"C:\\Apps\\Hub\\Ardune.exe\"\"\n", "C:\\Apps\\Hub\\Ardune.exe"},
        {"path = C:\\Apps\\Hub\\Ardune.exe\r\n", "C:\\Apps\\Hub\\Ardune.exe"},
        {"OTHER = \"x\"\n", ""},
        {"PATH = \n", ""},
    };
    // The key matches in any case, one or two pairs of surrounding quotes are stripped, and a CR
    // LF end is dropped. Another key or an empty value gives an empty result.
    for (const auto& c : cases) {
        writeBytes(config, c.bytes);
        EXPECT_EQ(textOf(readHubPath()), c.path) << c.bytes;
    }
    // The round trip through writeHubPath and readHubPath keeps a path with spaces intact.
    ASSERT_TRUE(writeHubPath("C:\\Program Files\\Ardune 4\\Ardune.exe"));
    EXPECT_EQ(textOf(readHubPath()), "C:\\Program Files\\Ardune 4\\Ardune.exe");
}

} // namespace
