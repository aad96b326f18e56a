// The painted layer's way back to Ardune: the ".qev" written for the entry,
// the exchange files, and the two programs started through the shell.
#include "PluginFixture.h"

#include "HubLibrary.h"
#include "TestFiles.h"
#include "WinTestSupport.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kHub = "C:\\Users\\Public\\Marovek\\Qevmark\\";
const std::string kQevmarkFromApp = kHub + "QevmarkFromApp.exe";
const std::string kArduneFolder = "C:\\Apps\\Hub X";
const std::string kArdune = kArduneFolder + "\\Ardune.exe";
// This path mixes backslashes with a trailing forward slash; expectArduneRan searches the command
// line for this exact spelling.
const std::string kScripts = "C:\\Users\\Public\\Marovek\\QevApps\\Photoshop/";

// Two quads side by side, each with its own four vertices, as Photoshop
// exports them: welding leaves six.
ExportFiles twoQuadExport() {
    ExportFiles files;
    // The exported vertices 2 and 5, and 3 and 8, share coordinates, so welding the eight leaves
    // six.
    files.obj = "mtllib Head.mtl\n"
                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                "v 1 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\n"
                "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                "usemtl painted\nf 1/1 2/2 3/3 4/4\nf 5/1 6/2 7/3 8/4\n";
    files.mtl = "newmtl painted\nmap_Kd Head.png\n";
    files.textureName = "Head.png";
    files.texture = "painted texels";
    return files;
}

// What Ardune sent: one quad with distinct coordinates and UVs.
const char* const kOneQuadCopy = "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 10 11 12\n"
                                 "vt 0 0.25\nvt 1 0.25\nvt 1 0.75\nvt 0 0.5\n"
                                 "f 1/1 2/2 3/3 4/4\n";
// Three quads: more than the export gives back.
const char* const kThreeQuadCopy = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                   "v 2 0 0\nv 2 1 0\nv 3 0 0\nv 3 1 0\n"
                                   "f 1 2 3 4\nf 2 5 6 3\nf 5 7 8 6\n";

class ReturnRoad : public PluginTest {
  protected:
    // The base SetUp runs first so the project folder exists. Then C:\Apps is cleared and a
    // recorder is installed as kQevmarkFromApp, so any launch of it leaves a record.
    void SetUp() override {
        PluginTest::SetUp();
        removeTree("C:\\Apps");
        makeFolders(kHub);
        ASSERT_TRUE(installProgram("RecordLaunch.exe", kQevmarkFromApp));
    }
    // This fixture's folder is removed before the base checks, which look only at the host and the
    // working folder.
    void TearDown() override {
        removeTree("C:\\Apps");
        PluginTest::TearDown();
    }

    // The config's PATH names the recorder installed as kArdune, so a launch through that config
    // writes a record.
    void installArdune() {
        ASSERT_TRUE(installProgram("RecordLaunch.exe", kArdune));
        writeBytes(kHub + "Qev_Config.txt", "PATH = \"" + kArdune + "\"\n");
    }

    MVQevMesh writtenMesh() {
        MVQevMesh mesh;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot return from a function that
        // returns a value. On failure an empty mesh comes back.
        EXPECT_TRUE(mesh.loadFromQevFile(TextString((kProjectFolder + "Head.qev").c_str())));
        return mesh;
    }

    static std::string recordOf(const std::string& program) {
        const std::string path = program + ".record.txt";
        // Waits up to 10 s for the recorder's file; an empty string means the program was never
        // started.
        return waitForFile(path, 10000) ? readBytes(path) : std::string();
    }

    // Ardune started from its own folder with one quoted script.
    static void expectArduneRan(const std::string& script) {
        const std::string ardune = recordOf(kArdune);
        ASSERT_FALSE(ardune.empty()) << script;
        const std::string cmdline = recordValue(ardune, "cmdline");
        // The script must appear in quotes, so that a path with blanks stays one argument.
        EXPECT_NE(cmdline.find("\"" + kScripts + script + "\""), std::string::npos) << cmdline;
        EXPECT_EQ(recordValue(ardune, "cwd"), kArduneFolder);
        EXPECT_EQ(recordValue(ardune, "show"), "1");
    }
};

void expectVertex(const MVQevMesh& mesh, int i, float x, float y, float z) {
    // ASSERT_LT returns early, so the at() calls below never get an index out of range.
    ASSERT_LT(i, mesh.vertices.size());
    EXPECT_EQ(mesh.vertices.at(i).c[0], x) << i;
    EXPECT_EQ(mesh.vertices.at(i).c[1], y) << i;
    EXPECT_EQ(mesh.vertices.at(i).c[2], z) << i;
}

TEST_F(ReturnRoad, ReturningLayerKeepsTheSentGeometryWithTheExportsTexture) {
    // The kept copy beside the entry holds what was sent; the geometry and UVs must come from it
    // rather than from the export.
    writeBytes(kProjectFolder + "Head.obj.prevAD2PS.obj", kOneQuadCopy);
    host.exportFiles = twoQuadExport();
    EXPECT_EQ(run(), kPsNoError);

    const MVQevMesh mesh = writtenMesh();
    ASSERT_EQ(mesh.vertices.size(), 4);
    // Each coordinate comes from the copy with Y and Z negated: "v 1 2 3" becomes (1, -2, -3).
    expectVertex(mesh, 0, 1, -2, -3);
    expectVertex(mesh, 1, 4, -5, -6);
    expectVertex(mesh, 2, 7, -8, -9);
    expectVertex(mesh, 3, 10, -11, -12);
    ASSERT_EQ(mesh.faceCount(), 1);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(mesh.faceIndices.at(s), s);
    ASSERT_EQ(mesh.cornerUVs.size(), 4);
    // Each V is 1 minus the copy's value in face order: 0.25 gives 0.75, 0.75 gives 0.25, and 0.5
    // stays 0.5.
    const float v[] = {0.75f, 0.75f, 0.25f, 0.5f};
    for (int s = 0; s < 4; ++s)
        EXPECT_FLOAT_EQ(mesh.cornerUVs.at(s).c[1], v[s]) << s;
    // The texture comes from the export's material, written with forward slashes, since the copy
    // names none.
    EXPECT_STREQ(mesh.texturePath.text(), "C:/Users/Public/Marovek/QevProjects/Default/Head.png");
}

// Without a usable kept copy the export is welded: byte for byte the ".qev"
// of a layer that never came from Ardune, however the copy fails.
TEST_F(ReturnRoad, ExportIsWeldedWithoutAUsableCopy) {
    struct CopyCase {
        const char* name;
        const char* copy; // null: none kept
        bool locked;      // held open by another program: it cannot be read
    };
    const CopyCase cases[] = {{"no copy", nullptr, false},
                              {"fewer faces than the copy", kThreeQuadCopy, false},
                              {"copy unreadable", kOneQuadCopy, true}};
    const std::string copyPath = kProjectFolder + "Head.obj.prevAD2PS.obj";
    std::string noCopyBytes;
    for (const CopyCase& c : cases) {
        // Both files are deleted each round, so neither a stale copy nor a stale .qev from the
        // previous case can pass the checks.
        DeleteFileA(copyPath.c_str());
        DeleteFileA((kProjectFolder + "Head.qev").c_str());
        if (c.copy)
            writeBytes(copyPath, c.copy);
        // Share mode 0 denies other openers until the handle is closed after run, so the copy
        // exists but cannot be read.
        HANDLE lock = c.locked ? CreateFileA(copyPath.c_str(), GENERIC_READ, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                               : INVALID_HANDLE_VALUE;
        if (c.locked)
            ASSERT_NE(lock, INVALID_HANDLE_VALUE) << c.name;
        host.exportFiles = twoQuadExport();
        EXPECT_EQ(run(), kPsNoError) << c.name;
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);

        const MVQevMesh mesh = writtenMesh();
        EXPECT_EQ(mesh.vertices.size(), 6) << c.name;
        EXPECT_EQ(mesh.faceCount(), 2) << c.name;
        // Welded in ascending order, then turned about X.
        expectVertex(mesh, 0, 0, -0.0f, -0.0f);
        expectVertex(mesh, 5, 2, -1, -0.0f);
        ASSERT_EQ(mesh.cornerUVs.size(), 8) << c.name;
        // The export's UVs flip the same way: vt 0 0 at corner 0 gives V 1, and vt 1 1 at corner 2
        // gives V 0.
        EXPECT_FLOAT_EQ(mesh.cornerUVs.at(0).c[1], 1.0f) << c.name;
        EXPECT_FLOAT_EQ(mesh.cornerUVs.at(2).c[1], 0.0f) << c.name;
        EXPECT_STREQ(mesh.texturePath.text(),
                     "C:/Users/Public/Marovek/QevProjects/Default/Head.png");
        // The first case, which has no copy, sets the reference bytes, so the case order matters;
        // later cases must match those bytes exactly.
        const std::string bytes = readBytes(kProjectFolder + "Head.qev");
        if (!c.copy)
            noCopyBytes = bytes;
        else
            EXPECT_EQ(bytes, noCopyBytes) << c.name;
    }
    DeleteFileA(copyPath.c_str());
}

TEST_F(ReturnRoad, ExchangeFilesAreExact) {
    host.exportFiles = twoQuadExport();
    EXPECT_EQ(run(), kPsNoError);
    // The list holds the entry without its extension, ended by CR LF; the application file has no
    // line end.
    EXPECT_EQ(readBytes(kHub + "Qev_ObjectList.txt"), kProjectFolder + "Head\r\n");
    EXPECT_EQ(readBytes(kHub + "Qev_Application.txt"), "Photoshop");
}

TEST_F(ReturnRoad, LayerNamesEndingInBlanksOrDotsComeBackToArdune) {
    struct NameCase {
        const char* layer;
        const char* entryName;
    };
    // Each trailing blank or dot becomes an underscore in the entry, so the files can be written
    // and the name read back unchanged.
    const NameCase cases[] = {{"Head ", "Head_"}, {"Head.", "Head_"}, {"Head . ", "Head___"}};
    HubLibrary hub;
    // The library is loaded once; in each case it reads the list that case's run has just written.
    ASSERT_TRUE(hub.loaded());
    for (const NameCase& c : cases) {
        host.layerName = c.layer;
        host.exportFiles = twoQuadExport();
        EXPECT_EQ(run(), kPsNoError) << c.layer;
        const std::string entry = kProjectFolder + c.entryName;
        EXPECT_TRUE(pathExists(entry + ".qev")) << c.layer;

        // Ardune reads the list and finds the object and its painted texture.
        EXPECT_EQ(hub.call("ReadQevObjectList"), 1.0f) << c.layer;
        // 260 bytes is the Windows MAX_PATH length.
        GuardedBuffer path(260);
        hub.call("GetQevObjectPath", nullptr, 0.0, &path);
        EXPECT_EQ(path.text(), entry) << c.layer;
        GuardedBuffer texture(260);
        // This call is expected to return 0, while ReadQevObjectList and ExtractQevObject are
        // expected to return 1.
        EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, &texture), 0.0f)
            << c.layer;
        EXPECT_EQ(texture.text(), "C:/Users/Public/Marovek/QevProjects/Default/Head.png")
            << c.layer;
        // Taken one at a time, the entry is the same.
        EXPECT_EQ(hub.call("ExtractQevObject"), 1.0f) << c.layer;
        // The entry written to Qev_ObjectPath.txt must equal the one GetQevObjectPath gave.
        EXPECT_EQ(readBytes(kHub + "Qev_ObjectPath.txt"), entry) << c.layer;
    }
}

TEST_F(ReturnRoad, QevmarkFromAppThenArduneWithTheTextureScript) {
    installArdune();
    // Captured before run, to check that the first program starts in the caller's working folder
    // and not its own.
    const std::string here = currentFolder();
    host.exportFiles = twoQuadExport();
    EXPECT_EQ(run(), kPsNoError);

    const std::string qevmark = recordOf(kQevmarkFromApp);
    ASSERT_FALSE(qevmark.empty());
    EXPECT_NE(recordValue(qevmark, "cmdline").find("QevmarkFromApp.exe"), std::string::npos);
    EXPECT_EQ(recordValue(qevmark, "cwd"), here);
    EXPECT_EQ(recordValue(qevmark, "show"), "1");

    // The second launch must come after the first and name the texture-loading script.
    expectArduneRan("Qev_LoadTextures.ads");
}

// Another program holds the mesh file: the artist is told which file, and
// that nothing went back; nothing is started and the file keeps its bytes.
TEST_F(ReturnRoad, AMeshFileThatCannotBeWrittenIsToldAndNothingStarts) {
    installArdune();
    const std::string qev = kProjectFolder + "Head.qev";
    // Known bytes let the check below show that the file was neither rewritten nor truncated.
    writeBytes(qev, "the earlier mesh");
    HANDLE held = CreateFileA(qev.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    host.exportFiles = twoQuadExport();
    SeenDialog box;
    // The warning box blocks run, so a second thread waits up to 15 s to find and close it. It is
    // joined before box is read.
    std::thread dismisser([&box] { box = dismissDialog(15000); });
    EXPECT_EQ(run(), kPsNoError);
    dismisser.join();
    // A second search finding nothing shows that only one box appeared.
    EXPECT_FALSE(dismissDialog(1000).found) << "one message only";
    CloseHandle(held);

    EXPECT_TRUE(box.found);
    EXPECT_EQ(box.title, "Qev warning!");
    EXPECT_NE(box.text.find(qev), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Nothing was sent back to Ardune"), std::string::npos) << box.text;
    EXPECT_EQ(readBytes(qev), "the earlier mesh");
    // No record files means neither program was started.
    EXPECT_FALSE(pathExists(kQevmarkFromApp + ".record.txt"));
    EXPECT_FALSE(pathExists(kArdune + ".record.txt"));
    // The log stays, and names the file.
    const std::vector<std::string> log = logMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Error on saving qev file : " + qev), log.end());
}

TEST_F(ReturnRoad, NoObjStartsArduneWithTheNotA3DLayerScript) {
    installArdune();
    // An empty ExportFiles gives no OBJ, as for a layer that is not 3D.
    host.exportFiles = ExportFiles();
    EXPECT_EQ(run(), kPsNoError);

    expectArduneRan("Qev_NotA3DLayer.ads");
    // Nothing converted, and QevmarkFromApp is not told.
    EXPECT_FALSE(pathExists(kProjectFolder + "Head.qev"));
    EXPECT_FALSE(pathExists(kQevmarkFromApp + ".record.txt"));
}

} // namespace
