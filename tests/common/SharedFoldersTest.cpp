// The folder texts and path builders: fixed texts in every build.
#include "SharedFolders.h"

#include <gtest/gtest.h>

namespace {

// Each folder text is the fixed root followed by a backslash and one more name; the default
// project sits one level below the projects folder.
TEST(SharedFolders, FolderTextsHangBelowTheFixedRoot) {
    EXPECT_STREQ(rootFolder().text(), "C:\\Users\\Public\\Marovek");
    EXPECT_STREQ(pathSeparator().text(), "\\");
    EXPECT_STREQ(appsFolder().text(), "C:\\Users\\Public\\Marovek\\QevApps");
    EXPECT_STREQ(hubFolder().text(), "C:\\Users\\Public\\Marovek\\Qevmark");
    EXPECT_STREQ(projectsFolder().text(), "C:\\Users\\Public\\Marovek\\QevProjects");
    EXPECT_STREQ(defaultProjectFolder().text(), "C:\\Users\\Public\\Marovek\\QevProjects\\Default");
}

// appFile puts the app's folder between the apps folder and the file name, and the wildcard in
// *.obj is kept as plain text. An empty app name still gets a separator on each side, so two
// backslashes appear in a row.
TEST(SharedFolders, BuildersJoinWithABackslash) {
    EXPECT_STREQ(appFile("Maya", "Qev_Config.txt").text(),
                 "C:\\Users\\Public\\Marovek\\QevApps\\Maya\\Qev_Config.txt");
    EXPECT_STREQ(hubFile("Qev_Application.txt").text(),
                 "C:\\Users\\Public\\Marovek\\Qevmark\\Qev_Application.txt");
    EXPECT_STREQ(hubObjectPathFile().text(),
                 "C:\\Users\\Public\\Marovek\\Qevmark\\Qev_ObjectPath.txt");
    EXPECT_STREQ(hubObjectListFile().text(),
                 "C:\\Users\\Public\\Marovek\\Qevmark\\Qev_ObjectList.txt");
    EXPECT_STREQ(defaultProjectFile("*.obj").text(),
                 "C:\\Users\\Public\\Marovek\\QevProjects\\Default\\*.obj");
    // An empty piece contributes nothing.
    EXPECT_STREQ(appFile("", "x").text(), "C:\\Users\\Public\\Marovek\\QevApps\\\\x");
}

// A null text is quoted like the empty one. Unquoting strips a pair only when the text starts and
// ends with a quote. A pair around nothing gives an empty, non-null text, a lone quote gives null,
// and a quote at one end only is left as it is.
TEST(SharedFolders, QuotingAndUnquoting) {
    EXPECT_STREQ(quoteText("C:\\a b\\c.exe").text(), "\"C:\\a b\\c.exe\"");
    EXPECT_STREQ(quoteText("").text(), "\"\"");
    EXPECT_STREQ(quoteText(TextString()).text(), "\"\"");

    const TextString empty = unquoteText("\"\"");
    ASSERT_NE(empty.text(), nullptr);
    EXPECT_STREQ(empty.text(), "");
    EXPECT_EQ(unquoteText("\"").text(), nullptr);
    EXPECT_STREQ(unquoteText("abc").text(), "abc");
    EXPECT_STREQ(unquoteText("\"abc").text(), "\"abc");
    EXPECT_STREQ(unquoteText("abc\"").text(), "abc\"");
    EXPECT_STREQ(unquoteText("\"a\"").text(), "a");
    EXPECT_EQ(unquoteText(TextString()).text(), nullptr);
}

} // namespace
