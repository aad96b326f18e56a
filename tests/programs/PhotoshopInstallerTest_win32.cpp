// The Photoshop installer as a process: the plug-in's bitness by the folder
// that holds Photoshop (or by its executable outside both Program Files
// folders), the plug-in folder made, the timed log's lines in order, and
// the failures with their texts.
#include "InstallFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const std::string kId = "Photoshop";
const std::string kInstaller = kAppsFolder + "\\Photoshop\\QevInitPhotoshop.exe";
const std::string kTimedLog =
    "C:\\Users\\Public\\Marovek\\QevProjects\\Default\\Qev_PhotoshopInstallLog.txt";
// The four roots differ in how they decide bitness. kNative and kX86 decide it by folder. kOther
// starts with "C:\Program Files" but is neither Program Files folder. kElsewhere lies outside
// both, so the executable has to decide.
const std::string kNative = "C:\\Program Files\\Qev Adobe";
const std::string kX86 = "C:\\Program Files (x86)\\Qev Adobe";
const std::string kOther = "C:\\Program Files Extra";
const std::string kElsewhere = "C:\\Qev Apps";

std::string failure() {
    return "An error occurred during installation of Qev for Photoshop.\r\nOne possible cause "
           "could be unsufficient permissions to write to Photoshop installation folder.\r\n"
           "Please run Ardune as an administrator and try again to install Qev for Photoshop!";
}

// Tests index this list by position; in a first install that makes its folder, index 5 is the
// bitness line (see firstRun).
std::vector<std::string> timedLog() {
    return timedLogMessages(kTimedLog);
}

// Keeps everything before the last backslash or slash, so "C:\Qev Apps\Photoshop.exe" gives
// "C:\Qev Apps". A path with neither separator yields npos, and substr(0, npos) returns it whole.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/"));
}

class PhotoshopInstaller : public ::testing::Test {
  protected:
    // Cleans up first, so files left by an earlier test or loop pass are gone before the installer
    // and both plug-in payloads are shipped; the Default project folder is made so the timed log's
    // folder exists before any run.
    void SetUp() override {
        cleanUp();
        ASSERT_TRUE(shipApp(kId, {"QevInitPhotoshop.exe"}));
        placeFile(appPath(kId, "QevPlugIn.8li"), payloadBytes("QevPlugIn.8li"));
        placeFile(appPath(kId, "QevPlugIn64.8li"), payloadBytes("QevPlugIn64.8li"));
        makeFolders("C:\\Users\\Public\\Marovek\\QevProjects\\Default");
    }
    void TearDown() override { cleanUp(); }
    // Removes the apps folder and every candidate Photoshop root, so no plug-in folder from
    // another case survives.
    static void cleanUp() {
        removeTree(kAppsFolder);
        for (const std::string& folder : {kNative, kX86, kOther, kElsewhere})
            removeTree(folder);
    }

    // A Photoshop executable (these bytes, or a built program) with its
    // "Plug-ins" folder, configured as PATH under the spelling given.
    static void installPhotoshop(const std::string& exe, const std::string& configured,
                                 const std::string& builtProgram = "") {
        // Fixed bytes suffice where the folder decides bitness; the cases outside both Program
        // Files folders install a built program instead, whose build gives the bitness reported
        // "by its executable".
        if (builtProgram.empty())
            placeFile(exe, "MZ stand-in");
        else
            ASSERT_TRUE(installProgram(builtProgram, exe));
        // Only "Plug-ins" is made here; the installer then has to create the Qev folder inside it,
        // which Failures shows it cannot do when "Plug-ins" is absent.
        makeFolders(folderOf(exe) + "\\Plug-ins");
        // The configured spelling may differ from exe in case and slashes; each call overwrites
        // the config.
        writeBytes(appPath(kId, "Qev_Config.txt"), "PATH = \"" + configured + "\"\n");
    }
    static std::string installLog() { return readBytes(appPath(kId, "Qev_InstallLog.txt")); }
};

} // namespace

// The fixture's SetUp runs once per test, so each case calls it again to clear the previous case's
// files and reship the payloads.
TEST_F(PhotoshopInstaller, BitnessByFolderOrByExecutable) {
    struct Case {
        std::string exe;
        std::string configured;
        std::string builtProgram;
        std::string plugin; // "" when the install fails
        std::string bitnessLine;
    };
    const std::string x86Exe = kX86 + "\\Photoshop CS5\\Photoshop.exe";
    const std::string nativeExe = kNative + "\\Photoshop CS5\\Photoshop.exe";
    // The lower-case, forward-slash spelling must still match the x86 folder. With ExeInfoPlain64
    // the executable gives no bitness, so that case expects failure.
    const Case cases[] = {
        {x86Exe, x86Exe, "", "QevPlugIn.8li", "Photoshop '32' bit installation case!"},
        {nativeExe, nativeExe, "", "QevPlugIn64.8li", "Photoshop '64' bit installation case!"},
        {x86Exe, "c:/program files (x86)/QEV ADOBE/Photoshop CS5/Photoshop.exe", "",
         "QevPlugIn.8li", "Photoshop '32' bit installation case!"},
        // Not the 64-bit folder, though its name starts like it.
        {kOther + "\\Photoshop.exe", kOther + "\\Photoshop.exe", "exeinfo\\ExeInfoVersion32.exe",
         "QevPlugIn.8li", "Photoshop '32' bit installation case (by its executable)!"},
        {kElsewhere + "\\Photoshop.exe", kElsewhere + "\\Photoshop.exe",
         "exeinfo\\ExeInfoVersion64.exe", "QevPlugIn64.8li",
         "Photoshop '64' bit installation case (by its executable)!"},
        {kElsewhere + "\\Photoshop.exe", kElsewhere + "\\Photoshop.exe",
         "exeinfo\\ExeInfoPlain64.exe", "",
         "Photoshop outside the Program Files folders, and its executable tells no bitness!"},
    };
    for (const Case& c : cases) {
        SetUp();
        installPhotoshop(c.exe, c.configured, c.builtProgram);
        const ProcessRun run = runProgram(kInstaller);
        const std::string folder = folderOf(c.exe) + "\\Plug-ins\\Qev";
        const std::vector<std::string> log = timedLog();
        // Index 5 follows executed, [RELEASE], appPath, "NOT existing" and "folder created", so at
        // least six lines are needed before it is read.
        ASSERT_GE(log.size(), 6u) << c.configured;
        EXPECT_EQ(log[5], c.bitnessLine) << c.configured;
        if (c.plugin.empty()) {
            EXPECT_TRUE(run.exitedWith(-1)) << c.configured << ": " << run;
            EXPECT_EQ(installLog(),
                      failure() + "\r\nThe file to install is missing: " + appPath(kId, ".8li"));
            // A failed install leaves the Qev folder empty or absent.
            EXPECT_EQ(listedNames(folder), std::vector<std::string>{}) << c.configured;
            continue;
        }
        EXPECT_TRUE(run.exitedWith(0)) << c.configured << ": " << run;
        EXPECT_EQ(installLog(), "") << c.configured;
        EXPECT_EQ(listedNames(folder), std::vector<std::string>{c.plugin}) << c.configured;
        // The chosen plug-in is copied byte for byte from the shipped payload.
        EXPECT_EQ(readBytes(folder + "\\" + c.plugin), payloadBytes(c.plugin)) << c.configured;
    }
}

TEST_F(PhotoshopInstaller, TimedLogLinesInOrderAndASecondRun) {
    // A '%' in the path is logged as it stands.
    const std::string exe = kNative + "\\Photoshop %s 100%\\Photoshop.exe";
    installPhotoshop(exe, exe);
    ASSERT_TRUE(runProgram(kInstaller).exitedWith(0));
    // The logged plug-in folder uses forward slashes, while the appPath line keeps the configured
    // backslashes.
    const std::string folder = folderOf(exe) + "/Plug-ins/Qev";
    const std::string target = folder + "/QevPlugIn64.8li";
    const std::vector<std::string> firstRun = {"QevInitPhotoshop executed!",
                                               "[RELEASE]",
                                               "appPath = " + exe,
                                               "'" + folder + "' NOT existing!",
                                               "folder created successfully: " + folder,
                                               "Photoshop '64' bit installation case!",
                                               "'" + target + "' created successfully (copied)",
                                               "Installation finished successfully!"};
    EXPECT_EQ(timedLog(), firstRun);

    // Over an installed plug-in: replaced, and the folder is there already.
    writeBytes(appPath(kId, "QevPlugIn64.8li"), "a newer plug-in");
    ASSERT_TRUE(runProgram(kInstaller).exitedWith(0));
    // The second run differs from the first in two places: index 3 becomes "already exists", and
    // the "folder created" line at index 4 is dropped, leaving seven lines.
    std::vector<std::string> secondRun = firstRun;
    secondRun[3] = "'" + folder + "' already exists!";
    secondRun.erase(secondRun.begin() + 4);
    EXPECT_EQ(timedLog(), secondRun);
    EXPECT_EQ(readBytes(target), "a newer plug-in");
}

// Three failures run in one test: the fixture's SetUp runs once, and each installPhotoshop call
// rewrites the config.
TEST_F(PhotoshopInstaller, Failures) {
    // No Photoshop at the configured path.
    writeBytes(appPath(kId, "Qev_Config.txt"), "PATH = \"C:\\nowhere\\Photoshop.exe\"\n");
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1));
    EXPECT_EQ(installLog(), "Error: the specified path to Photoshop application was not "
                            "found!\r\n\\Cffffff(C:\\nowhere\\Photoshop.exe)");
    // The log ends at the fileExists line, with no folder check after it.
    EXPECT_EQ(timedLog(),
              (std::vector<std::string>{"QevInitPhotoshop executed!", "[RELEASE]",
                                        "appPath = C:\\nowhere\\Photoshop.exe",
                                        "MVDiskServer::fileExists(..) returned FALSE"}));

    // No "Plug-ins" folder: the plug-in folder cannot be made in one step.
    const std::string exe = kNative + "\\Photoshop CS5\\Photoshop.exe";
    installPhotoshop(exe, exe);
    removeTree(folderOf(exe) + "\\Plug-ins");
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1));
    EXPECT_EQ(installLog(),
              "An error occurred during installation of Qev for Photoshop. (Folder Creation)\r\n"
              "One possible cause could be unsufficient permissions to write to Photoshop "
              "installation folder.\r\nPlease run Ardune as an administrator and try again to "
              "install Qev for Photoshop!");
    const std::string folder = folderOf(exe) + "/Plug-ins/Qev";
    std::vector<std::string> log = timedLog();
    // There are five lines: the three opening lines, "NOT existing" and the creation error. The
    // bitness line never appears because the folder failure comes first.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3], "'" + folder + "' NOT existing!");
    EXPECT_EQ(log[4], "ERROR creating folder: " + folder);

    // Photoshop running, its plug-in held open: the old one stays whole.
    installPhotoshop(exe, exe);
    placeFile(folderOf(exe) + "\\Plug-ins\\Qev\\QevPlugIn64.8li", "the loaded plug-in");
    // Opened with FILE_SHARE_READ only, so the installer cannot write or replace the plug-in until
    // the handle closes after the run.
    HANDLE held = CreateFileA((folderOf(exe) + "\\Plug-ins\\Qev\\QevPlugIn64.8li").c_str(),
                              GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProcessRun run = runProgram(kInstaller);
    CloseHandle(held);
    EXPECT_TRUE(run.exitedWith(-1)) << run;
    EXPECT_EQ(installLog(), failure());
    // The held plug-in keeps its old bytes, and no other file is left beside it.
    EXPECT_EQ(readBytes(folderOf(exe) + "\\Plug-ins\\Qev\\QevPlugIn64.8li"), "the loaded plug-in");
    EXPECT_EQ(listedNames(folderOf(exe) + "\\Plug-ins\\Qev"),
              std::vector<std::string>{"QevPlugIn64.8li"});
    log = timedLog();
    // There are eight lines: three opening lines, "already exists", bitness, and the three-line
    // copy error with its From and To paths.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[3], "'" + folder + "' already exists!");
    EXPECT_EQ(log[4], "Photoshop '64' bit installation case!");
    EXPECT_EQ(log[5], "Error copying file:");
    EXPECT_EQ(log[6], "  From:'" + appPath(kId, "QevPlugIn64.8li") + "'");
    EXPECT_EQ(log[7], "  To:'" + folder + "/QevPlugIn64.8li'");
}
