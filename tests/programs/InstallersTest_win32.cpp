// The 3ds Max and Cinema 4D installers, started through the core library as
// Ardune starts them (QevAppInstall with the shipped description files) and
// as plain processes: the payload copied byte for byte, the key recorded,
// and each failure reported by its exact text with nothing left behind.
#include "HubLibrary.h"
#include "InstallFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kInstalls = "C:\\Qev Install Test";
const std::string kMaxFolder = kInstalls + "\\3ds Max";
const std::string kMax = kMaxFolder + "\\3dsmax.exe";
const std::string kMaxScript = kMaxFolder + "\\Scripts\\Startup\\Macro_Qev.ms";
const std::string kCinemaFolder = kInstalls + "\\MAXON\\CINEMA 4D R12";
const std::string kCinema = kCinemaFolder + "\\CINEMA 4D.exe";
const std::string kCinemaScript = kCinemaFolder + "\\library\\scripts\\QevmarkFromCinema4D.csc";
// Size of the text buffer handed to QevAppInstall. GuardedBuffer keeps guards around it, and
// install checks that they are left untouched.
constexpr int kBufferSize = 1024;

// Exact text expected when PATH does not lead to an existing program. The configured path, empty
// when there is none, is placed in the parentheses at the end.
std::string pathNotFound(const std::string& id, const std::string& path) {
    return "Error: the specified path to " + id + " application was not found!\r\n\\Cffffff(" +
           path + ")";
}

// Exact text for a failed write, with the application id inserted in three places. The
// payload-missing case appends one more line to it.
std::string failure(const std::string& id) {
    return "An error occurred during installation of Qev for " + id +
           ".\r\nOne possible cause could be unsufficient permissions to write to " + id +
           " installation folder.\r\nPlease run Ardune as an administrator and try again to "
           "install Qev for " +
           id + "!";
}

class Installers : public ::testing::Test {
  protected:
    HubLibrary hub;

    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        removeTree(kAppsFolder);
        removeTree(kInstalls);
        ASSERT_TRUE(shipApp("Max", {"QevInitMax.exe"}));
        ASSERT_TRUE(shipApp("Cinema4D", {"QevInitCinema4D.exe"}));
        placeFile(appPath("Max", "Macro_Qev.ms"), payloadBytes("Macro_Qev.ms"));
        placeFile(appPath("Cinema4D", "QevmarkFromCinema4D.csc"),
                  payloadBytes("QevmarkFromCinema4D.csc"));
        placeFile(kMax, "MZ stand-in");
        makeFolders(kMaxFolder + "\\Scripts\\Startup");
        placeFile(kCinema, "MZ stand-in");
        makeFolders(kCinemaFolder + "\\library\\scripts");
        configure("Max", kMax);
        configure("Cinema4D", kCinema);
        ASSERT_GT(hub.call("InitializeQev", "C:\\Apps\\Ardune\\"), 0.0f);
    }
    void TearDown() override {
        removeTree(kAppsFolder);
        removeTree(kInstalls);
    }

    static void configure(const std::string& id, const std::string& path) {
        writeBytes(appPath(id, "Qev_Config.txt"), "PATH = \"" + path + "\"\n");
    }
    // FindQevApp answers with a float, which is truncated to the int index that the other library
    // calls take.
    int index(const char* id) { return static_cast<int>(hub.call("FindQevApp", id)); }
    // QevAppInstall with an Ardune-sized buffer; the text it returned.
    float install(const char* id, const char* key, std::string& text) {
        GuardedBuffer buffer(kBufferSize);
        // The tests expect 0.0f on success and 1.0f on failure. The buffer's text is kept only for
        // 1.0f, so text is empty after a success.
        const float result = hub.call("QevAppInstall", key, index(id), &buffer);
        EXPECT_TRUE(buffer.guardsIntact());
        text = result == 1.0f ? buffer.text() : std::string();
        return result;
    }
    float isInstalled(const char* id, const char* key) {
        return hub.call("QevAppIsInstalled", key, index(id));
    }
};

} // namespace

TEST_F(Installers, MaxThroughTheLibraryCopiesThePayloadAndRecordsTheKey) {
    // An older macro already in Startup must be replaced by the payload; the listing below checks
    // that it is the only file left.
    placeFile(kMaxScript, "an older macro");
    std::string text;
    EXPECT_EQ(install("Max", "MAX2011 x64", text), 0.0f) << text;
    EXPECT_EQ(readBytes(kMaxScript), payloadBytes("Macro_Qev.ms"));
    EXPECT_EQ(readBytes(appPath("Max", "Qev_InstallLog.txt")), "");
    // The key is recorded as one LF-terminated line, and QevAppIsInstalled then answers 1.0f for
    // it.
    EXPECT_EQ(readBytes(appPath("Max", "Qev_InstallList.txt")), "MAX2011 x64\n");
    EXPECT_EQ(isInstalled("Max", "MAX2011 x64"), 1.0f);
    EXPECT_EQ(listedNames(kMaxFolder + "\\Scripts\\Startup"),
              std::vector<std::string>{"Macro_Qev.ms"});
}

TEST_F(Installers, CinemaThroughTheLibraryCopiesThePayload) {
    std::string text;
    EXPECT_EQ(install("Cinema4D", "C4D R12", text), 0.0f) << text;
    EXPECT_EQ(readBytes(kCinemaScript), payloadBytes("QevmarkFromCinema4D.csc"));
    EXPECT_EQ(isInstalled("Cinema4D", "C4D R12"), 1.0f);
}

TEST_F(Installers, FailuresReportTheirExactTextAndRecordNothing) {
    struct Case {
        const char* name;
        const char* id;
        void (*arrange)();
        std::string text;
        std::string targetFolder; // must be left without a new file
    };
    // Three cases break PATH: it is missing, it names a folder, or it names a file that is not
    // there. Two break the install: Cinema 4D's library folder is gone, or the Max payload is
    // missing.
    const Case cases[] = {
        {"no PATH", "Max", [] { DeleteFileA(appPath("Max", "Qev_Config.txt").c_str()); },
         pathNotFound("Max", ""), kMaxFolder + "\\Scripts\\Startup"},
        {"PATH a folder", "Max", [] { configure("Max", kMaxFolder); },
         pathNotFound("Max", kMaxFolder), kMaxFolder + "\\Scripts\\Startup"},
        {"PATH to nothing", "Max", [] { configure("Max", kMaxFolder + "\\gone.exe"); },
         pathNotFound("Max", kMaxFolder + "\\gone.exe"), kMaxFolder + "\\Scripts\\Startup"},
        {"no library\\scripts", "Cinema4D", [] { removeTree(kCinemaFolder + "\\library"); },
         failure("Cinema4D"), kCinemaFolder},
        {"payload missing", "Max", [] { DeleteFileA(appPath("Max", "Macro_Qev.ms").c_str()); },
         failure("Max") + "\r\nThe file to install is missing: " + appPath("Max", "Macro_Qev.ms"),
         kMaxFolder + "\\Scripts\\Startup"},
    };
    for (const Case& c : cases) {
        // SetUp runs again here, so each case starts from the full tree and not from what the
        // previous case removed.
        SetUp();
        c.arrange();
        // Both listings are taken after arranging, so the checks below see only what the failed
        // install itself adds.
        const std::vector<std::string> before = listedNames(c.targetFolder);
        std::vector<std::string> appFiles = folderEntries(kAppsFolder + "\\" + c.id);
        std::string text;
        EXPECT_EQ(install(c.id, "KEY 1", text), 1.0f) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(readBytes(appPath(c.id, "Qev_InstallLog.txt")), c.text) << c.name;
        EXPECT_EQ(isInstalled(c.id, "KEY 1"), 0.0f) << c.name;
        EXPECT_FALSE(pathExists(appPath(c.id, "Qev_InstallList.txt"))) << c.name;
        EXPECT_EQ(listedNames(c.targetFolder), before) << c.name;
        // The log is all the failure adds to the application's folder.
        appFiles.push_back("Qev_InstallLog.txt");
        std::sort(appFiles.begin(), appFiles.end());
        appFiles.erase(std::unique(appFiles.begin(), appFiles.end()), appFiles.end());
        EXPECT_EQ(folderEntries(kAppsFolder + "\\" + c.id), appFiles) << c.name;
    }
}

TEST_F(Installers, ExitCodesAsProcesses) {
    EXPECT_TRUE(runProgram(appPath("Max", "QevInitMax.exe")).exitedWith(0));
    EXPECT_TRUE(runProgram(appPath("Cinema4D", "QevInitCinema4D.exe")).exitedWith(0));
    // An empty PATH yields the same not-found text as a missing PATH.
    configure("Max", "");
    EXPECT_TRUE(runProgram(appPath("Max", "QevInitMax.exe")).exitedWith(-1));
    EXPECT_EQ(readBytes(appPath("Max", "Qev_InstallLog.txt")), pathNotFound("Max", ""));
    // Only scripts is removed and library stays, so the installer fails on the missing target
    // folder.
    removeTree(kCinemaFolder + "\\library\\scripts");
    EXPECT_TRUE(runProgram(appPath("Cinema4D", "QevInitCinema4D.exe")).exitedWith(-1));
}
