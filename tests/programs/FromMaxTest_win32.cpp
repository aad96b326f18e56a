// The way back from 3ds Max run as a process, as the side script starts it,
// on ".xmax" files written by the stand-in 3ds Max's writer in its own
// record order: the list form and the single-command form, what the mesh
// file holds, and the files that must leave an object's mesh as it was.
#include "LaunchFixture.h"
#include "MaxScene.h"

#include "TestFiles.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kHub = kRoot + "\\Qevmark";
const std::string kAppFolder = kRoot + "\\QevApps\\Max";
const std::string kProgram = kAppFolder + "\\QevmarkFromMax.exe";
const std::string kReturnProgram = kHub + "\\QevmarkFromApp.exe";
const std::string kObjectList = kHub + "\\Qev_ObjectList.txt";
const std::string kApplication = kHub + "\\Qev_Application.txt";
const std::string kObjects = kRoot + "\\Qev Test Objects";

// A quad (0, 1, 2, 3) as 3ds Max holds it, (2, 3, 0) and (2, 0, 1) with the
// diagonal hidden, and a triangle (1, 4, 2). Vertex i is (i, 10 + i, 20 + i),
// texture vertex k is (k / 8, 0.25); groups 5, 9 and 7.
MaxTriMesh quadAndTriangle() {
    MaxTriMesh mesh;
    for (int i = 0; i < 5; ++i) {
        mesh.positions.insert(mesh.positions.end(), {float(i), 10.0f + i, 20.0f + i});
        mesh.uvs.insert(mesh.uvs.end(), {i / 8.0f, 0.25f});
    }
    mesh.corners = {2, 3, 0, 2, 0, 1, 1, 4, 2};
    mesh.visible = {1, 1, 0, 0, 1, 1, 1, 1, 1};
    mesh.uvCorners = mesh.corners;
    mesh.groups = {5, 9, 7};
    mesh.smoothing = {1, 1, 2};
    // A colour map record, which the way back does not carry.
    mesh.mapRecords = std::string("\x08\0\0\0\x05\0\0\0a.png\0\0\0", 16);
    return mesh;
}

// Records in an order of the side script's own, with a tag the reader does
// not know between them.
void writeFixture(const std::string& path) {
    ASSERT_TRUE(writeXMaxRecords(path, quadAndTriangle(), {7, 3, 5, 2, 6, 4, 1}));
}

std::string entryPath(const char* name) {
    return kObjects + "\\" + name;
}

// The mesh file of the fixture, checked slot by slot.
void expectReturnedMesh(const std::string& qevPath) {
    MVQevMesh mesh;
    ASSERT_TRUE(mesh.loadFromQevFile(qevPath.c_str())) << qevPath;
    ASSERT_EQ(mesh.vertices.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mesh.vertices.at(i).c[0], float(i));
        EXPECT_EQ(mesh.vertices.at(i).c[1], 20.0f + i);
        EXPECT_EQ(mesh.vertices.at(i).c[2], -(10.0f + i));
    }
    const std::vector<int32_t> faces(mesh.faceIndices.data(), mesh.faceIndices.dataEnd());
    EXPECT_EQ(faces, (std::vector<int32_t>{0, 1, 2, 3, 1, 4, 2, -1}));
    ASSERT_EQ(mesh.cornerUVs.size(), 8);
    const int uvOf[8] = {0, 1, 2, 3, 1, 4, 2, -1};
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(mesh.cornerUVs.at(s).c[0], uvOf[s] < 0 ? 0.0f : uvOf[s] / 8.0f) << s;
        EXPECT_EQ(mesh.cornerUVs.at(s).c[1], uvOf[s] < 0 ? 1.0f : 0.75f) << s;
    }
    const std::vector<uint16_t> groups(mesh.polygroups.data(), mesh.polygroups.dataEnd());
    EXPECT_EQ(groups, (std::vector<uint16_t>{5, 7}));
    EXPECT_TRUE(mesh.texturePath.isEmpty());
    EXPECT_EQ(readBytes(qevPath).find("a.png"), std::string::npos);
}

// Sets a file's last write to the given seconds from a moment of the test.
void setLastWrite(const std::string& path, const FILETIME& moment, int seconds) {
    ULARGE_INTEGER t;
    t.LowPart = moment.dwLowDateTime;
    t.HighPart = moment.dwHighDateTime;
    t.QuadPart += static_cast<int64_t>(seconds) * 10000000;
    const FILETIME when{t.LowPart, t.HighPart};
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &when)) << path;
    CloseHandle(file);
}

FILETIME now() {
    FILETIME t;
    GetSystemTimeAsFileTime(&t);
    return t;
}

class FromMax : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTree(kAppFolder);
        removeTree(kObjects);
        DeleteFileA((kReturnProgram + ".record.txt").c_str());
        ASSERT_TRUE(installProgram("QevmarkFromMax.exe", kProgram));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kReturnProgram));
        makeFolders(kObjects);
        writeBytes(kApplication, "Photoshop");
    }
    void TearDown() override {
        removeTree(kAppFolder);
        removeTree(kObjects);
        removeTreeWhenFree(kReturnProgram);
        DeleteFileA((kReturnProgram + ".record.txt").c_str());
    }
    int run(const std::string& arguments) {
        return runProcess("\"" + kProgram + "\"" + (arguments.empty() ? "" : " " + arguments),
                          30000);
    }
    bool returnStarted() { return !launchRecord(kReturnProgram).empty(); }
};

TEST_F(FromMax, ListFormReturnsEveryReadableObjectAndStartsTheWayBackOnce) {
    const std::string first = entryPath("First"), missing = entryPath("Missing"),
                      third = entryPath("Third");
    writeFixture(first + ".xmax");
    writeFixture(third + ".xmax");
    // Blanks and tabs around an entry are not part of it.
    writeBytes(kObjectList, "\t" + first + " \r\n" + missing + "\r\n\r\n  " + third + "\t\r\n");
    EXPECT_EQ(run("UseObjectList"), 0);
    EXPECT_EQ(readBytes(kApplication), "Max");
    expectReturnedMesh(first + ".qev");
    expectReturnedMesh(third + ".qev");
    EXPECT_FALSE(pathExists(missing + ".qev"));
    const std::string record = launchRecord(kReturnProgram);
    EXPECT_EQ(recordValue(record, "args"), "");
    // Started once: a second start would be recorded after the first.
    Sleep(500);
    EXPECT_EQ(readBytes(kReturnProgram + ".record.txt"), record);
}

TEST_F(FromMax, SingleCommandReturnsTheNamedFile) {
    const std::string sphere = entryPath("Sphere");
    const std::string xmax = kObjects + "\\Elsewhere.xmax";
    writeFixture(xmax);
    EXPECT_EQ(run("before [import][" + sphere + "][" + xmax + "] after"), 0);
    EXPECT_EQ(readBytes(kApplication), "Max");
    expectReturnedMesh(sphere + ".qev");
    EXPECT_TRUE(returnStarted());
}

// Entries whose mesh file's whole path is as long as Windows allows
// come back like any other, with nothing left beside the mesh file.
TEST_F(FromMax, SingleCommandWritesMeshFilesAtThePathLimit) {
    const std::string xmax = kObjects + "\\Sphere.xmax";
    writeFixture(xmax);
    const auto meshes = pathsToTheLimit(kObjects + "\\", "Sphere.qev");
    ASSERT_GE(meshes.size(), 5u);
    for (const std::string& mesh : meshes) {
        const std::string sphere = mesh.substr(0, mesh.size() - 4);
        EXPECT_EQ(run("[IMPORT][" + sphere + "][" + xmax + "]"), 0) << mesh.size();
        expectReturnedMesh(mesh);
        EXPECT_EQ(folderEntries(mesh.substr(0, mesh.size() - 10)),
                  std::vector<std::string>{"Sphere.qev"})
            << mesh.size();
    }
    EXPECT_TRUE(returnStarted());
}

TEST_F(FromMax, MalformedOrUnreadableCommandsWriteAndStartNothing) {
    const std::string sphere = entryPath("Sphere");
    const std::string xmax = sphere + ".xmax";
    writeFixture(xmax);
    writeFixture(entryPath("Other") + ".xmax");
    writeBytes(kObjectList, entryPath("Other") + "\r\n");
    const std::string rows[] = {
        "useobjectlist",                                         // the list form is case-exact
        "UseObjectList ",                                        // and nothing after it
        "",                                                      // no field
        "[IMPORT][" + sphere + "]",                              // no third field
        "[EXPORT][" + sphere + "][" + xmax + "]",                // not an import
        "[IMPORT][" + sphere + "][" + kObjects + "\\Gone.xmax]", // not read
    };
    for (const std::string& row : rows) {
        writeBytes(kApplication, "Photoshop");
        EXPECT_EQ(run(row), 0) << row;
        EXPECT_EQ(readBytes(kApplication), "Max") << row;
        EXPECT_FALSE(pathExists(sphere + ".qev")) << row;
        EXPECT_FALSE(pathExists(entryPath("Other") + ".qev")) << row;
    }
    EXPECT_TRUE(noLaunchRecord(kReturnProgram));
}

TEST_F(FromMax, EmptyOrMapsOnlyFileLeavesTheOldMeshWhole) {
    const std::string empty = entryPath("Empty"), sphere = entryPath("Sphere12");
    writeBytes(empty + ".xmax", "");
    // The sender's own map-name file of an entry "Sphere" stamped 12 is
    // exactly the returned-mesh file of an entry "Sphere12".
    writeBytes(sphere + ".xmax", std::string("\x08\0\0\0\x05\0\0\0a.png\0\0\0", 16));
    for (const std::string& entry : {empty, sphere}) {
        writeBytes(entry + ".qev", "the artist's mesh");
        setLastWrite(entry + ".qev", now(), -3600); // sent before the files were written
    }
    writeBytes(kObjectList, empty + "\r\n" + sphere + "\r\n");
    EXPECT_EQ(run("UseObjectList"), 0);
    EXPECT_EQ(run("[IMPORT][" + sphere + "][" + sphere + ".xmax]"), 0);
    for (const std::string& entry : {empty, sphere})
        EXPECT_EQ(readBytes(entry + ".qev"), "the artist's mesh") << entry;
    EXPECT_TRUE(noLaunchRecord(kReturnProgram));
}

// Ardune wrote the mesh file of this send after the ".xmax" of an earlier
// visit: that file never replaces it, in either form; one written as late
// or later does.
TEST_F(FromMax, XMaxOfAnEarlierVisitNeverReplacesTheMeshOfThisSend) {
    const std::string sphere = entryPath("Sphere");
    const std::string sent = "the mesh of this send";
    writeFixture(sphere + ".xmax");
    writeBytes(sphere + ".qev", sent);
    setLastWrite(sphere + ".xmax", now(), -3600);
    writeBytes(kObjectList, sphere + "\r\n");
    EXPECT_EQ(run("UseObjectList"), 0);
    EXPECT_EQ(run("[IMPORT][" + sphere + "][" + sphere + ".xmax]"), 0);
    EXPECT_EQ(readBytes(sphere + ".qev"), sent);
    EXPECT_TRUE(noLaunchRecord(kReturnProgram));

    const struct {
        const char* form;
        int xmaxAge, qevAge; // seconds before now
    } written[] = {{"UseObjectList", 60, 3600}, {"bracketed", 3600, 3600}};
    for (const auto& w : written) {
        writeBytes(sphere + ".qev", sent);
        const FILETIME moment = now();
        setLastWrite(sphere + ".xmax", moment, -w.xmaxAge);
        setLastWrite(sphere + ".qev", moment, -w.qevAge);
        const std::string form = w.form;
        EXPECT_EQ(
            run(form == "UseObjectList" ? form : "[IMPORT][" + sphere + "][" + sphere + ".xmax]"),
            0);
        expectReturnedMesh(sphere + ".qev");
    }
    EXPECT_TRUE(returnStarted());
}

} // namespace
