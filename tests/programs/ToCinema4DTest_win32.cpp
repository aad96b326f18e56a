// The Cinema 4D sender run as a process from its application folder, with
// Cinema 4D stand-ins installed under C:\Apps: started every time with the
// quoted script path, and only the configured instance's window raised.
#include "LaunchFixture.h"
#include "MissingPathBox.h"
#include "StandInProcess.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kAppFolder = "C:\\Users\\Public\\Marovek\\QevApps\\Cinema4D";
const std::string kProgram = kAppFolder + "\\QevmarkToCinema4D.exe";
const std::string kApps = "C:\\Apps";
const std::string kCinema = "C:\\Apps\\Maxon C4D\\CINEMA 4D.exe";
const std::string kOtherCinema = "C:\\Apps\\Other C4D\\CINEMA 4D.exe";
// Where the program is started from; Cinema 4D inherits it.
const std::string kWork = "C:\\Apps\\Work";
const std::string kScript =
    "\"C:\\Users\\Public\\Marovek\\QevApps\\Cinema4D\\QevmarkToCinema4D.CSC\"";

class ToCinema4D : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
        ASSERT_TRUE(installProgram("QevmarkToCinema4D.exe", kProgram));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kCinema));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherCinema));
        // Blanks never split the program: "C:\Apps\Maxon.exe" must not run.
        ASSERT_TRUE(installProgram("FrontStandIn.exe", "C:\\Apps\\Maxon.exe"));
        makeFolders(kWork);
        writeBytes(kAppFolder + "\\Qev_Config.txt", "PATH = \"" + kCinema + "\"\n");
    }
    void TearDown() override {
        cinema.stop();
        otherCinema.stop();
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
    }
    // Another Cinema 4D running with a main window, the configured one
    // running with these windows (not at all when there are none), the
    // foreground held by the test; then one run of the program, which
    // starts Cinema 4D with its script from the program's own folder.
    void runWithCinemasRunning(const std::vector<std::string>& cinemaWindows) {
        if (!cinemaWindows.empty()) {
            ASSERT_TRUE(cinema.start(kCinema, cinemaWindows));
        }
        ASSERT_TRUE(otherCinema.start(kOtherCinema, {"top:C4DR_Other"}));
        baseline = std::make_unique<ForegroundBaseline>();
        ASSERT_TRUE(baseline->take());
        EXPECT_EQ(runProgramIn(kProgram, kWork, 20000), 0);
        const std::string record = launchRecord(kCinema);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(recordValue(record, "args"), kScript);
        EXPECT_EQ(recordValue(record, "cwd"), kWork);
        EXPECT_EQ(recordValue(record, "show"), "1");
        EXPECT_TRUE(noLaunchRecord("C:\\Apps\\Maxon.exe"));
        DeleteFileA((kCinema + ".record.txt").c_str());
    }

    StandInProcess cinema;
    StandInProcess otherCinema;
    std::unique_ptr<ForegroundBaseline> baseline;
};

TEST_F(ToCinema4D, RunningCinema4DIsStartedAgainAndItsWindowRaisedInAnyCase) {
    for (const char* mainClass : {"C4DR", "c4dr", "c4dR_MainWindow"}) {
        // Decoys, all newer than the main window: a "C4D" class with another
        // fourth letter, a short one, an owned window, another process.
        ASSERT_NO_FATAL_FAILURE(runWithCinemasRunning(
            {std::string("top:") + mainClass, "top:C4DX_Main", "top:C4D", "owned:C4DR_Owned"}))
            << mainClass;
        EXPECT_EQ(GetForegroundWindow(), windowOf(cinema.processId(), mainClass)) << mainClass;
        EXPECT_EQ(frontsOf(cinema.stop()), std::vector<int>{0}) << mainClass;
        EXPECT_EQ(frontsOf(otherCinema.stop()), std::vector<int>{}) << mainClass;
    }
}

TEST_F(ToCinema4D, DecoysAndOtherProcessesAreNeverRaised) {
    const std::vector<std::string> cases[] = {
        {"top:C4DX_Main", "top:C4D", "owned:C4DR_Owned"},
        {}, // not running: started, and its window is not there yet
    };
    for (const auto& windows : cases) {
        ASSERT_NO_FATAL_FAILURE(runWithCinemasRunning(windows)) << windows.size();
        EXPECT_EQ(GetForegroundWindow(), baseline->window()) << windows.size();
        EXPECT_EQ(frontsOf(cinema.stop()), std::vector<int>{}) << windows.size();
        EXPECT_EQ(frontsOf(otherCinema.stop()), std::vector<int>{}) << windows.size();
    }
}

TEST_F(ToCinema4D, FailedStartGoesUnnoticedAndNothingIsRaised) {
    ASSERT_TRUE(otherCinema.start(kOtherCinema, {"top:C4DR_Other"}));
    writeBytes(kAppFolder + "\\Qev_Config.txt", "PATH = \"C:\\Apps\\Missing\\CINEMA 4D.exe\"\n");
    ForegroundBaseline held;
    ASSERT_TRUE(held.take());
    EXPECT_EQ(runProgramIn(kProgram, kWork, 20000), 0);
    EXPECT_EQ(GetForegroundWindow(), held.window());
    EXPECT_EQ(frontsOf(otherCinema.stop()), std::vector<int>{});
}

// A Cinema 4D that stopped answering never holds the sender.
TEST_F(ToCinema4D, HungCinema4DNeverHoldsTheSender) {
    ASSERT_NO_FATAL_FAILURE(runWithCinemasRunning({"top:C4DR;hung"}));
}

TEST_F(ToCinema4D, MissingPathShowsTheBoxExitsWith1AndStartsNothing) {
    expectMissingPathBox(
        kProgram, kWork, kAppFolder + "\\Qev_Config.txt",
        {nullptr, "PATH = \n", "SMOOTH_ANGLE = 30\n"}, "Qev Ardune >>> Cinema4D",
        "Sorry, cannot launch Cinema4D.\nCannot find path to Cinema4D application.", kCinema);
}

} // namespace
