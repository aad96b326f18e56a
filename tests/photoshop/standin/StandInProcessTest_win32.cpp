// The stand-in Photoshop as a process: the running instance and its window,
// a launch handed over to it, and the artist's action on the script's layer
// through the real plug-in, down to the ".qev" of the way back.
#include "Load3DMeshScript.h"
#include "MeshArrays.h"
#include "TestFiles.h"
#include "WinTestSupport.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::string kTree = "C:\\Users\\Public\\Marovek";
const std::string kProject = kTree + "\\QevProjects\\Default\\";
const std::string kQevmarkFromApp = kTree + "\\Qevmark\\QevmarkFromApp.exe";
const std::string kScript = kProject + "Load3DMesh.jsx";

// One textured quad as the sender writes it (text mode: CR LF).
const char* const kSentObj = "mtllib Tile.mtl\r\nusemtl defaultMat\r\n\r\n"
                             "v -1 0.5 0\r\nv 1 0.5 0\r\nv 1 -0.5 0.25\r\nv -1 -0.5 0.25\r\n"
                             "vt 0 1\r\nvt 1 1\r\nvt 1 0\r\nvt 0 0\r\n"
                             "f 1/1 2/2 3/3 4/4\r\n";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

std::string keyOf(const std::string& line) {
    return line.substr(0, line.find('='));
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string testFolder() {
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

class StandInProcess : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder("ps-standin-app") + "Adobe Photoshop\\";
    std::string photoshop = folder + "Photoshop.exe";
    std::string recordPath = photoshop + ".record.txt";
    std::vector<HANDLE> started;

    void SetUp() override {
        removeTree(kTree);
        makeFolders(kProject);
        ASSERT_TRUE(installProgram("RecordLaunch.exe", kQevmarkFromApp));
        ASSERT_TRUE(installProgram("PhotoshopStandIn.exe", photoshop));
    }
    void TearDown() override {
        for (HANDLE process : started) {
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
                TerminateProcess(process, 99);
            CloseHandle(process);
        }
    }

    void installPlugIn() {
        ASSERT_TRUE(installProgram(QEV_PLUGIN_FILE, folder + "Plug-ins\\Qev\\" + QEV_PLUGIN_FILE));
    }

    // Started as QevmarkToPhotoshop starts it when it is not running: bare.
    HANDLE startBare() {
        std::string commandLine = "\"" + photoshop + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(photoshop.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                            folder.c_str(), &startup, &process)) {
            ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
            return nullptr;
        }
        CloseHandle(process.hThread);
        started.push_back(process.hProcess);
        return process.hProcess;
    }

    // Opened with the script, as QevmarkToPhotoshop opens it.
    HANDLE openScript() {
        const std::string parameters = "\"" + kScript + "\"";
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = "open";
        info.lpFile = photoshop.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = SW_SHOW;
        if (!ShellExecuteExA(&info) || !info.hProcess)
            return nullptr;
        started.push_back(info.hProcess);
        return info.hProcess;
    }

    static DWORD exitCode(HANDLE process, DWORD timeoutMs) {
        DWORD code = STILL_ACTIVE;
        if (!process)
            return code;
        const DWORD waited = WaitForSingleObject(process, timeoutMs);
        if (waited == WAIT_OBJECT_0)
            GetExitCodeProcess(process, &code);
        else
            ADD_FAILURE() << "process not ended: wait " << waited << ", error " << GetLastError();
        return code;
    }

    // The top-level "Photoshop" window of that process.
    static HWND windowOf(HANDLE process, int timeoutMs) {
        for (int waited = 0; waited <= timeoutMs; waited += 20) {
            for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "Photoshop", nullptr));) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == GetProcessId(process))
                    return w;
            }
            Sleep(20);
        }
        return nullptr;
    }

    std::string recordUntil(const std::string& key, int timeoutMs) {
        std::string record;
        for (int waited = 0; waited <= timeoutMs; waited += 50) {
            record = readBytes(recordPath);
            if (record.find("\n" + key + "=") != std::string::npos)
                break;
            Sleep(50);
        }
        return record;
    }

    void writeSentLayer() {
        writeBytes(kProject + "Tile.obj", kSentObj);
        writeBytes(kProject + "Tile.obj.prevAD2PS.obj", kSentObj);
        writeBytes(kProject + "Tile.mtl", "newmtl defaultMat\r\nmap_Kd C:/Art/tile.png\r\n");
        std::string script;
        for (char c : buildLoad3DMeshScript({kProject + "Tile"}, {kProject + "Tile.obj"})) {
            if (c == '\n')
                script += '\r';
            script += c;
        }
        writeBytes(kScript, script);
    }
};

TEST_F(StandInProcess, RunningInstanceTakesTheHandedOverScriptAndRunsTheAction) {
    installPlugIn();
    writeSentLayer();
    HANDLE instance = startBare();
    ASSERT_NE(instance, nullptr);
    HWND window = windowOf(instance, 10000);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForFile(recordPath, 10000));

    // A second bare start finds the instance and leaves.
    EXPECT_EQ(exitCode(startBare(), 10000), 0u);
    EXPECT_EQ(readBytes(recordPath), "start=\"" + photoshop + "\"\ncwd=" +
                                         folder.substr(0, folder.size() - 1) + "\nshow=-1\n");

    HANDLE launcher = openScript();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(exitCode(launcher, 40000), 0u) << "the launch was handed over";
    const std::vector<std::string> record = lines(recordUntil("done", 60000));

    std::vector<std::string> keys;
    for (const std::string& line : record)
        keys.push_back(keyOf(line));
    ASSERT_EQ(keys, (std::vector<std::string>{"start", "cwd", "show", "start", "cwd", "show",
                                              "script", "layer", "export", "action", "done"}));
    EXPECT_NE(record[3].find("\"" + kScript + "\""), std::string::npos) << record[3];
    EXPECT_EQ(record[4], "cwd=" + testFolder());
    EXPECT_EQ(record[5], "show=5");
    EXPECT_EQ(record[6], "script=" + kScript);
    EXPECT_TRUE(startsWith(record[7],
                           "layer=Tile obj=" + kProject + "Tile.obj faces=1 vertices=4 read_ms="))
        << record[7];
    EXPECT_TRUE(startsWith(record[8], "export=" + kProject + "Tile.obj triangles=2 ms="))
        << record[8];
    EXPECT_TRUE(startsWith(record[9], "action=0 ms=")) << record[9];
    EXPECT_NE(record[9].find(" peak_working_set="), std::string::npos) << record[9];
    EXPECT_NE(record[9].find(" plugin_peak_working_set="), std::string::npos) << record[9];
    EXPECT_EQ(record[10], "done=" + kScript);

    // Photoshop's export replaced the sent OBJ; the plug-in's ".qev" kept the
    // sent quad and took the painted texture.
    EXPECT_NE(readBytes(kProject + "Tile.obj").find("usemtl Tile_painted\n"), std::string::npos);
    EXPECT_TRUE(pathExists(kProject + "Tile_painted.png"));
    MVQevMesh mesh;
    ASSERT_TRUE(mesh.loadFromQevFile(TextString((kProject + "Tile.qev").c_str())));
    EXPECT_EQ(mesh.faceCount(), 1);
    EXPECT_STREQ(mesh.texturePath.text(),
                 "C:/Users/Public/Marovek/QevProjects/Default/Tile_painted.png");
    EXPECT_TRUE(waitForFile(kQevmarkFromApp + ".record.txt", 10000));

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitCode(instance, 10000), 0u);
}

TEST_F(StandInProcess, WithoutAnInstanceOrAPlugInItHandlesTheScriptItselfAndGoesOn) {
    writeBytes(kScript, "  var layerName = \"Gone\";\r\n"
                        "  actionlist.putPath( new File( \"" +
                            scriptLiteral(kProject + "Gone.obj") + "\" ) );\r\n");
    HANDLE instance = openScript();
    ASSERT_NE(instance, nullptr);
    const std::vector<std::string> record = lines(recordUntil("done", 30000));
    ASSERT_EQ(record.size(), 7u) << readBytes(recordPath);
    EXPECT_NE(record[0].find("\"" + kScript + "\""), std::string::npos) << record[0];
    EXPECT_EQ(record[3], "script=" + kScript);
    EXPECT_TRUE(startsWith(record[4], "layer=Gone obj=" + kProject + "Gone.obj faces=0 vertices=0"))
        << record[4];
    EXPECT_NE(record[4].find(" error=cannot open"), std::string::npos) << record[4];
    EXPECT_EQ(record[5], "action=missing");
    EXPECT_EQ(record[6], "done=" + kScript);

    HWND window = windowOf(instance, 5000);
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitCode(instance, 10000), 0u);
}

// A strip of quads with UVs and a texture, as Ardune writes a sculpt:
// coordinates and UVs in quarters, so the OBJ text carries them exactly.
MVQevMesh quadStrip(int quads) {
    MVQevMesh mesh;
    for (int i = 0; i <= quads; ++i)
        for (int j = 0; j < 2; ++j) {
            MVVec3 v;
            v.c[0] = 0.25f * i;
            v.c[1] = 0.5f * j;
            v.c[2] = 0.25f * (i % 3);
            mesh.vertices.add(v);
        }
    for (int q = 0; q < quads; ++q) {
        const int corners[4] = {2 * q, 2 * q + 2, 2 * q + 3, 2 * q + 1};
        for (int c = 0; c < 4; ++c) {
            mesh.faceIndices.add(corners[c]);
            MVUV uv;
            uv.c[0] = 0.25f * (corners[c] / 2);
            uv.c[1] = corners[c] % 2 ? 0.75f : 0.25f;
            mesh.cornerUVs.add(uv);
        }
    }
    mesh.texturePath = "C:/Art/skin.png";
    return mesh;
}

// The whole road: Ardune's ".qev" files and list, the real sender from its
// application folder, this stand-in running with the real plug-in, and the
// ".qev" of the way back.
class PhotoshopRoad : public StandInProcess {
  protected:
    const std::string appFolder = kTree + "\\QevApps\\Photoshop";
    const std::string sender = appFolder + "\\QevmarkToPhotoshop.exe";
    HWND window = nullptr;
    int actions = 0; // run by the stand-in so far

    void SetUp() override {
        StandInProcess::SetUp();
        ASSERT_TRUE(installProgram("QevmarkToPhotoshop.exe", sender));
        writeBytes(appFolder + "\\Qev_Config.txt", "PATH = \"" + photoshop + "\"\n");
        installPlugIn();
        HANDLE instance = startBare();
        ASSERT_NE(instance, nullptr);
        window = windowOf(instance, 10000);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            EXPECT_EQ(exitCode(started.front(), 10000), 0u);
        }
        StandInProcess::TearDown();
    }

    // Ardune's side of a send: each object's mesh file, then the list.
    static void listObjects(const std::vector<std::pair<std::string, MVQevMesh>>& objects) {
        std::string list;
        for (const auto& object : objects) {
            makeFolders(object.first.substr(0, object.first.find_last_of("\\/")));
            ASSERT_TRUE(object.second.saveToQevFile((object.first + ".qev").c_str(),
                                                    !object.second.texturePath.isEmpty()))
                << object.first;
            list += object.first + "\r\n";
        }
        writeBytes(kTree + "\\Qevmark\\Qev_ObjectList.txt", list);
    }

    ProcessRun runSender() { return runProgram(sender, "", 30000); }

    // Waits for the stand-in's next action on a script; the record so far.
    std::string nextAction() {
        ++actions;
        std::string record;
        for (int waited = 0; waited <= 60000; waited += 50) {
            record = readBytes(recordPath);
            int done = 0;
            for (size_t at = 0; (at = record.find("\ndone=", at)) != std::string::npos; ++at)
                ++done;
            if (done >= actions)
                break;
            Sleep(50);
        }
        return record;
    }

    // The layer came back with the quads, vertices and UVs that were sent
    // and its painted texture.
    static void expectCameBack(const std::string& layer, const MVQevMesh& sent,
                               const std::string& what) {
        MVQevMesh mesh;
        ASSERT_TRUE(mesh.loadFromQevFile((kProject + layer + ".qev").c_str())) << what;
        EXPECT_EQ(items(mesh.faceIndices), items(sent.faceIndices)) << what;
        EXPECT_EQ(floats(mesh.vertices), floats(sent.vertices)) << what;
        EXPECT_EQ(floats(mesh.cornerUVs), floats(sent.cornerUVs)) << what;
        EXPECT_EQ(std::string(mesh.texturePath.isEmpty() ? "" : mesh.texturePath.text()),
                  "C:/Users/Public/Marovek/QevProjects/Default/" + layer + "_painted.png")
            << what;
    }
};

// One object at a time, from any project folder.
TEST_F(PhotoshopRoad, SentObjectsComeBackWithTheirQuadsFromAnyProjectFolder) {
    const std::string projects = makeScratchFolder("ps-road-projects");
    struct Send {
        std::string entry;
        int quads;
        std::string layer; // the layer, and the name of the files in Default
    };
    const Send sends[] = {
        {kProject + "Head", 1, "Head"},
        // Another project's "Head", larger: the copy the first send left in
        // Default is not taken for it.
        {projects + "Big\\Head", 3, "Head"},
        // A project and a layer whose names hold a blank.
        {projects + "My Head\\My Head", 2, "My Head"},
    };
    for (const Send& send : sends) {
        // The way back writes here; for an object of Default, over what was
        // sent (its texture tells the two apart).
        DeleteFileA((kProject + send.layer + ".qev").c_str());
        const MVQevMesh sent = quadStrip(send.quads);
        listObjects({{send.entry, sent}});
        EXPECT_TRUE(runSender().exitedWith(0));
        const std::string record = nextAction();
        EXPECT_NE(record.find("layer=" + send.layer + " obj=" + send.entry +
                              ".obj faces=" + std::to_string(send.quads)),
                  std::string::npos)
            << record;
        expectCameBack(send.layer, sent, send.entry);
    }
}

// A send that stops before Photoshop is asked hands it nothing, so the layer
// of that name that Photoshop already holds still comes back as itself,
// whichever folder the stopped send's object of that name comes from and
// however its entry spells that folder.
TEST_F(PhotoshopRoad, ASendThatStopsLeavesWhatALayerBringsBack) {
    const std::string projects = makeScratchFolder("ps-stop-projects");
    const std::string first = projects + "Proj A\\Head";
    // Another project's "Head", and Default's own, whose copy beside it is
    // the one the way back reads, in each spelling that Windows opens alike.
    const std::string stoppedEntries[] = {
        projects + "Proj B\\Head",
        kProject + "Head",
        kProject + "\\Head",
        kProject + ".\\Head",
        kTree + "\\Qevmark\\..\\QevProjects\\Default\\Head",
        "C:/Users/Public/Marovek/QevProjects/Default/Head",
    };
    for (const std::string& stopped : stoppedEntries) {
        const MVQevMesh sent = quadStrip(2);
        listObjects({{first, sent}});
        EXPECT_TRUE(runSender().exitedWith(0));
        nextAction();
        expectCameBack("Head", sent, "first send");
        const std::string firstScript = readBytes(kScript);

        // That "Head", larger, with an object that has no texture: the box
        // ends the send.
        MVQevMesh untextured = quadStrip(1);
        untextured.texturePath = "";
        listObjects({{stopped, quadStrip(3)}, {projects + "Proj B\\Body", untextured}});
        SeenDialog box;
        std::thread dismisser([&] { box = dismissDialogOf(sender, 15000); });
        EXPECT_TRUE(runSender().exitedWith(0)) << stopped;
        dismisser.join();
        EXPECT_EQ(box.title, "Qev warning!") << stopped;
        EXPECT_EQ(readBytes(kScript), firstScript) << stopped;

        // The artist runs the action on the layer "Head" once more.
        DeleteFileA((kProject + "Head.qev").c_str());
        ASSERT_NE(openScript(), nullptr);
        const std::string record = nextAction();
        // This action's lines: those after the one before it ended.
        const size_t ended = record.rfind("\ndone=");
        const std::string last = record.substr(record.rfind("\ndone=", ended - 1) + 1);
        EXPECT_NE(last.find("layer=Head obj=" + first + ".obj faces=2"), std::string::npos)
            << stopped << "\n"
            << record;
        expectCameBack("Head", sent, "after the send that stopped: " + stopped);
    }
}

} // namespace
