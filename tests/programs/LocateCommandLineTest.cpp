// The locator's command line, as the core library hands it over from a
// shipped "LOCATE_COMMAND" and as anyone could write it: ids and file names
// that would lead writes or the search out of their folders are refused.
#include "LocateCommandLine.h"

#include <gtest/gtest.h>

#include <string>

// commandLineArguments drops the program name, quoted or not, together with the blanks and tabs
// after it; a null line or a line holding only the name gives an empty string.
TEST(LocateCommandLine, ArgumentsFollowTheProgramName) {
    EXPECT_STREQ(commandLineArguments("\"C:\\a b\\QevLocateApp.exe\" \"Maya\" \"maya.exe\""),
                 "\"Maya\" \"maya.exe\"");
    EXPECT_STREQ(commandLineArguments("QevLocateApp.exe\t Maya maya.exe"), "Maya maya.exe");
    EXPECT_STREQ(commandLineArguments("QevLocateApp.exe"), "");
    EXPECT_STREQ(commandLineArguments(nullptr), "");
}

TEST(LocateCommandLine, SplitsIdAndFileName) {
    struct Case {
        const char* line;
        const char* id;
        const char* fileName;
    };
    // Quotes group a token and are dropped wherever they stand, so Ma"ya joins into Maya; a
    // trailing blank stays part of the file name, and '?' or a dot is accepted.
    const Case cases[] = {
        {"Maya maya.exe", "Maya", "maya.exe"},
        {"  \tMaya\t\tmaya.exe", "Maya", "maya.exe"},
        {"\"Maya\" \"maya.exe\"", "Maya", "maya.exe"},
        {"\"Cinema4D\" \"CINEMA 4D.exe\"", "Cinema4D", "CINEMA 4D.exe"},
        {"\"Maya\" \"My App.exe\"", "Maya", "My App.exe"},
        {"Ma\"ya ma\"ya.exe\"", "Maya", "maya.exe"},
        {"Maya maya?.exe", "Maya", "maya?.exe"},
        {"Maya maya.exe ", "Maya", "maya.exe "},
        {"Maya.2011 maya.exe", "Maya.2011", "maya.exe"},
    };
    for (const Case& c : cases) {
        LocateRequest request;
        ASSERT_TRUE(parseLocateCommandLine(c.line, request)) << c.line;
        EXPECT_STREQ(request.id.text(), c.id) << c.line;
        EXPECT_STREQ(request.fileName.text(), c.fileName) << c.line;
    }
}

TEST(LocateCommandLine, RefusesMalformedLines) {
    // Refused: a missing id or file name, an empty quoted part, an id of "." or ".." or one
    // containing "..", and a separator or drive colon in either part.
    for (const char* line :
         {"", " \t ", "Maya", "Maya ", "Maya \"\"", "\"\" maya.exe", "..\\Qevmark ardune.exe",
          ".. maya.exe", ". maya.exe", "\".\" maya.exe", "a..b maya.exe", "Ma/ya maya.exe",
          "Ma\\ya maya.exe", "C: maya.exe", "Maya ..\\maya.exe", "Maya bin/maya.exe",
          "Maya C:maya.exe"}) {
        LocateRequest request;
        // The id is preset so the check below shows that a refused line leaves the request
        // unchanged.
        request.id = "untouched";
        EXPECT_FALSE(parseLocateCommandLine(line, request)) << "[" << line << "]";
        EXPECT_STREQ(request.id.text(), "untouched") << line;
    }
    LocateRequest request;
    EXPECT_FALSE(parseLocateCommandLine(nullptr, request));
}
