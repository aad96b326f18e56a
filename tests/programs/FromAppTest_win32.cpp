// The return program run as a process from its place in "Qevmark", with
// Ardune stand-ins installed under C:\Apps: how Ardune is started, which
// window comes to the front, and the box when Ardune's path is missing.
#include "LaunchFixture.h"
#include "MissingPathBox.h"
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
    // The configured Ardune running with these windows, another installation
    // with its main window (newer, so listed first), the foreground held by
    // the test; then one run of the program, which starts Ardune again.
    void runWithArdunesRunning(const std::vector<std::string>& hubWindows) {
        ASSERT_TRUE(hub.start(kArdune, hubWindows));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherArdune));
        ASSERT_TRUE(otherHub.start(kOtherArdune, {"top:Ardune"}));
        configure("\"" + kArdune + "\"");
        ASSERT_TRUE(baseline.take());
        EXPECT_EQ(runProgramIn(kProgram, kHub, 20000), 0);
        EXPECT_EQ(recordValue(launchRecord(kArdune), "args"), kReturnScript);
    }

    StandInProcess hub;
    StandInProcess otherHub;
    ForegroundBaseline baseline;
};

TEST_F(FromApp, StartsArduneInItsOwnFolderWithTheQuotedReturnScript) {
    const struct {
        std::string stored;
        std::string program;
        std::string runIn; // where the program under test runs
        std::string folder;
    } cases[] = {
        {"\"C:\\Apps\\Hub\\Ardune.exe\"", kArdune, kHub, "C:\\Apps\\Hub"},
        // Blanks never split the program: "C:\Apps\Hub.exe" must not run.
        {"\"C:/Apps/Hub Two/Ardune.exe\"", "C:\\Apps\\Hub Two\\Ardune.exe", kHub,
         "C:\\Apps\\Hub Two"},
        // A bare name is no folder to run in: Ardune starts where the
        // program runs.
        {"\"Ardune.exe\"", "C:\\Apps\\Here\\Ardune.exe", "C:\\Apps\\Here", "C:\\Apps\\Here"},
    };
    ASSERT_TRUE(installProgram("FrontStandIn.exe", "C:\\Apps\\Hub.exe"));
    for (const auto& c : cases) {
        ASSERT_TRUE(installProgram("FrontStandIn.exe", c.program));
        configure(c.stored);
        EXPECT_EQ(runProgramIn(kProgram, c.runIn, 20000), 0) << c.stored;
        const std::string record = launchRecord(c.program);
        ASSERT_FALSE(record.empty()) << c.stored;
        EXPECT_EQ(recordValue(record, "args"), kReturnScript) << c.stored;
        EXPECT_EQ(recordValue(record, "cwd"), c.folder) << c.stored;
        EXPECT_EQ(recordValue(record, "show"), "1") << c.stored;
    }
    EXPECT_TRUE(noLaunchRecord("C:\\Apps\\Hub.exe"));
}

TEST_F(FromApp, RaisesOnlyTheConfiguredArdunesMainWindow) {
    // The owned window is newer than the main window, so listed first.
    ASSERT_NO_FATAL_FAILURE(runWithArdunesRunning({"top:Ardune", "owned:Ardune"}));
    EXPECT_EQ(GetForegroundWindow(), windowOf(hub.processId(), "Ardune"));
    EXPECT_EQ(frontsOf(hub.stop()), std::vector<int>{0});
    EXPECT_EQ(frontsOf(otherHub.stop()), std::vector<int>{});
}

TEST_F(FromApp, NeverRaisesAnotherCaseOrAnotherInstallation) {
    // Class names are one per process whatever their case, so the
    // configured process holds only the decoys.
    ASSERT_NO_FATAL_FAILURE(runWithArdunesRunning({"top:ardune", "top:ArduneX", "owned:Ardun"}));
    ASSERT_NE(windowOf(hub.processId(), "ardune"), nullptr);
    EXPECT_EQ(GetForegroundWindow(), baseline.window());
    EXPECT_EQ(frontsOf(hub.stop()), std::vector<int>{});
    EXPECT_EQ(frontsOf(otherHub.stop()), std::vector<int>{});
}

TEST_F(FromApp, FailedStartGoesUnnoticedAndAnyArduneWindowIsRaised) {
    // Nothing runs from the configured path, so any Ardune will do; the
    // failed start shows no error box and leaves the exit code at 0.
    ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherArdune));
    ASSERT_TRUE(otherHub.start(kOtherArdune, {"top:Ardune"}));
    configure("\"C:\\Apps\\Missing\\Ardune.exe\"");
    ASSERT_TRUE(baseline.take());
    EXPECT_EQ(runProgramIn(kProgram, kHub, 20000), 0);
    EXPECT_EQ(GetForegroundWindow(), windowOf(otherHub.processId(), "Ardune"));
    EXPECT_EQ(frontsOf(otherHub.stop()), std::vector<int>{0});
}

// An Ardune that stopped answering never holds the program: the raise does
// not wait on its window's thread.
TEST_F(FromApp, HungArduneNeverHoldsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(runWithArdunesRunning({"top:Ardune;hung"}));
}

TEST_F(FromApp, MissingPathShowsTheBoxExitsWith1AndStartsNothing) {
    expectMissingPathBox(
        kProgram, kHub, kHub + "\\Qev_Config.txt",
        {nullptr, "OTHER = \"C:\\Apps\\Hub\\Ardune.exe\"\n", "PATH = \n", "PATH = \"\"\n"},
        "Qevmark", "Sorry, cannot launch Ardune.\nCannot find path to Ardune application.",
        kArdune);
}

} // namespace
