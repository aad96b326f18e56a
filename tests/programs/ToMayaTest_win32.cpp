// The Maya sender run as a process from its application folder, with Maya
// stand-ins (FrontStandIn) installed under C:\Apps: the click on the
// receiver of a running Maya, the start with the script otherwise, and no
// wait on any window.
#include "LaunchFixture.h"
#include "MissingPathBox.h"
#include "StandInProcess.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kAppFolder = "C:\\Users\\Public\\Marovek\\QevApps\\Maya";
const std::string kProgram = kAppFolder + "\\QevmarkToMaya.exe";
const std::string kApps = "C:\\Apps";
const std::string kMaya = "C:\\Apps\\Autodesk Maya\\bin\\maya.exe";
const std::string kOtherMaya = "C:\\Apps\\Other Maya\\bin\\maya.exe";
// Another program altogether, owning windows that look like Maya's.
const std::string kDecoyApp = "C:\\Apps\\Decoy\\decoy.exe";
// Where the program is started from; Maya inherits it.
const std::string kWork = "C:\\Apps\\Work";
const std::string kScriptArguments =
    "-script \"C:\\Users\\Public\\Marovek\\QevApps\\Maya\\QevmarkToMaya.mel\"";

const std::string kMainTitle = "Autodesk Maya 2011: untitled";
// Window specs; a title comes last, after the options.
std::string receiverSpec(const std::string& options = "") {
    return "top:QevReceiver" + options + ";title=Qev Maya Event Receiver Window";
}
std::string mainWindowSpec(const std::string& options = "") {
    return "top:QWidget" + options + ";title=" + kMainTitle;
}
const std::string kReceiver = receiverSpec();
const std::string kMainWindow = mainWindowSpec();

// The mouse-button messages (posted or sent) of a serving stand-in's record.
std::vector<std::string> buttonLinesOf(const std::string& record) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find('\n', start);
        if (end == std::string::npos)
            end = record.size();
        const std::string line = record.substr(start, end - start);
        const size_t at = line.find(" message=0x");
        if (at != std::string::npos) {
            const unsigned long message = strtoul(line.c_str() + at + 11, nullptr, 16);
            if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)
                lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// One button down and then one up, posted, at (48, 16).
std::vector<std::string> clickOn(int window) {
    const std::string at = "posted: window=" + std::to_string(window);
    return {at + " message=0x201 wparam=0x0 lparam=0x100030",
            at + " message=0x202 wparam=0x0 lparam=0x100030"};
}

// Polls until the window is no longer minimised; false after a while.
bool restoredInTime(HWND window) {
    for (int waited = 0; waited < 5000; waited += 50) {
        if (!IsIconic(window))
            return true;
        Sleep(50);
    }
    return false;
}

class ToMaya : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
        ASSERT_TRUE(installProgram("QevmarkToMaya.exe", kProgram));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kMaya));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherMaya));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kDecoyApp));
        // Blanks never split the program: "C:\Apps\Autodesk.exe" must not run.
        ASSERT_TRUE(installProgram("FrontStandIn.exe", "C:\\Apps\\Autodesk.exe"));
        makeFolders(kWork);
        writeBytes(kAppFolder + "\\Qev_Config.txt", "PATH = \"" + kMaya + "\"\n");
    }
    void TearDown() override {
        maya.stop();
        otherMaya.stop();
        decoy.stop();
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
    }

    // One run of the program with the foreground held by the test; it must
    // end by itself within the bound.
    void runSender() {
        baseline = std::make_unique<ForegroundBaseline>();
        ASSERT_TRUE(baseline->take());
        EXPECT_TRUE(runProgram(kProgram, ProcessOptions{"", {}, kWork, 20000}).exitedWith(0));
    }
    // The program started Maya, with its script, from its own folder.
    void expectMayaStarted() {
        const std::string record = launchRecord(kMaya);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(recordValue(record, "args"), kScriptArguments);
        EXPECT_EQ(recordValue(record, "cwd"), kWork);
        EXPECT_EQ(recordValue(record, "show"), "1");
        EXPECT_TRUE(noLaunchRecord("C:\\Apps\\Autodesk.exe"));
        DeleteFileA((kMaya + ".record.txt").c_str());
    }

    StandInProcess maya;
    StandInProcess otherMaya;
    StandInProcess decoy;
    std::unique_ptr<ForegroundBaseline> baseline;
};

TEST_F(ToMaya, RunningMayaWithItsReceiverIsRaisedAndClickedOnce) {
    struct Case {
        bool iconic;
        const char* receiverTitle;
    } cases[] = {{false, "Qev Maya Event Receiver Window"},
                 {true, "QEV MAYA EVENT RECEIVER WINDOW"}};
    for (const Case& c : cases) {
        // The main window first: the decoys, newer, come before it in the
        // enumeration, and each would be taken at once if it were looked at.
        ASSERT_TRUE(
            maya.start(kMaya, {mainWindowSpec(c.iconic ? ";iconic" : ""),
                               std::string("top:QevReceiver;title=") + c.receiverTitle,
                               "child:QevReceiverRow;parent=1", "child:QevReceiverButton;parent=2",
                               "top:QWidgetX;title=Maya", "owned:QWidget;parent=0;title=Maya"}));
        ASSERT_TRUE(decoy.start(kDecoyApp, {"top:QWidget;title=Maya"}));
        HWND mainWindow = FindWindowA("QWidget", kMainTitle.c_str());
        ASSERT_EQ(IsIconic(mainWindow) != FALSE, c.iconic);
        ASSERT_NO_FATAL_FAILURE(runSender()) << c.iconic;
        EXPECT_TRUE(noLaunchRecord(kMaya)) << c.iconic;
        if (c.iconic) {
            EXPECT_TRUE(restoredInTime(mainWindow));
        }

        const std::string record = maya.stop();
        ASSERT_NE(record, "") << c.iconic;
        EXPECT_EQ(buttonLinesOf(record), clickOn(3)) << c.iconic << record;
        const std::vector<int> fronts = frontsOf(record);
        EXPECT_FALSE(fronts.empty()) << c.iconic;
        for (int front : fronts)
            EXPECT_EQ(front, 0) << c.iconic;

        const std::string decoyRecord = decoy.stop();
        EXPECT_TRUE(buttonLinesOf(decoyRecord).empty()) << c.iconic;
        EXPECT_TRUE(frontsOf(decoyRecord).empty()) << c.iconic;
    }
}

TEST_F(ToMaya, MayaWithoutItsReceiverIsStartedWithItsScript) {
    struct Case {
        const char* name;
        std::vector<std::string> maya;      // the configured Maya; none: not running
        std::vector<std::string> otherMaya; // another Maya; none: not running
    } cases[] = {
        {"not running", {}, {}},
        {"running without the receiver", {kMainWindow}, {}},
        {"receiver only in another Maya", {kMainWindow}, {kMainWindow, kReceiver}},
    };
    for (const Case& c : cases) {
        if (!c.maya.empty()) {
            ASSERT_TRUE(maya.start(kMaya, c.maya)) << c.name;
        }
        if (!c.otherMaya.empty()) {
            ASSERT_TRUE(otherMaya.start(kOtherMaya, c.otherMaya)) << c.name;
        }
        ASSERT_NO_FATAL_FAILURE(runSender()) << c.name;
        ASSERT_NO_FATAL_FAILURE(expectMayaStarted()) << c.name;
        for (StandInProcess* running : {&maya, &otherMaya}) {
            const std::string record = running->stop();
            EXPECT_TRUE(buttonLinesOf(record).empty()) << c.name;
            EXPECT_TRUE(frontsOf(record).empty()) << c.name;
        }
    }
}

// The receiver's target: its first child's first descendant, else the
// receiver. "First" is the system's own order of the windows, which the
// test reads from the stand-in's windows itself.
TEST_F(ToMaya, ClickGoesToTheFirstChildsFirstDescendantElseTheReceiver) {
    struct Case {
        const char* name;
        std::vector<std::string> receiverTree; // specs 2...; spec 1 is the receiver
    } cases[] = {
        {"receiver without child", {}},
        {"first child without child",
         {"child:QevRowA;parent=1", "child:QevRowB;parent=1", "child:QevCellB;parent=3"}},
        {"two children each with a child",
         {"child:QevRowA;parent=1", "child:QevRowB;parent=1", "child:QevCellA;parent=2",
          "child:QevCellB;parent=3", "child:QevInnerA;parent=4"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> specs = {"top:QWidget;title=Maya", kReceiver};
        std::map<std::string, int> indexOfClass = {{"QevReceiver", 1}};
        for (const std::string& child : c.receiverTree) {
            const size_t name = child.find(':') + 1;
            indexOfClass[child.substr(name, child.find(';') - name)] =
                static_cast<int>(specs.size());
            specs.push_back(child);
        }
        ASSERT_TRUE(maya.start(kMaya, specs)) << c.name;

        HWND receiver = windowOf(maya.processId(), "QevReceiver");
        ASSERT_NE(receiver, nullptr) << c.name;
        HWND expected = receiver;
        if (HWND firstChild = GetWindow(receiver, GW_CHILD))
            if (HWND descendant = GetWindow(firstChild, GW_CHILD))
                expected = descendant;
        char className[256] = "";
        GetClassNameA(expected, className, sizeof className);
        ASSERT_EQ(indexOfClass.count(className), 1u) << c.name << " " << className;

        ASSERT_NO_FATAL_FAILURE(runSender()) << c.name;
        EXPECT_EQ(buttonLinesOf(maya.stop()), clickOn(indexOfClass[className])) << c.name;
        EXPECT_TRUE(noLaunchRecord(kMaya)) << c.name;
    }
}

// A program that stopped answering never holds the sender: not a hung
// window of another program that looks like the receiver, nor a hung Maya,
// whose click waits in its queue until it answers again.
TEST_F(ToMaya, HungWindowsNeverHoldTheSender) {
    ASSERT_TRUE(maya.start(kMaya, {"top:QWidget;title=Maya"}));
    ASSERT_TRUE(decoy.start(kDecoyApp, {receiverSpec(";hung"), "top:QWidget;hung;title=Maya"}));
    ASSERT_NO_FATAL_FAILURE(runSender());
    ASSERT_NO_FATAL_FAILURE(expectMayaStarted());
    EXPECT_TRUE(buttonLinesOf(decoy.stop()).empty());
    maya.stop();

    ASSERT_TRUE(maya.start(kMaya, {mainWindowSpec(";hung;iconic"), receiverSpec(";hung")}));
    ASSERT_NO_FATAL_FAILURE(runSender());
    EXPECT_TRUE(noLaunchRecord(kMaya));
    EXPECT_EQ(buttonLinesOf(maya.stop()), clickOn(1));
}

TEST_F(ToMaya, MissingPathShowsTheBoxExitsWith1AndStartsNothing) {
    expectMissingPathBox(kProgram, kWork, kAppFolder + "\\Qev_Config.txt",
                         {nullptr, "PATH = \n", "SMOOTH_ANGLE = 30\n"}, "Qev Ardune >>> Maya",
                         "Sorry, cannot launch Maya.\nCannot find path to Maya application.",
                         kMaya);
}

} // namespace
