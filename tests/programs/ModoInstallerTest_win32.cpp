// The Modo installer as a process, over stand-in Modo executables that carry
// product versions and bitnesses: the configuration file copied first, the
// plug-in build chosen by version and bitness, and each refusal by its
// exact text.
#include "InstallFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kId = "Modo";
const std::string kInstaller = kAppsFolder + "\\Modo\\QevInitModo.exe";
const std::string kModoFolder = "C:\\Qev Install Test\\Luxology\\modo";
const std::string kModo = kModoFolder + "\\modo.exe";
const std::string kConfigTarget = kModoFolder + "\\resrc\\Qev_Cat401.cfg";
const std::string kPluginTarget = kModoFolder + "\\extra\\qevio.lx";
const std::vector<std::string> kBuilds = {"Modo401 - 32bits", "Modo401 - 64bits",
                                          "Modo501 - 32bits", "Modo501 - 64bits"};

std::string failure() {
    return "An error occurred during installation of Qev for Modo.\r\nOne possible cause could "
           "be unsufficient permissions to write to Modo installation folder.\r\nPlease run "
           "Ardune as an administrator and try again to install Qev for Modo!";
}

// A missing build is a failed copy like any other; the frame names the file.
std::string buildMissing(const std::string& build) {
    return failure() + "\r\nThe file to install is missing: " + appPath(kId, build + "/qevio.lx");
}

class ModoInstaller : public ::testing::Test {
  protected:
    void SetUp() override {
        cleanUp();
        ASSERT_TRUE(shipApp(kId, {"QevInitModo.exe"}));
        // Modo's own configuration file is not shipped: a stand-in payload.
        placeFile(appPath(kId, "Qev_Cat401.cfg"), payloadBytes("Qev_Cat401.cfg"));
        // Every build a deployment may carry; a case removes those it lacks.
        for (const std::string& build : kBuilds)
            placeFile(appPath(kId, build + "\\qevio.lx"), payloadBytes(build));
        // An older installation, to be replaced.
        placeFile(kConfigTarget, "old configuration");
        placeFile(kPluginTarget, "old plug-in");
    }
    void TearDown() override { cleanUp(); }
    static void cleanUp() {
        removeTree(kAppsFolder);
        removeTree("C:\\Qev Install Test");
    }

    // The stand-in executable (a built fixture) as modo.exe, configured.
    static void installModo(const std::string& fixture) {
        ASSERT_TRUE(installProgram("exeinfo\\" + fixture, kModo)) << fixture;
        writeBytes(appPath(kId, "Qev_Config.txt"), "PATH = \"" + kModo + "\"\n");
    }
    static std::string installLog() { return readBytes(appPath(kId, "Qev_InstallLog.txt")); }
};

} // namespace

TEST_F(ModoInstaller, BuildByVersionAndBitness) {
    const std::vector<std::string> onlyShipped = {"Modo401 - 64bits"};
    struct Case {
        std::string fixture;
        std::vector<std::string> builds; // in the application folder
        std::string log;                 // "" for success
        std::string plugin;              // what "extra\qevio.lx" holds afterwards
    };
    const Case cases[] = {
        {"ExeInfoModo401_64.exe", kBuilds, "", payloadBytes("Modo401 - 64bits")},
        {"ExeInfoModo500_64.exe", kBuilds, "", payloadBytes("Modo401 - 64bits")},
        {"ExeInfoModo501_64.exe", kBuilds, "", payloadBytes("Modo501 - 64bits")},
        {"ExeInfoModo601_64.exe", kBuilds, "", payloadBytes("Modo501 - 64bits")},
        {"ExeInfoModo401_32.exe", kBuilds, "", payloadBytes("Modo401 - 32bits")},
        // A missing build fails its copy; no other build stands in for it.
        {"ExeInfoModo401_64.exe",
         {"Modo401 - 32bits", "Modo501 - 32bits", "Modo501 - 64bits"},
         buildMissing("Modo401 - 64bits"),
         "old plug-in"},
        {"ExeInfoModo501_64.exe", onlyShipped, buildMissing("Modo501 - 64bits"), "old plug-in"},
        {"ExeInfoModo401_32.exe", onlyShipped, buildMissing("Modo401 - 32bits"), "old plug-in"},
        {"ExeInfoModo400_64.exe", kBuilds,
         "Sorry, this version of Modo(400) is too old and is not compatible with Qev.\r\nQev "
         "requires Modo 401 or above.",
         "old plug-in"},
        {"ExeInfoPlain64.exe", kBuilds,
         "Sorry, Qev was not able to detect your Modo version.\r\nQev requires Modo 401 or above.",
         "old plug-in"},
    };
    for (const Case& c : cases) {
        SetUp();
        installModo(c.fixture);
        for (const std::string& build : kBuilds) {
            if (std::find(c.builds.begin(), c.builds.end(), build) == c.builds.end()) {
                ASSERT_TRUE(DeleteFileA(appPath(kId, build + "\\qevio.lx").c_str()));
            }
        }
        const ProcessRun run = runProgram(kInstaller);
        EXPECT_TRUE(run.exitedWith(c.log.empty() ? 0 : -1)) << c.fixture << ": " << run;
        EXPECT_EQ(installLog(), c.log) << c.fixture;
        // The configuration file goes first, whatever Modo turns out to be.
        EXPECT_EQ(readBytes(kConfigTarget), payloadBytes("Qev_Cat401.cfg")) << c.fixture;
        EXPECT_EQ(readBytes(kPluginTarget), c.plugin) << c.fixture;
        EXPECT_EQ(listedNames(kModoFolder + "\\extra"), std::vector<std::string>{"qevio.lx"})
            << c.fixture;
    }
}

TEST_F(ModoInstaller, Failures) {
    // No PATH configured.
    writeBytes(appPath(kId, "Qev_Config.txt"), "");
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1));
    EXPECT_EQ(installLog(),
              "Error: the specified path to Modo application was not found!\r\n\\Cffffff()");
    EXPECT_EQ(readBytes(kConfigTarget), "old configuration");

    // The configuration file is Modo's own and missing from the folder.
    installModo("ExeInfoModo401_64.exe");
    DeleteFileA(appPath(kId, "Qev_Cat401.cfg").c_str());
    EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1));
    EXPECT_EQ(installLog(),
              failure() + "\r\nThe file to install is missing: " + appPath(kId, "Qev_Cat401.cfg"));
    EXPECT_EQ(readBytes(kConfigTarget), "old configuration");
    EXPECT_EQ(readBytes(kPluginTarget), "old plug-in");

    // A missing "resrc" or "extra" folder is not made: that copy fails, and
    // without "resrc" the plug-in is not reached.
    struct Missing {
        std::string folder;
        std::string config; // what each target holds afterwards ("" when none)
        std::string plugin;
    };
    const Missing cases[] = {{"resrc", "", "old plug-in"},
                             {"extra", payloadBytes("Qev_Cat401.cfg"), ""}};
    for (const Missing& c : cases) {
        SetUp();
        installModo("ExeInfoModo401_64.exe");
        removeTree(kModoFolder + "\\" + c.folder);
        EXPECT_TRUE(runProgram(kInstaller).exitedWith(-1)) << c.folder;
        EXPECT_EQ(installLog(), failure()) << c.folder;
        EXPECT_FALSE(pathExists(kModoFolder + "\\" + c.folder)) << c.folder;
        EXPECT_EQ(readBytes(kConfigTarget), c.config) << c.folder;
        EXPECT_EQ(readBytes(kPluginTarget), c.plugin) << c.folder;
    }
}
