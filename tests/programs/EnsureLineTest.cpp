// ensureLineInFile and the Maya installer's paths: the same bytes in every
// build, as the Windows run-time's text mode would write them.
#include "EnsureLine.h"
#include "MayaInstallPaths.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line as written into the MEL file. It must also equal kInstallationSetupLine, as checked
// below.
const std::string kLine = "eval(\"source \\\"startup/QevScript.mel\\\"\");";

// An appended line always follows a CRLF, even when the file already ends in one, so "print
// 1;\r\n" gains a blank line, and a missing or empty file starts with CRLF. The line counts as
// present only as a whole line, ignoring letter case and surrounding blanks and tabs. With "// "
// before it or ";" after it, it is still appended; a lone CR also bounds a line.
TEST(EnsureLine, AppendsOnceAfterALineEnd) {
    const std::string folder = makeScratchFolder("ensure-line");
    struct Case {
        const char* name;
        bool exists;
        std::string before, after;
    } cases[] = {
        {"missing", false, "", "\r\n" + kLine},
        {"empty", true, "", "\r\n" + kLine},
        {"no line end", true, "print 1;", "print 1;\r\n" + kLine},
        {"crlf", true, "print 1;\r\n", "print 1;\r\n\r\n" + kLine},
        {"lf", true, "print 1;\n", "print 1;\n\r\n" + kLine},
        {"held", true, "a\r\n \t" + kLine + "\t \r\nb", "a\r\n \t" + kLine + "\t \r\nb"},
        {"other case", true, "EVAL(\"SOURCE \\\"STARTUP/QEVSCRIPT.MEL\\\"\");",
         "EVAL(\"SOURCE \\\"STARTUP/QEVSCRIPT.MEL\\\"\");"},
        {"lone cr", true, "a\r" + kLine + "\rb", "a\r" + kLine + "\rb"},
        {"inside longer", true, "// " + kLine + "\r\n", "// " + kLine + "\r\n\r\n" + kLine},
        {"longer after", true, kLine + ";\r\n", kLine + ";\r\n\r\n" + kLine},
        // A 0x1A does not end the search, and every byte is kept.
        {"after 0x1a", true, "a\x1a\r\n" + kLine + "\r\nb", "a\x1a\r\n" + kLine + "\r\nb"},
        {"0x1a kept", true, std::string("a\x1a") + "b", std::string("a\x1a") + "b\r\n" + kLine},
        // A 0x1A ends a line: an older editor's end mark after the line (the
        // installer writes it with no line end), or one right before it.
        {"then 0x1a", true, "a\r\n" + kLine + "\x1a", "a\r\n" + kLine + "\x1a"},
        {"then 0x1a crlf", true, "a\r\n" + kLine + "\x1a\r\n", "a\r\n" + kLine + "\x1a\r\n"},
        {"0x1a right before", true, "\x1a" + kLine, "\x1a" + kLine},
    };
    // Files of cases marked missing are not written, so the first call must create them.
    for (const Case& c : cases) {
        const std::string path = folder + c.name + ".mel";
        if (c.exists)
            writeBytes(path, c.before);
        EXPECT_TRUE(ensureLineInFile(path.c_str(), kLine.c_str())) << c.name;
        EXPECT_EQ(readBytes(path), c.after) << c.name;
        // A second call finds the line.
        EXPECT_TRUE(ensureLineInFile(path.c_str(), kLine.c_str())) << c.name;
        EXPECT_EQ(readBytes(path), c.after) << c.name;
    }
}

// An empty line counts as already present. The call returns true, creates no missing file and
// leaves an existing one unchanged.
TEST(EnsureLine, EmptyLineTouchesNothing) {
    const std::string folder = makeScratchFolder("ensure-line-empty");
    EXPECT_TRUE(ensureLineInFile((folder + "missing.mel").c_str(), ""));
    EXPECT_FALSE(pathExists(folder + "missing.mel"));
    writeBytes(folder + "some.mel", "a");
    EXPECT_TRUE(ensureLineInFile((folder + "some.mel").c_str(), ""));
    EXPECT_EQ(readBytes(folder + "some.mel"), "a");
}

// When the parent folder is absent the call returns false, and no folder is created along the way.
TEST(EnsureLine, FailsWhereTheFileCannotBeMade) {
    const std::string folder = makeScratchFolder("ensure-line-fail");
    EXPECT_FALSE(
        ensureLineInFile((folder + "no such folder/userSetup.mel").c_str(), kLine.c_str()));
    EXPECT_FALSE(pathExists(folder + "no such folder"));
}

TEST(MayaInstallPaths, ScriptLines) {
    EXPECT_STREQ(kPerUserSetupLine,
                 "eval(\"source \\\"C:/Users/Public/Marovek/QevApps/Maya/QevScript.mel\\\"\");");
    EXPECT_STREQ(kInstallationSetupLine, kLine.c_str());
}

// The last two path parts are dropped, whichever slash separates them. "D:\maya.exe" has only one
// separator, so the cut gives "D:". A bare name with no separator comes back unchanged.
TEST(MayaInstallPaths, InstallationFolderIsTheParentOfTheExecutablesFolder) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"D:\\Maya\\bin\\maya.exe", "D:\\Maya"},
        {"C:/Program Files/Autodesk/Maya2011/bin/maya.exe", "C:/Program Files/Autodesk/Maya2011"},
        {"D:\\Maya/bin\\maya.exe", "D:\\Maya"},
        {"D:\\maya.exe", "D:"},
        {"maya.exe", "maya.exe"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(mayaInstallationFolder(c.path).text(), c.folder) << c.path;
}

// The user is matched as a whole path part, in any letter case, at its last occurrence. Root is
// everything up to and including the separator before it, and rest is the part after it. Both are
// rewritten with backslashes, and rest ends in one. "Anne" does not match "Ann", and an empty user
// or an empty documents path gives no split.
TEST(MayaInstallPaths, DocumentsFolderSplitAroundTheUser) {
    struct Case {
        const char* documents;
        const char* user;
        bool split;
        const char* root;
        const char* rest;
    } cases[] = {
        {"C:\\Users\\Ann\\Documents", "Ann", true, "C:\\Users\\", "\\Documents\\"},
        {"C:/users/ann/My Documents/", "ANN", true, "C:\\users\\", "\\My Documents\\"},
        // The last occurrence counts.
        {"C:\\Ann\\Users\\Ann\\Documents", "ann", true, "C:\\Ann\\Users\\", "\\Documents\\"},
        {"C:\\Users\\Ann", "Ann", true, "C:\\Users\\", "\\"},
        {"C:\\Users\\Anne\\Documents", "Ann", false, "", ""},
        {"C:\\Users\\Ann\\Documents", "", false, "", ""},
        {"", "Ann", false, "", ""},
    };
    for (const Case& c : cases) {
        // Both start as "untouched", so the test can tell that a failed split leaves them alone.
        TextString root = "untouched", rest = "untouched";
        EXPECT_EQ(splitDocumentsFolder(c.documents, c.user, root, rest), c.split) << c.documents;
        EXPECT_STREQ(root.text(), c.split ? c.root : "untouched") << c.documents;
        EXPECT_STREQ(rest.text(), c.split ? c.rest : "untouched") << c.documents;
    }
}

} // namespace
