// The Maya installer run as a process: the start-up script copied into a
// Maya installation under C:\Apps, the line in its "userSetup.mel", and the
// shared script's line in every user's existing per-version "userSetup.mel"
// of this prefix (the current user and stand-in users beside it).
#include "InstallFixture.h"
#include "LaunchFixture.h"
#include "MayaInstallPaths.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const std::string kInstaller = appPath("Maya", "QevInitMaya.exe");
const std::string kLog = appPath("Maya", "Qev_InstallLog.txt");
const std::string kApps = "C:\\Apps";
const std::string kMayaDir = "C:\\Apps\\Autodesk Maya";
const std::string kMaya = kMayaDir + "\\bin\\maya.exe";
const std::string kStartupScript = kMayaDir + "\\scripts\\startup\\QevScript.mel";
const std::string kInstallationSetup = kMayaDir + "\\scripts\\userSetup.mel";
const std::string kPayload = payloadBytes("QevScript.mel");
const std::string kUserLine = kPerUserSetupLine;
const std::string kFailure =
    "An error occurred during installation of Qev for Maya.\r\nOne possible cause could be "
    "unsufficient permissions to write to Maya installation folder.\r\nPlease run Ardune as an "
    "administrator and try again to install Qev for Maya!";
// Stand-in users beside the current one.
const char* const kStandInUsers[] = {"QevAnn", "QevBob", "QevCid"};

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

class InitMaya : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every file below is written in users' documents folders: never
        // outside the prefix.
        const std::string documents = documentsFolder();
        ASSERT_TRUE(isSandboxedFolder(documents)) << documents;
        char user[261] = "";
        ASSERT_NE(GetEnvironmentVariableA("USERNAME", user, sizeof user), 0u);
        self = user;
        TextString rootText, restText;
        ASSERT_TRUE(splitDocumentsFolder(documents.c_str(), user, rootText, restText)) << documents;
        root = rootText.text();
        rest = restText.text();
        removeFixture();

        ASSERT_TRUE(shipApp("Maya", {"QevInitMaya.exe"}));
        placeFile(kMaya, "MZ stand-in");
        makeFolders(kMayaDir + "\\scripts\\startup");
        placeFile(appPath("Maya", "QevScript.mel"), kPayload);
        writeBytes(appPath("Maya", "Qev_Config.txt"), "PATH = \"" + kMaya + "\"\n");

        // Each existing per-user file and the bytes it must hold afterwards.
        userFile(self, "2011", "print \"mine\";", "print \"mine\";\r\n" + kUserLine);
        makeFolders(mayaOf(self) + "2012\\scripts"); // no userSetup.mel
        makeFolders(mayaOf(self) + "prefs");
        userFile("QevAnn", "2011", "a;\r\n", "a;\r\n\r\n" + kUserLine);
        const std::string held = " \t" + upperCase(kUserLine) + "\t \r\n";
        userFile("QevAnn", "2012", held, held);
        makeFolders(mayaOf("QevAnn") + "2013"); // a version without "scripts"
        // A file named "maya" where a folder would be.
        makeFolders(root + "QevBob" + rest);
        writeBytes(root + "QevBob" + rest + "maya", "not a folder");
        userFile("QevCid", "2011", "", "\r\n" + kUserLine);
        // The line after a 0x1A byte is found: the file is not text-mode data.
        const std::string afterEnd = std::string("x;\x1a") + "\r\n" + kUserLine + "\r\n";
        userFile("QevCid", "2012", afterEnd, afterEnd);
    }
    void TearDown() override { removeFixture(); }

    void removeFixture() {
        removeTree(kApps);
        removeTree(kAppsFolder + "\\Maya");
        for (const char* user : kStandInUsers)
            removeTree(root + user);
        removeTree(mayaOf(self));
    }
    std::string mayaOf(const std::string& user) const { return root + user + rest + "maya\\"; }
    void userFile(const std::string& user, const std::string& version, const std::string& before,
                  const std::string& after) {
        const std::string folder = mayaOf(user) + version + "\\scripts";
        makeFolders(folder);
        writeBytes(folder + "\\userSetup.mel", before);
        expected[folder + "\\userSetup.mel"] = after;
        original[folder + "\\userSetup.mel"] = before;
    }
    // Every file the run may touch, with its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : expected)
            files[entry.first] = readBytes(entry.first);
        for (const std::string& path : {kStartupScript, kInstallationSetup, kLog})
            files[path] = pathExists(path) ? readBytes(path) : "<none>";
        return files;
    }

    std::string self, root, rest;
    std::map<std::string, std::string> expected;
    std::map<std::string, std::string> original;
};

TEST_F(InitMaya, ExtendsEveryExistingUserSetupOnceAndASecondRunChangesNoByte) {
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(0));
    ASSERT_TRUE(pathExists(kLog));
    EXPECT_EQ(readBytes(kLog), "");
    for (const auto& entry : expected)
        EXPECT_EQ(readBytes(entry.first), entry.second) << entry.first;
    // None is created.
    EXPECT_FALSE(pathExists(mayaOf(self) + "2012\\scripts\\userSetup.mel"));
    EXPECT_FALSE(pathExists(mayaOf("QevAnn") + "2013\\scripts"));
    EXPECT_EQ(readBytes(kStartupScript), kPayload);
    EXPECT_EQ(readBytes(kInstallationSetup), "\r\n" + std::string(kInstallationSetupLine));

    const std::map<std::string, std::string> before = snapshot();
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(0));
    EXPECT_EQ(snapshot(), before);
}

// A user's file held open (that user's Maya running): the users listed
// before it are done, it and the users after it are untouched, the script
// is still copied, and the installation's own file is not written.
TEST_F(InitMaya, UserSetupHeldOpenFailsTheInstallationAndStopsTheWalk) {
    std::vector<std::string> users;
    for (const std::string& name : listedFolders(root))
        if (name == self || name == "QevAnn" || name == "QevCid")
            users.push_back(name);
    ASSERT_EQ(users.size(), 3u);
    const std::string heldPath = mayaOf(users[1]) + "2011\\scripts\\userSetup.mel";
    HANDLE held = CreateFileA(heldPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1));
    CloseHandle(held);

    EXPECT_EQ(readBytes(kLog), kFailure);
    for (const auto& entry : expected) {
        const bool done = entry.first.rfind(mayaOf(users[0]), 0) == 0;
        EXPECT_EQ(readBytes(entry.first), done ? entry.second : original[entry.first])
            << entry.first;
    }
    EXPECT_EQ(readBytes(kStartupScript), kPayload);
    EXPECT_FALSE(pathExists(kInstallationSetup));
}

// "USERNAME" not found in the documents path: no user's file is touched.
TEST_F(InitMaya, UserNameOutsideTheDocumentsPathLeavesEveryUserAlone) {
    ProcessOptions options;
    options.environment = {{"USERNAME", "QevNobody"}};
    EXPECT_TRUE(runProgram(kInstaller, options).exitedWith(0));
    EXPECT_EQ(readBytes(kLog), "");
    for (const auto& entry : original)
        EXPECT_EQ(readBytes(entry.first), entry.second) << entry.first;
    EXPECT_EQ(readBytes(kStartupScript), kPayload);
    EXPECT_EQ(readBytes(kInstallationSetup), "\r\n" + std::string(kInstallationSetupLine));
}

TEST_F(InitMaya, InstallationWithoutStartupFolderFails) {
    removeTree(kMayaDir + "\\scripts\\startup");
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1));
    EXPECT_EQ(readBytes(kLog), kFailure);
    EXPECT_FALSE(pathExists(kStartupScript));
    EXPECT_FALSE(pathExists(kInstallationSetup));
    // The users' files come first and stay extended.
    for (const auto& entry : expected)
        EXPECT_EQ(readBytes(entry.first), entry.second) << entry.first;
}

} // namespace
