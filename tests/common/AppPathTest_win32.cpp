// Executable paths stored under "PATH" in the real shared tree.
#include "ConfigFile.h"
#include "FileOpen.h"
#include "SharedFolders.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A test-only application id whose config file the path functions read and write in this folder.
const std::string kApp = "C:\\Users\\Public\\Marovek\\QevApps\\QevPathTest";
const std::string kConfig = kApp + "\\Qev_Config.txt";

class AppPath : public ::testing::Test {
  protected:
    // Each test starts from an empty application folder, with no Qev_Config.txt.
    void SetUp() override {
        removeTree(kApp);
        makeFolders(kApp);
    }
    void TearDown() override { removeTree(kApp); }
};

TEST_F(AppPath, WrittenQuotedAndReadBackUnchanged) {
    const char* path = "C:\\Program Files\\Tool 2\\tool.exe";
    ASSERT_TRUE(writeAppPath("QevPathTest", path));
    // The path is written inside quotes, so its blanks survive, with an LF line end.
    EXPECT_EQ(readBytes(kConfig), "PATH = \"C:\\Program Files\\Tool 2\\tool.exe\"\n");
    bool found = false;
    EXPECT_STREQ(readAppPath("QevPathTest", &found).text(), path);
    EXPECT_TRUE(found);

    // Another writer's path without quotes reads back as it stands.
    writeBytes(kConfig, "PATH = C:\\tool.exe\r\n");
    // A CR LF line end and the missing quotes are both accepted on reading.
    EXPECT_STREQ(readAppPath("QevPathTest", &found).text(), "C:\\tool.exe");
}

TEST_F(AppPath, MissingFileOrFolderGivesTheNullText) {
    bool found = true;
    // The result is a null text, not an empty one.
    EXPECT_EQ(readAppPath("QevPathTest", &found).text(), nullptr);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(readAppPath("QevNoSuchApp", &found).text(), nullptr);
    EXPECT_FALSE(found);
    // Writing does not create a missing application folder.
    EXPECT_FALSE(writeAppPath("QevNoSuchApp", "C:\\x.exe"));
}

TEST_F(AppPath, AFileHeldOpenByAnotherWriterStaysWhole) {
    writeBytes(kConfig, "PATH = \"C:\\old.exe\"\r\n");
    // While another handle holds the file open, the write fails, the old bytes stay and no side
    // file is left behind.
    FILE* held = openShared(kConfig.c_str(), "a");
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(writeAppPath("QevPathTest", "C:\\new.exe"));
    fclose(held);
    EXPECT_EQ(readBytes(kConfig), "PATH = \"C:\\old.exe\"\r\n");
    EXPECT_EQ(folderEntries(kApp), std::vector<std::string>{"Qev_Config.txt"});
}

} // namespace
