// The stand-in application that the senders' tests use: its mode is told by
// an explicit marker, not by how many arguments it got, and its windows take
// titles with blanks, nesting, the minimised state and a hung thread, and it
// records what is sent to them as well as what is posted.
#include "LaunchFixture.h"
#include "StandInProcess.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kFolder = "C:\\Qev Stand-in Test";
const std::string kApp = kFolder + "\\maya.exe";

class FrontStandIn : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTreeWhenFree(kFolder);
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kApp));
    }
    void TearDown() override {
        app.stop();
        removeTreeWhenFree(kFolder);
    }
    StandInProcess app;
};

} // namespace

TEST_F(FrontStandIn, TwoArgumentsWithoutTheMarkerAreALaunch) {
    EXPECT_TRUE(runProgram(kApp, "-script \"C:\\a b\\QevmarkToMaya.mel\"").exitedWith(0));
    const std::string record = launchRecord(kApp);
    EXPECT_EQ(recordValue(record, "args"), "-script \"C:\\a b\\QevmarkToMaya.mel\"");
}

// A program that starts the application twice, the first start finishing
// last (as a start without arguments can under load): the later record must
// not hide the earlier one.
TEST_F(FrontStandIn, EveryStartAddsItsRecordWhicheverFinishesFirst) {
    ProcessRun late;
    std::thread first([&late] {
        late = runProgram(kApp, ProcessOptions{"", {{"QEV_STANDIN_RECORD_DELAY_MS", "3000"}}, "",
                                               20000});
    });
    Sleep(300); // the first start is under way, waiting to write
    const ProcessRun second = runProgram(kApp, "\"C:\\a b\\Load3DMesh.jsx\"");
    first.join();
    ASSERT_TRUE(late.exitedWith(0)) << late;
    ASSERT_TRUE(second.exitedWith(0)) << second;
    const std::vector<std::string> records = launchRecords(kApp);
    ASSERT_EQ(records.size(), 2u) << readBytes(kApp + ".record.txt");
    std::vector<std::string> args;
    for (const std::string& record : records) {
        EXPECT_NE(recordValue(record, "cmdline").find(kApp), std::string::npos) << record;
        args.push_back(recordValue(record, "args"));
    }
    // Usually the second start's record comes first; either order keeps both.
    std::sort(args.begin(), args.end());
    EXPECT_EQ(args, (std::vector<std::string>{"", "\"C:\\a b\\Load3DMesh.jsx\""}));
}

TEST_F(FrontStandIn, ServesTitledNestedIconicAndHungWindowsAndRecordsSentMessages) {
    ASSERT_TRUE(app.start(kApp, {"top:QWidget;iconic;title=Autodesk Maya 2011: untitled",
                                 "top:QevReceiver;title=Qev Maya Event Receiver Window",
                                 "child:QevPanel;parent=1", "child:QevButton;parent=2",
                                 "top:QevHung;hung;title=Hung Window"}));
    HWND main = windowTitled(app.processId(), "Autodesk Maya 2011: untitled");
    HWND receiver = windowTitled(app.processId(), "Qev Maya Event Receiver Window");
    HWND hung = windowTitled(app.processId(), "Hung Window");
    ASSERT_TRUE(main && receiver && hung);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_FALSE(IsIconic(receiver));
    HWND panel = GetWindow(receiver, GW_CHILD);
    ASSERT_NE(panel, nullptr);
    HWND button = GetWindow(panel, GW_CHILD);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetParent(button), panel);

    DWORD_PTR result = 0;
    EXPECT_TRUE(
        SendMessageTimeoutA(button, WM_LBUTTONDOWN, 0, 0x100030, SMTO_NORMAL, 5000, &result));
    EXPECT_TRUE(PostMessageA(receiver, WM_USER + 5, 1, 2));
    // A hung window never answers; the sender's bound ends the wait.
    EXPECT_FALSE(SendMessageTimeoutA(hung, WM_NULL, 0, 0, SMTO_NORMAL, 300, &result));

    const std::string record = app.stop();
    EXPECT_EQ(record.compare(0, 8, "stopped\n"), 0) << record;
    EXPECT_NE(record.find("sent: window=3 message=0x201 wparam=0x0 lparam=0x100030\n"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("posted: window=1 message=0x405 wparam=0x1 lparam=0x2\n"),
              std::string::npos)
        << record;
}

TEST(WindowSpecs, ParseAndRefuse) {
    std::vector<WindowSpec> specs;
    ASSERT_TRUE(parseWindowSpecs({"top:A;title=x;y z", "owned:B;parent=0;iconic;hung"}, specs));
    EXPECT_EQ(specs[0].title, "x;y z");
    EXPECT_EQ(specs[1].parent, 0);
    EXPECT_TRUE(specs[1].iconic && specs[1].hung);
    EXPECT_EQ(windowSpecText(specs[1]), "owned:B;parent=0;iconic;hung");
    for (const char* bad : {"top:A;parent=0", "child:A;parent=0", "child:A;parent=x",
                            "top:", "side:A", "top:A;shown", "top:;iconic"})
        EXPECT_FALSE(parseWindowSpecs({bad}, specs)) << bad;
}
