// The Photoshop sender run as a process from its application folder against
// a prepared tree, with Photoshop stand-ins installed under C:\Apps: the
// stop at an object without a texture, skipped objects, the script it
// writes, and how it finds, starts and addresses the configured Photoshop.
#include "LaunchFixture.h"
#include "StandInProcess.h"

#include "TestFiles.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kAppFolder = kRoot + "\\QevApps\\Photoshop";
const std::string kProgram = kAppFolder + "\\QevmarkToPhotoshop.exe";
const std::string kObjectList = kRoot + "\\Qevmark\\Qev_ObjectList.txt";
const std::string kProject = kRoot + "\\QevProjects\\Default";
const std::string kScript = kProject + "\\Load3DMesh.jsx";
const std::string kLog = kProject + "\\QevmarkToPhotoshop_LogFile.txt";
const std::string kObjects = kRoot + "\\Qev Test Objects";
// An object of Default itself: its copy beside it is the one the way back
// reads for its layer.
const std::string kOwn = kProject + "\\Own";
const std::string kOwnCopy = kOwn + ".obj.prevAD2PS.obj";
const std::string kApps = "C:\\Apps";
const std::string kPhotoshop = "C:\\Apps\\Adobe PS\\Photoshop.exe";
const std::string kOtherPhotoshop = "C:\\Apps\\Other PS\\Photoshop.exe";
// Blanks never split the program: this one must not run.
const std::string kPlanted = "C:\\Apps\\Adobe.exe";
const std::string kOpenParameter = "\"" + kScript + "\"";

const char* const kBoxText =
    "UVs and/or Texture is missing in this tool. Create UVs and Texture and retry Qev";

// A quad with UVs; a texture path unless told otherwise. Its depth tells
// two quads of one file name apart.
void writeQuad(const std::string& entry, bool withTexture, float depth = 0.5f) {
    MVQevMesh mesh;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        MVVec3 v;
        v.c[0] = corners[i][0];
        v.c[1] = corners[i][1];
        v.c[2] = depth;
        mesh.vertices.add(v);
        mesh.faceIndices.add(i);
        MVUV uv;
        uv.c[0] = corners[i][0];
        uv.c[1] = corners[i][1];
        mesh.cornerUVs.add(uv);
    }
    if (withTexture)
        mesh.texturePath = "C:\\Textures\\skin.png";
    ASSERT_TRUE(mesh.saveToQevFile((entry + ".qev").c_str(), withTexture));
}

// Held open as another program may hold it, without write or delete
// sharing: it can be neither replaced nor removed while that lasts.
HANDLE holdOpen(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string entryPath(const char* name) {
    return kObjects + "\\" + name;
}

bool logHas(const std::string& text) {
    return readBytes(kLog).find(text) != std::string::npos;
}

// The configured stand-in was started with the open request. A start
// without arguments may come before it: each start adds its own record, and
// the open request's is looked for among them, whichever was written last.
::testing::AssertionResult openRequestRecorded() {
    if (hasLaunchWithArgs(kPhotoshop, kOpenParameter))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no start with " << kOpenParameter
                                         << "; recorded: " << readBytes(kPhotoshop + ".record.txt");
}

class ToPhotoshop : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
        removeTree(kObjects);
        DeleteFileA(kScript.c_str());
        ASSERT_TRUE(installProgram("QevmarkToPhotoshop.exe", kProgram));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kPhotoshop));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kOtherPhotoshop));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kPlanted));
        makeFolders(kObjects);
        makeFolders(kProject);
        makeFolders(kRoot + "\\Qevmark");
        writeBytes(kAppFolder + "\\Qev_Config.txt", "PATH = \"" + kPhotoshop + "\"\n");
    }
    void TearDown() override {
        photoshop.stop();
        otherPhotoshop.stop();
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
        removeTree(kObjects);
        for (const char* ext : {".qev", ".obj", ".mtl", ".obj.prevAD2PS.obj"})
            DeleteFileA((kOwn + ext).c_str());
    }
    void listEntries(const std::vector<std::string>& entries) {
        std::string text;
        for (const auto& e : entries)
            text += e + "\n";
        writeBytes(kObjectList, text);
    }
    StandInProcess photoshop;
    StandInProcess otherPhotoshop;
};

TEST_F(ToPhotoshop, ObjectWithoutTextureStopsTheRunWithOneBox) {
    const std::string first = entryPath("First"), second = entryPath("Second"),
                      third = entryPath("Third");
    writeQuad(first, true);
    writeQuad(second, false);
    writeQuad(third, true);
    writeQuad(kOwn, true);
    listEntries({first, kOwn, second, third});
    writeBytes(kScript, "earlier script");
    // Photoshop still holds layers "First" and "Own" of an earlier send: a
    // send that stops hands it nothing, so their copies in Default must stay.
    const std::string keptCopy = kProject + "\\First.obj.prevAD2PS.obj";
    writeBytes(keptCopy, "an earlier object's copy");
    writeBytes(kOwnCopy, "an earlier object's copy");
    int exitCode = -1;
    const SeenDialog box = runExpectingDialog(kProgram, kAppFolder, exitCode);
    EXPECT_TRUE(box.found);
    EXPECT_EQ(box.title, "Qev warning!");
    EXPECT_EQ(box.text, kBoxText);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(dismissDialogOf(kProgram, 1000).found); // one box only
    for (const char* ext : {".obj", ".mtl"})
        EXPECT_TRUE(pathExists(first + ext)) << ext;
    // No copy is made before Photoshop is to be handed the script, not even
    // the one beside an object outside Default.
    EXPECT_FALSE(pathExists(first + ".obj.prevAD2PS.obj"));
    EXPECT_FALSE(pathExists(second + ".obj"));
    EXPECT_FALSE(pathExists(third + ".obj"));
    EXPECT_FALSE(logHas("Third"));
    EXPECT_TRUE(logHas(" numUVs = 4"));
    EXPECT_EQ(readBytes(kScript), "earlier script");
    EXPECT_EQ(readBytes(keptCopy), "an earlier object's copy");
    EXPECT_TRUE(pathExists(kOwn + ".obj"));
    EXPECT_EQ(readBytes(kOwnCopy), "an earlier object's copy");
    EXPECT_TRUE(noLaunchRecord(kPhotoshop));
}

// The script loads the objects in list order, so of two layers of one name
// Photoshop keeps the later: its copy is the one left in Default, whichever
// folder each was sent from.
TEST_F(ToPhotoshop, LaterObjectOfALayerNameKeepsTheCopyInDefault) {
    const std::string outside = entryPath("Head"), inDefault = kProject + "\\Head";
    writeQuad(outside, true, 0.25f);
    writeQuad(inDefault, true, 0.75f);
    const std::string keptCopy = inDefault + ".obj.prevAD2PS.obj";
    for (const auto& order : {std::vector<std::string>{outside, inDefault},
                              std::vector<std::string>{inDefault, outside}}) {
        listEntries(order);
        EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
        ASSERT_NE(readBytes(outside + ".obj"), readBytes(inDefault + ".obj"));
        EXPECT_EQ(readBytes(keptCopy), readBytes(order.back() + ".obj")) << order.back();
        EXPECT_EQ(readBytes(outside + ".obj.prevAD2PS.obj"), readBytes(outside + ".obj"));
    }
    DeleteFileA((inDefault + ".qev").c_str());
}

// A file that another program holds cannot be replaced. The script: the
// run ends before Photoshop is asked, and no copy in Default changes. The
// copy in Default of "Head": it stays, the log names it, and the send goes
// on. Either way that copy is the one the layer "Head" that Photoshop holds
// brings back. (A read-only copy is refused alike on Windows; Wine run as
// root writes over it, so it is not tried here.)
TEST_F(ToPhotoshop, HeldFileLeavesTheCopyInDefaultAsItWas) {
    const std::string head = entryPath("Head");
    writeQuad(head, true);
    writeQuad(kOwn, true);
    listEntries({head, kOwn});
    const std::string keptCopy = kProject + "\\Head.obj.prevAD2PS.obj";
    // The script first: its row expects no start of Photoshop at all.
    for (const std::string& held : {kScript, keptCopy}) {
        const bool scriptHeld = held == kScript;
        writeBytes(kScript, "earlier script");
        writeBytes(keptCopy, "an earlier object's copy");
        writeBytes(kOwnCopy, "an earlier object's copy");
        HANDLE hold = holdOpen(held);
        ASSERT_NE(hold, INVALID_HANDLE_VALUE) << held;
        const int exitCode = runProgramIn(kProgram, kAppFolder, 30000);
        CloseHandle(hold);
        EXPECT_EQ(exitCode, 0) << held;
        EXPECT_EQ(readBytes(keptCopy), "an earlier object's copy") << held;
        EXPECT_EQ(readBytes(kOwnCopy),
                  scriptHeld ? "an earlier object's copy" : readBytes(kOwn + ".obj"))
            << held;
        EXPECT_EQ(readBytes(kScript) == "earlier script", scriptHeld) << held;
        EXPECT_EQ(logHas(" - ERROR when keeping a copy of the OBJ (" + keptCopy + ")"), !scriptHeld)
            << held;
        // The copy beside an object outside Default waits like every other.
        const std::string besideCopy = head + ".obj.prevAD2PS.obj";
        if (scriptHeld) {
            EXPECT_FALSE(pathExists(besideCopy));
            EXPECT_FALSE(logHas("OnePhotoshopIsRunning"));
            EXPECT_TRUE(noLaunchRecord(kPhotoshop));
        } else {
            EXPECT_EQ(readBytes(besideCopy), readBytes(head + ".obj"));
            EXPECT_TRUE(openRequestRecorded());
        }
    }
    DeleteFileA(keptCopy.c_str());
}

TEST_F(ToPhotoshop, MissingMeshIsSkippedAndTheOthersReachTheScript) {
    const std::string first = entryPath("First"), missing = entryPath("Missing"),
                      third = entryPath("Third");
    writeQuad(first, true);
    writeQuad(third, true);
    // Entries are taken as every reader of the list takes them: trimmed.
    listEntries({first, " \t", missing, "\t" + third + " "});
    writeBytes(kProject + "\\Third.obj.prevAD2PS.obj", "an earlier object's copy");
    EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
    EXPECT_TRUE(logHas(" - ERROR when loading Qev file (" + missing + ".qev)"));
    EXPECT_FALSE(pathExists(missing + ".obj"));
    const std::string script = readBytes(kScript);
    const size_t firstAt = script.find("var layerName = \"First\";\r\n");
    const size_t thirdAt = script.find("var layerName = \"Third\";\r\n");
    EXPECT_NE(firstAt, std::string::npos);
    EXPECT_NE(thirdAt, std::string::npos);
    EXPECT_LT(firstAt, thirdAt);
    EXPECT_EQ(script.find("Missing"), std::string::npos);
    std::string escaped;
    for (char c : third + ".obj")
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(script.find("new File( \"" + escaped + "\" )"), std::string::npos);
    // The copy is the OBJ byte for byte, beside it and where the way back
    // looks for it: in the default project folder under the layer's name,
    // replacing an earlier object's. The MTL names the texture.
    EXPECT_EQ(readBytes(first + ".obj.prevAD2PS.obj"), readBytes(first + ".obj"));
    EXPECT_EQ(readBytes(kProject + "\\First.obj.prevAD2PS.obj"), readBytes(first + ".obj"));
    EXPECT_EQ(readBytes(kProject + "\\Third.obj.prevAD2PS.obj"), readBytes(third + ".obj"));
    EXPECT_NE(readBytes(first + ".mtl").find("skin.png"), std::string::npos);
    EXPECT_TRUE(openRequestRecorded());
    EXPECT_TRUE(noLaunchRecord(kPlanted));
}

TEST_F(ToPhotoshop, ObjThatCannotBeWrittenIsSkippedAndItsStaleFileNeverSent) {
    const std::string locked = entryPath("Locked"), good = entryPath("Good");
    writeQuad(locked, true);
    writeQuad(good, true);
    listEntries({locked, good});
    writeBytes(locked + ".obj", "stale obj");
    HANDLE hold = holdOpen(locked + ".obj");
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    const int exitCode = runProgramIn(kProgram, kAppFolder, 30000);
    CloseHandle(hold);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(logHas(" - ERROR when writing OBJ/MTL files (" + locked + ".obj)"));
    EXPECT_FALSE(pathExists(locked + ".obj.prevAD2PS.obj"));
    const std::string script = readBytes(kScript);
    EXPECT_EQ(script.find("Locked"), std::string::npos);
    EXPECT_NE(script.find("var layerName = \"Good\";"), std::string::npos);
    EXPECT_TRUE(openRequestRecorded());
}

TEST_F(ToPhotoshop, DetectionDecidesTheStartAndTheOpenRequestAlwaysGoesOut) {
    const struct Row {
        const char* name;
        std::vector<std::string> ownWindows; // empty: not running
        bool foreignWindow;
        const char* flags; // OnePhotoshopIsRunning, TheGoodOccurenceIsRunning
        bool started;
    } rows[] = {
        {"nothing runs", {}, false, "0 0", true},
        {"only a foreign window", {}, true, "1 0", true},
        {"configured with its window", {"top:Photoshop"}, true, "1 1", false},
        {"configured without a window", {"top:PhotoshopX", "top:photoshop"}, false, "0 0", true},
        {"configured without, foreign with", {"top:PhotoshopX"}, true, "0 0", true},
    };
    const std::string entry = entryPath("Cube");
    writeQuad(entry, true);
    listEntries({entry});
    for (const Row& row : rows) {
        if (!row.ownWindows.empty()) {
            ASSERT_TRUE(photoshop.start(kPhotoshop, row.ownWindows)) << row.name;
        }
        if (row.foreignWindow) {
            ASSERT_TRUE(otherPhotoshop.start(kOtherPhotoshop, {"top:Photoshop"})) << row.name;
        }
        DeleteFileA((kPhotoshop + ".record.txt").c_str());
        EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0) << row.name;
        const std::string flags(row.flags);
        EXPECT_TRUE(logHas(std::string("OnePhotoshopIsRunning = ") + flags[0])) << row.name;
        EXPECT_TRUE(logHas(std::string("TheGoodOccurenceIsRunning = ") + flags[2])) << row.name;
        EXPECT_EQ(logHas("WinExec(" + kPhotoshop + ")"), row.started) << row.name;
        EXPECT_TRUE(
            logHas("ShellExecute(\"open\", \"" + kPhotoshop + "\", \"" + kOpenParameter + "\")"))
            << row.name;
        EXPECT_FALSE(logHas("ShellExecute -> Error")) << row.name;
        EXPECT_TRUE(openRequestRecorded()) << row.name;
        // The start without arguments is recorded too, before or after it.
        if (row.started) {
            EXPECT_TRUE(hasLaunchWithArgs(kPhotoshop, "")) << row.name;
        }
        photoshop.stop();
        otherPhotoshop.stop();
    }
    EXPECT_TRUE(noLaunchRecord(kPlanted));
}

TEST_F(ToPhotoshop, MissingPhotoshopPathIsLoggedAndNothingStarts) {
    const std::string entry = entryPath("Cube");
    writeQuad(entry, true);
    writeQuad(kOwn, true);
    listEntries({entry, kOwn});
    // Photoshop is not handed the script, so the layers "Cube" and "Own" it
    // may hold still bring back their own copies.
    const std::string keptCopy = kProject + "\\Cube.obj.prevAD2PS.obj";
    writeBytes(keptCopy, "an earlier object's copy");
    writeBytes(kOwnCopy, "an earlier object's copy");
    for (const char* config : {"PATH = \n", "PATH = \"\"\n", "SMOOTH_ANGLE = 30\n"}) {
        writeBytes(kAppFolder + "\\Qev_Config.txt", config);
        EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0) << config;
        EXPECT_TRUE(logHas("Photoshop PATH is not configured")) << config;
        EXPECT_FALSE(logHas("OnePhotoshopIsRunning")) << config;
        EXPECT_FALSE(logHas("WinExec(")) << config;
        EXPECT_EQ(readBytes(keptCopy), "an earlier object's copy") << config;
        EXPECT_EQ(readBytes(kOwnCopy), "an earlier object's copy") << config;
    }
    EXPECT_TRUE(noLaunchRecord(kPhotoshop));
}

TEST_F(ToPhotoshop, NothingToSendWritesNoScriptAndTouchesNoPhotoshop) {
    for (const char* list : std::vector<const char*>{"", "\n\n", nullptr}) {
        DeleteFileA(kObjectList.c_str());
        if (list)
            writeBytes(kObjectList, list);
        EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
        EXPECT_TRUE(logHas("Error: objFileNames.size() == 0  -> return error !"));
        EXPECT_FALSE(pathExists(kScript));
    }
    EXPECT_TRUE(noLaunchRecord(kPhotoshop));
}

} // namespace
