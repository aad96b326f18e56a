// The timed log, byte for byte, with the clock under the test's control.
// The log is one state per process: the first test runs before anything
// set a path or started the clock (tests run in the order written here).
#include "LogFile.h"
#include "Clock.h"
#include "DiskServer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Milliseconds returned by fakeClock, so the tests set the time the log sees.
int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

class Log : public ::testing::Test {
  protected:
    void SetUp() override {
        // setClockSource returns the source it replaces, and TearDown puts that source back.
        previous = setClockSource(fakeClock);
        // start() calls initLog at this moment, so a later fakeNow of 5000 + n prints as n ms
        // after the start.
        fakeNow = 5000;
        setLogIndent(0);
    }
    void TearDown() override { setClockSource(previous); }
    // A started log in a fresh folder at time 5.000 s.
    void start() {
        setLogFilePath(file.c_str());
        initLog();
    }
    std::string folder = makeScratchFolder(
        std::string("log-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = folder + "Qev_Test_Log.txt";
    ClockSource previous = nullptr;
};

TEST_F(Log, BeforeInitLogLinesShowTimeZero) {
    TextString here;
    ASSERT_TRUE(MVDiskServer::getCurrentDirectory(here));
    ASSERT_TRUE(MVDiskServer::setCurrentDirectory(folder.c_str()));
    // With no path and no started log, the line goes nowhere, and no LogFile.txt appears in the
    // current folder.
    logPrintf("no path yet"); // lost: no path, no file
    EXPECT_FALSE(pathExists(folder + "LogFile.txt"));

    setLogFilePath(file.c_str());
    // Setting a path does not start the clock, so at 987654 ms the line still reads 0.0s.
    fakeNow = 987654;
    logPrintf("early %d", 1);
    EXPECT_EQ(readBytes(file), "0.0s: early 1\r\n");
    MVDiskServer::setCurrentDirectory(here);
}

TEST_F(Log, LinesAreStampedAndEndedWithCrLf) {
    writeBytes(file, "old run\r\n");
    start();
    // initLog empties the file left by an earlier run.
    EXPECT_EQ(readBytes(file), ""); // emptied at the start

    logPrintf("[RELEASE]");
    // 12345 ms after the start prints as 12.3s, and 12345 + 47700 = 60045 ms prints as 60.0s.
    fakeNow += 12345;
    // Outside text holding a format and a line end goes through "%s" as is.
    logPrintf(" curPath = %s", "C:\\odd %s %n\\path\nnext");
    fakeNow += 47700;
    logPrintf("two\nlines %d", 2);
    // Each \n in the text becomes CR LF, and the continuation line gets no stamp of its own.
    EXPECT_EQ(readBytes(file), "0.0s: [RELEASE]\r\n"
                               "12.3s:  curPath = C:\\odd %s %n\\path\r\nnext\r\n"
                               "60.0s: two\r\nlines 2\r\n");
}

TEST_F(Log, InitLogRestartsTheClockAndClearLogDoesNot) {
    start();
    fakeNow += 2500;
    logPrintf("a");
    fakeNow += 1000;
    // initLog at 8500 ms restarts the clock and empties the file, so b is stamped 1.0s. clearLog
    // then empties the file again without restarting the clock, so c, 2000 ms after the restart,
    // reads 2.0s.
    initLog();
    fakeNow += 1000;
    logPrintf("b");
    clearLog();
    fakeNow += 1000;
    logPrintf("c");
    EXPECT_EQ(readBytes(file), "2.0s: c\r\n");
}

TEST_F(Log, WithoutAPathItLogsInTheCurrentFolder) {
    TextString here;
    ASSERT_TRUE(MVDiskServer::getCurrentDirectory(here));
    ASSERT_TRUE(MVDiskServer::setCurrentDirectory(folder.c_str()));
    setLogFilePath(TextString());
    initLog();
    TextString expected;
    MVDiskServer::getCurrentDirectory(expected);
    // With no path set, initLog takes the current folder and appends "/LogFile.txt" with a forward
    // slash.
    EXPECT_STREQ(logFilePath().text(), (expected + "/LogFile.txt").text());
    logPrintf("here");
    MVDiskServer::setCurrentDirectory(here);
    EXPECT_EQ(readBytes(folder + "LogFile.txt"), "0.0s: here\r\n");
}

TEST_F(Log, ALongLineIsCutAt2047Characters) {
    start();
    fakeNow += 1000;
    logPrintf("%s", std::string(5000, 'x').c_str());
    const std::string prefix = "1.0s: ";
    // kMaxLogLineChars counts the stamp too: the 6 characters of "1.0s: " leave kMaxLogLineChars -
    // 6 x's before the line end.
    std::string expected = prefix + std::string(kMaxLogLineChars - prefix.size(), 'x') + "\r\n";
    EXPECT_EQ(readBytes(file), expected);

    // Exactly full, and a deep indentation that alone would overflow.
    start();
    logPrintf("%s", std::string(kMaxLogLineChars - 6, 'y').c_str());
    // Indentation is two blanks per level, so 5000 levels would be 10000 blanks. The line fills
    // with blanks, and its text is cut away entirely.
    logIndent(5000);
    logPrintf("lost behind the blanks");
    setLogIndent(0);
    expected = "0.0s: " + std::string(kMaxLogLineChars - 6, 'y') + "\r\n" +
               "0.0s: " + std::string(kMaxLogLineChars - 6, ' ') + "\r\n";
    EXPECT_EQ(readBytes(file), expected);

    // Line ends within a cut line become CR LF after the cut.
    start();
    logPrintf("%s", (std::string(kMaxLogLineChars - 7, 'z') + "\n\n").c_str());
    // The stamp and the z's take kMaxLogLineChars - 1 characters, so one \n fits and the second is
    // cut. The kept \n then becomes CR LF, followed by the line's own CR LF, so the added CR does
    // not count against the limit.
    expected = "0.0s: " + std::string(kMaxLogLineChars - 7, 'z') + "\r\n" + "\r\n";
    EXPECT_EQ(readBytes(file), expected);
}

TEST_F(Log, IndentationLevels) {
    start();
    logIndent(2);
    logPrintf("deep");
    // Unindenting past zero stops at 0, but logIndent(-3) takes the level below zero, where lines
    // get no blanks. Adding 4 then gives 1.
    logUnindent(5);
    EXPECT_EQ(logIndentLevel(), 0);
    logPrintf("flat");
    logIndent(-3);
    EXPECT_EQ(logIndentLevel(), -3);
    logPrintf("still flat");
    logIndent(4);
    EXPECT_EQ(logIndentLevel(), 1);
    logPrintf("one");
    setLogIndent(-2);
    // setLogIndent stores 0 for a negative value.
    EXPECT_EQ(logIndentLevel(), 0);
    EXPECT_EQ(readBytes(file),
              "0.0s:     deep\r\n0.0s: flat\r\n0.0s: still flat\r\n0.0s:   one\r\n");
}

TEST_F(Log, ScopesIndentAndLogTheirTextsLiterally) {
    start();
    {
        LogScope scope;
        // The begin text is logged verbatim, with "%d" untouched, and the scope indents by 1 level
        // (two blanks).
        scope.begin("begin %d", "end %s", 1);
        scope.begin("again", "other end", 3); // already begun: ignored
        logPrintf("inside");
        LogScope never;
        // Calling end on a scope that was never begun logs nothing.
        never.end();
    }
    // Leaving the block ended the scope, so "end %s" was logged unindented after "inside".
    logPrintf("after");
    LogScope plain;
    // Begun with only a level count, the scope indents by 2 levels (four blanks) and logs no
    // texts. The second end does nothing.
    plain.begin(2);
    logPrintf("plain");
    plain.end();
    plain.end();
    EXPECT_EQ(logIndentLevel(), 0);
    EXPECT_EQ(readBytes(file), "0.0s: begin %d\r\n0.0s:   inside\r\n0.0s: end %s\r\n"
                               "0.0s: after\r\n0.0s:     plain\r\n");
}

TEST_F(Log, AnUnwritableFileLosesLinesQuietly) {
    // This path lies in a folder that does not exist. The lines and clearLog fail quietly, and no
    // folder is created.
    setLogFilePath((folder + "missing folder/log.txt").c_str());
    initLog();
    logPrintf("lost");
    clearLog();
    EXPECT_FALSE(pathExists(folder + "missing folder"));
}

TEST(Clock, SourceCanBeReplacedAndRestored) {
    const int64_t a = clockMs();
    const int64_t b = clockMs();
    EXPECT_LE(a, b);
    const ClockSource system = setClockSource(fakeClock);
    fakeNow = 42;
    EXPECT_EQ(clockMs(), 42);
    // Passing nullptr returns the fake it replaces. The test then expects the system clock back,
    // reading no earlier than b.
    EXPECT_EQ(setClockSource(nullptr), fakeClock);
    // The first replacement returned systemClockMs, the source in place when this test began.
    EXPECT_EQ(system, systemClockMs);
    EXPECT_GE(clockMs(), b);
}

} // namespace
