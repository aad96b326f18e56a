// The locator as Ardune runs it ("LOCATE_COMMAND" of the shipped description
// files, through the library) and as a process with its own Program Files
// folders: what it writes, the order of its search, and the command lines
// it refuses without touching a file.
#include "HubLibrary.h"
#include "InstallFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The shipped-command case uses the real Program Files folder; the other tests point the locator
// at kNative and kX86 through its environment.
const std::string kProgramFiles = "C:\\Program Files";
const std::string kMaya = kProgramFiles + "\\Qev Autodesk\\Maya2011\\bin\\maya.exe";
const std::string kCinema = kProgramFiles + "\\Qev MAXON\\CINEMA 4D R12\\CINEMA 4D.exe";
const std::string kFixture = "C:\\Qev Locate";
const std::string kNative = kFixture + "\\PF64";
const std::string kX86 = kFixture + "\\PF86";
const std::string kId = "Locate";

std::string pathList(const std::string& id) {
    return readBytes(appPath(id, "Qev_AppPathList.txt"));
}
std::string config(const std::string& id) {
    return readBytes(appPath(id, "Qev_Config.txt"));
}
// Qev_Config.txt holds one such line naming the first match that is a file, or an empty path when
// there is none.
std::string pathLine(const std::string& path) {
    return "PATH = \"" + path + "\"\n";
}

// Where the locator must find name below folder, in its order: a folder's
// own match, then each sub-folder's in the order the system lists them.
void expectedMatches(const std::string& folder, const std::string& name, int depth,
                     std::vector<std::string>& out) {
    // pathExists accepts folders too, so a folder named like the file is listed here, just as the
    // locator lists it.
    if (pathExists(folder + "\\" + name))
        out.push_back(folder + "\\" + name);
    // depth counts the levels still searched below folder: with 3, a file in A\B\C is found but
    // one in A\B\C\D is not.
    if (depth > 0)
        for (const std::string& sub : listedFolders(folder))
            expectedMatches(folder + "\\" + sub, name, depth - 1, out);
}

std::string listOf(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += path + "\n";
    // An empty list is a single newline, the content the locator writes when it finds nothing.
    return text.empty() ? "\n" : text;
}

class Locator : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts and ends without the applications folder, the fixture tree and the Qev
        // vendor folders, so leftovers from an earlier run cannot appear as matches.
        removeTree(kAppsFolder);
        removeTree(kFixture);
        removeTree(kProgramFiles + "\\Qev Autodesk");
        removeTree(kProgramFiles + "\\Qev MAXON");
        // An application folder of the tests' own.
        ASSERT_TRUE(installProgram("QevLocateApp.exe", appPath(kId, "QevLocateApp.exe")));
    }
    void TearDown() override {
        removeTree(kAppsFolder);
        removeTree(kFixture);
        removeTree(kProgramFiles + "\\Qev Autodesk");
        removeTree(kProgramFiles + "\\Qev MAXON");
    }

    // The locator with the fixture's folders as both Program Files folders.
    ProcessRun locate(const std::string& arguments, const std::string& native = kNative,
                      const std::string& x86 = kX86) {
        ProcessOptions options;
        options.arguments = arguments;
        // ProgramW6432 and ProgramFiles both take native, so one argument moves both 64-bit roots,
        // while x86 moves only ProgramFiles(x86).
        options.environment = {
            {"ProgramW6432", native}, {"ProgramFiles", native}, {"ProgramFiles(x86)", x86}};
        return runProgram(appPath(kId, "QevLocateApp.exe"), options);
    }
};

} // namespace

TEST_F(Locator, ShippedCommandsThroughTheLibrary) {
    for (const char* id : {"Maya", "Cinema4D", "Modo"})
        ASSERT_TRUE(shipApp(id, {"QevLocateApp.exe"})) << id;
    placeFile(kMaya, "MZ");
    placeFile(kCinema, "MZ");
    HubLibrary hub;
    ASSERT_TRUE(hub.loaded());
    ASSERT_GT(hub.call("InitializeQev", "C:\\Apps\\Ardune\\"), 0.0f);
    struct Case {
        const char* id;
        std::string found;
    };
    // Modo has no executable placed, so its list is a lone newline and its PATH is empty; each
    // list file is waited for before it is read.
    for (const Case& c : {Case{"Maya", kMaya}, Case{"Cinema4D", kCinema}, Case{"Modo", ""}}) {
        const double index = hub.call("FindQevApp", c.id);
        EXPECT_EQ(hub.call("CallQevAppCommand", "LOCATE_COMMAND", index), 0.0f) << c.id;
        ASSERT_TRUE(waitForFile(appPath(c.id, "Qev_AppPathList.txt"), 15000)) << c.id;
        EXPECT_EQ(pathList(c.id), c.found.empty() ? "\n" : c.found + "\n") << c.id;
        EXPECT_EQ(config(c.id), pathLine(c.found)) << c.id;
    }
}

TEST_F(Locator, SearchOrderDepthAndFoldersSearchedOnce) {
    // Seven files lie within three levels: the native root, A, A\B\C, Z and M, and the x86 root
    // and its Y; the two under D are four and five levels down and are left out.
    for (const std::string& folder : {kNative, kNative + "\\A", kNative + "\\A\\B\\C",
                                      kNative + "\\Z", kNative + "\\M", kX86, kX86 + "\\Y"})
        placeFile(folder + "\\app.exe", "MZ");
    placeFile(kNative + "\\A\\B\\C\\D\\app.exe", "MZ"); // four levels down
    placeFile(kNative + "\\A\\B\\C\\D\\E\\app.exe", "MZ");
    std::vector<std::string> expected;
    // The expected order comes from the folders as the system lists them, so the test does not
    // depend on name order.
    expectedMatches(kNative, "app.exe", 3, expected);
    expectedMatches(kX86, "app.exe", 3, expected);
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(expected[0], kNative + "\\app.exe");

    EXPECT_TRUE(locate("Locate app.exe").exitedWith(0));
    EXPECT_EQ(pathList(kId), listOf(expected));
    EXPECT_EQ(config(kId), pathLine(kNative + "\\app.exe"));

    // Both variables naming one folder: searched once.
    EXPECT_TRUE(locate("Locate app.exe", kNative, kNative).exitedWith(0));
    expected.clear();
    expectedMatches(kNative, "app.exe", 3, expected);
    EXPECT_EQ(pathList(kId), listOf(expected));
}

TEST_F(Locator, FolderOfTheNameIsListedButNeverThePath) {
    // A folder named app.exe is listed but never becomes the PATH; once it is the only match, PATH
    // is empty.
    makeFolders(kNative + "\\app.exe");
    placeFile(kX86 + "\\Y\\app.exe", "MZ");
    EXPECT_TRUE(locate("Locate app.exe").exitedWith(0));
    EXPECT_EQ(pathList(kId), kNative + "\\app.exe\n" + kX86 + "\\Y\\app.exe\n");
    EXPECT_EQ(config(kId), pathLine(kX86 + "\\Y\\app.exe"));

    removeTree(kX86);
    EXPECT_TRUE(locate("Locate app.exe").exitedWith(0));
    EXPECT_EQ(pathList(kId), kNative + "\\app.exe\n");
    EXPECT_EQ(config(kId), pathLine(""));
}

TEST_F(Locator, CommandLines) {
    placeFile(kNative + "\\Vendor\\My App.exe", "MZ");
    placeFile(kNative + "\\Vendor\\app.exe", "MZ");
    struct Case {
        const char* arguments;
        std::string found; // the one match, when it runs
    };
    for (const Case& c : {Case{"Locate\tapp.exe", kNative + "\\Vendor\\app.exe"},
                          Case{"  \"Locate\"  \"My App.exe\"", kNative + "\\Vendor\\My App.exe"},
                          Case{"Locate missing.exe", ""}}) {
        // The list file is deleted between cases so each comparison sees only what that run wrote.
        DeleteFileA(appPath(kId, "Qev_AppPathList.txt").c_str());
        EXPECT_TRUE(locate(c.arguments).exitedWith(0)) << c.arguments;
        EXPECT_EQ(pathList(kId), c.found.empty() ? "\n" : c.found + "\n") << c.arguments;
        EXPECT_EQ(config(kId), pathLine(c.found)) << c.arguments;
    }

    // Malformed: exit -1, and neither this application's files nor
    // Ardune's own settings are touched.
    const std::string hubConfig = "C:\\Users\\Public\\Marovek\\Qevmark\\Qev_Config.txt";
    // Ardune's own settings file is planted so the refused lines can be shown to leave it
    // unchanged and to write no list beside it.
    placeFile(hubConfig, "PATH = \"C:\\Apps\\Ardune\\Ardune.exe\"\n");
    writeBytes(appPath(kId, "Qev_Config.txt"), "PATH = \"kept\"\n");
    writeBytes(appPath(kId, "Qev_AppPathList.txt"), "kept\n");
    // Each of these must exit with -1: an empty id or file name, an id of "." or one holding "..",
    // a separator or a drive, and a file name that carries a path.
    for (const char* arguments :
         {"", "   \t ", "Locate", "Locate \"\"", "..\\Qevmark app.exe", "\"..\\Qevmark\" app.exe",
          "Loc/ate app.exe", "C:\\x app.exe", "\"\" app.exe", "Locate ..\\app.exe",
          "Locate Vendor\\app.exe", ". app.exe", "\".\" app.exe"}) {
        const ProcessRun run = locate(arguments);
        EXPECT_TRUE(run.exitedWith(-1)) << "[" << arguments << "] " << run;
    }
    EXPECT_EQ(config(kId), "PATH = \"kept\"\n");
    EXPECT_EQ(pathList(kId), "kept\n");
    EXPECT_EQ(readBytes(hubConfig), "PATH = \"C:\\Apps\\Ardune\\Ardune.exe\"\n");
    EXPECT_FALSE(pathExists("C:\\Users\\Public\\Marovek\\Qevmark\\Qev_AppPathList.txt"));
    // The id "." would name the applications' folder itself.
    for (const char* name : {"Qev_AppPathList.txt", "Qev_Config.txt"})
        EXPECT_FALSE(pathExists(std::string("C:\\Users\\Public\\Marovek\\QevApps\\") + name));
}
