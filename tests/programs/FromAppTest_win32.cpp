// The return program run as a process from its place in "Qevmark", with
// Ardune stand-ins installed under C:\Apps: how Ardune is started, which
// window comes to the front, and the box when Ardune's path is missing.
#include "LaunchFixture.h"
#include "StandInProcess.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHub = "C:\\Users\\Public\\Marovek\\Qevmark";
const std::string kProgram = kHub + "\\QevmarkFromApp.exe";
const std::string kApps = "C:\\Apps";
const std::string kArdune = "C:\\Apps\\Hub\\Ardune.exe";
const std::string kOtherArdune = "C:\\Apps\\Other\\Ardune.exe";
const std::string kReturnScript =
    "\"C:\\Users\\Public\\Marovek\\Qevmark\\Scripts/QevmarkFromAppScript.ads\"";

class FromApp : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTreeWhenFree(kApps);
        removeTree(kHub);
        ASSERT_TRUE(installProgram("QevmarkFromApp.exe", kProgram));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kArdune));
    }
    void TearDown() override {
        hub.stop();
        otherHub.stop();
        removeTreeWhenFree(kApps);
        removeTree(kHub);
    }
    void configure(const std::string& pathValue) {
        writeBytes(kHub + "\\Qev_Config.txt", "PATH = " + pathValue + "\n");
    }

    StandInProcess hub;
    StandInProcess otherHub;
};

TEST_F(FromApp, StartsArduneInItsOwnFolderWithTheQuotedReturnScript) {
    const struct {
        std::string stored;
        std::string program;
        std::string folder;
    } cases[] = {
        {"\"C:\\Apps\\Hub\\Ardune.exe\"", kArdune, "C:\\Apps\\Hub"},
        // Blanks never split the program: "C:\Apps\Hub.exe" must not run.
        {"\"C:/Apps/Hub Two/Ardune.exe\"", "C:\\Apps\\Hub Two\\Ardune.exe", "C:\\Apps\\Hub Two"},
    };
    ASSERT_TRUE(installProgram("FrontStandIn.exe", "C:\\Apps\\Hub.exe"));
    for (const auto& c : cases) {
        ASSERT_TRUE(installProgram("FrontStandIn.exe", c.program));
        configure(c.stored);
        EXPECT_EQ(runProgramIn(kProgram, kHub, 20000), 0) << c.stored;
        const std::string record = launchRecord(c.program);
        ASSERT_FALSE(record.empty()) << c.stored;
        EXPECT_EQ(recordValue(record, "args"), kReturnScript) << c.stored;
        EXPECT_EQ(recordValue(record, "cwd"), c.folder) << c.stored;
        EXPECT_EQ(recordValue(record, "show"), "1") << c.stored;
    }
    EXPECT_TRUE(noLaunchRecord("C:\\Apps\\Hub.exe"));
}

TEST_F(FromApp, PathWithoutAFolderStartsArduneWhereTheProgramRuns) {
    // The whole path is no folder to run in.
    const std::string here = "C:\\Apps\\Here";
    ASSERT_TRUE(installProgram("FrontStandIn.exe", here + "\\Ardune.exe"));
    configure("\"Ardune.exe\"");
    EXPECT_EQ(runProgramIn(kProgram, here, 20000), 0);
    const std::string record = launchRecord(here + "\\Ardune.exe");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(recordValue(record, "args"), kReturnScript);
    EXPECT_EQ(recordValue(record, "cwd"), here);
}

TEST_F(FromApp, RaisesOnlyTheConfiguredArdunesMainWindow) {
    // The owned window is newer, and so is the other installation's: both
    // are listed before the main window.
    ASSERT_TRUE(hub.start(kArdune, {"top:Ardune", "owned:Ardune"}));
    ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherArdune));
    ASSERT_TRUE(otherHub.start(kOtherArdune, {"top:Ardune"}));
    configure("\"" + kArdune + "\"");
    ForegroundBaseline baseline;
    ASSERT_TRUE(baseline.take());

    EXPECT_EQ(runProgramIn(kProgram, kHub, 20000), 0);
    EXPECT_EQ(GetForegroundWindow(), windowOf(hub.processId(), "Ardune"));
    EXPECT_EQ(recordValue(launchRecord(kArdune), "args"), kReturnScript) << "started again";
    EXPECT_EQ(frontsOf(hub.stop()), std::vector<int>{0});
    EXPECT_EQ(frontsOf(otherHub.stop()), std::vector<int>{});
}

TEST_F(FromApp, NeverRaisesAnotherCaseOrAnotherInstallation) {
    // Class names are one per process whatever their case, so the
    // configured process holds only the decoys.
    ASSERT_TRUE(hub.start(kArdune, {"top:ardune", "top:ArduneX", "owned:Ardun"}));
    ASSERT_NE(windowOf(hub.processId(), "ardune"), nullptr);
    ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherArdune));
    ASSERT_TRUE(otherHub.start(kOtherArdune, {"top:Ardune"}));
    configure("\"" + kArdune + "\"");
    ForegroundBaseline baseline;
    ASSERT_TRUE(baseline.take());

    EXPECT_EQ(runProgramIn(kProgram, kHub, 20000), 0);
    EXPECT_FALSE(launchRecord(kArdune).empty());
    EXPECT_EQ(GetForegroundWindow(), baseline.window());
    EXPECT_EQ(frontsOf(hub.stop()), std::vector<int>{});
    EXPECT_EQ(frontsOf(otherHub.stop()), std::vector<int>{});
}

TEST_F(FromApp, MissingPathShowsTheBoxExitsWith1AndStartsNothing) {
    const char* const configs[] = {nullptr, "OTHER = \"C:\\Apps\\Hub\\Ardune.exe\"\n", "PATH = \n",
                                   "PATH = \"\"\n"};
    for (const char* config : configs) {
        removeTree(kHub + "\\Qev_Config.txt");
        if (config)
            writeBytes(kHub + "\\Qev_Config.txt", config);
        int exitCode = -1;
        const SeenDialog box = runExpectingDialog(kProgram, kHub, exitCode);
        const char* name = config ? config : "no settings file";
        EXPECT_TRUE(box.found) << name;
        EXPECT_EQ(box.title, "Qevmark") << name;
        EXPECT_EQ(box.text, "Sorry, cannot launch Ardune.\nCannot find path to Ardune application.")
            << name;
        EXPECT_EQ(exitCode, 1) << name;
    }
    EXPECT_TRUE(noLaunchRecord(kArdune));
}

} // namespace
