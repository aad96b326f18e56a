// The 3ds Max sender run as a process from its application folder against a
// prepared tree, with the stand-in 3ds Max (hosts/max) installed under
// C:\Apps: the files it writes, the commands and the click it delivers to a
// running 3ds Max, the start of one that is not running, and its failures,
// none of which may keep it waiting on 3ds Max.
#include "LaunchFixture.h"
#include "MaxStandInControl.h"

#include "TestFiles.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kAppFolder = kRoot + "\\QevApps\\Max";
const std::string kProgram = kAppFolder + "\\QevmarkToMax.exe";
const std::string kCommandFile = kAppFolder + "\\comA2M.dat";
const std::string kObjectList = kRoot + "\\Qevmark\\Qev_ObjectList.txt";
const std::string kProject = kRoot + "\\QevProjects\\Default";
const std::string kObjects = kRoot + "\\Qev Test Objects";
const std::string kApps = "C:\\Apps";
const std::string kMax = "C:\\Apps\\3ds Max\\3dsmax.exe";
// Blanks never split the program: this one must not run.
const std::string kPlanted = "C:\\Apps\\3ds.exe";

// Two quads in two polygroups with UVs and a texture.
void writeQuads(const std::string& entry) {
    MVQevMesh mesh;
    const float points[6][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f},
                                {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    for (const auto& p : points)
        mesh.vertices.add(MVVec3(p[0], p[1], p[2]));
    const int faces[2][4] = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    const float uvs[2][4][2] = {{{0, 0}, {0.5f, 0}, {0.5f, 0.25f}, {0, 0.25f}},
                                {{0.5f, 0}, {1, 0}, {1, 0.25f}, {0.5f, 0.25f}}};
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 4; ++i) {
            mesh.faceIndices.add(faces[f][i]);
            mesh.cornerUVs.add(MVUV(uvs[f][i][0], uvs[f][i][1]));
        }
        mesh.polygroups.add(uint16_t(f == 0 ? 3 : 7));
    }
    mesh.texturePath = "C:\\Textures\\skin.png";
    ASSERT_TRUE(mesh.saveToQevFile((entry + ".qev").c_str(), true));
}

// The ".xmax" map-name records of writeQuads' texture.
const std::string kMapRecords =
    std::string("\x08\0\0\0\x15\0\0\0", 8) + std::string("C:/Textures/skin.png\0\0\0\0", 24);

std::string entryPath(const char* name) {
    return kObjects + "\\" + name;
}

std::string command(const std::string& entry, const std::string& obj) {
    return "[importobj][" + entry + "][" + obj + "]";
}

// The OBJ path of an entry's command in the command file's bytes.
std::vector<std::pair<std::string, std::string>> commandsOf(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> commands;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            break;
        const std::string text = bytes.substr(start, end - start);
        const size_t middle = text.find("][", 12);
        commands.emplace_back(text.substr(12, middle - 12),
                              text.substr(middle + 2, text.size() - middle - 3));
        start = end + 1;
    }
    return commands;
}

int64_t tickOf(const std::string& line) {
    const size_t at = line.find("tick=");
    return at == std::string::npos ? -1 : _atoi64(line.c_str() + at + 5);
}

class ToMax : public ::testing::Test {
  protected:
    void SetUp() override {
        endMaxStandIns();
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
        removeTree(kObjects);
        ASSERT_TRUE(installProgram("QevmarkToMax.exe", kProgram));
        ASSERT_TRUE(installProgram("MaxStandIn.exe", kMax));
        ASSERT_TRUE(installProgram("FrontStandIn.exe", kPlanted));
        makeFolders(kObjects);
        makeFolders(kProject);
        makeFolders(kRoot + "\\Qevmark");
        writeBytes(kAppFolder + "\\Qev_Config.txt", "PATH = \"" + kMax + "\"\n");
        // The side script only records: nothing comes back in these tests.
        planMaxStandIn(kMax, "import=0\n");
    }
    void TearDown() override {
        endMaxStandIns();
        removeTreeWhenFree(kApps);
        removeTree(kAppFolder);
        removeTree(kObjects);
    }
    void listEntries(const std::vector<std::string>& entries) {
        std::string text;
        for (const auto& e : entries)
            text += e + "\n";
        writeBytes(kObjectList, text);
    }
};

TEST_F(ToMax, RunningMaxGetsTheKeysThenOneClickForTheConvertedObjects) {
    const std::string first = entryPath("First"), missing = entryPath("Missing"),
                      third = entryPath("Third");
    writeQuads(first);
    writeQuads(third);
    // Blanks and tabs around an entry are not part of it.
    writeBytes(kObjectList, "\t" + first + " \r\n" + missing + "\n\n  " + third + "\t\n");
    ASSERT_TRUE(startMaxStandIn(kMax, "receiver=up"));
    EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
    const std::string record = maxRecord(kMax, "done=1");

    const std::string bytes = readBytes(kCommandFile);
    const auto commands = commandsOf(bytes);
    ASSERT_EQ(commands.size(), 2u) << bytes;
    EXPECT_EQ(commands[0].first, first);
    EXPECT_EQ(commands[1].first, third);
    EXPECT_EQ(bytes, command(first, commands[0].second) + '\0' +
                         command(third, commands[1].second) + '\0');
    EXPECT_EQ(recordValues(record, "command"),
              (std::vector<std::string>{command(first, commands[0].second),
                                        command(third, commands[1].second)}));
    // The keys and the file's appearance are recorded by other threads of
    // the stand-in than the click: wait for them too.
    std::string later = maxRecord(kMax);
    for (int waited = 0; waited < 10000; waited += 50) {
        if (recordValues(later, "key").size() >= 2 && !recordValues(later, "commandFile").empty())
            break;
        Sleep(50);
        later = maxRecord(kMax);
    }
    Sleep(500);
    later = maxRecord(kMax);
    EXPECT_EQ(recordValues(later, "click").size(), 1u);

    // Ctrl down and up on the "3DSMAX" window, posted before the command
    // file appeared.
    const auto keys = recordValues(later, "key");
    ASSERT_EQ(keys.size(), 2u) << later;
    EXPECT_EQ(keys[0].substr(0, keys[0].find(" tick")), "down vk=17 lparam=0x0");
    EXPECT_EQ(keys[1].substr(0, keys[1].find(" tick")), "up vk=17 lparam=0xC0000000");
    const auto appeared = recordValues(later, "commandFile");
    ASSERT_EQ(appeared.size(), 1u) << later;
    EXPECT_LE(tickOf(keys[1]), tickOf(appeared[0]));

    // Nothing started: the running 3ds Max is the test's own.
    EXPECT_EQ(recordValues(later, "start"),
              std::vector<std::string>{"\"" + kMax + "\" --started-by-test"});
    EXPECT_TRUE(noLaunchRecord(kPlanted));
}

TEST_F(ToMax, FilesOfTheRunAreTheObjInMaxFormTheMtlAndTheMapRecords) {
    const std::string cube = entryPath("Cube"), cube1 = entryPath("Cube1");
    writeQuads(cube);
    writeQuads(cube1);
    // Files of an earlier run under every stamp the run could take first:
    // the stamps move on past them, and past each other ("Cube1" + "5" is
    // "Cube" + "15").
    const char* extensions[] = {".obj", ".mtl", ".xmax"};
    for (int stamp = 0; stamp < 1500; ++stamp)
        writeBytes(cube + std::to_string(stamp) + extensions[stamp % 3], "earlier");
    listEntries({cube1, cube});
    ASSERT_TRUE(startMaxStandIn(kMax, "receiver=up"));
    EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
    maxRecord(kMax, "done=1");
    const auto commands = commandsOf(readBytes(kCommandFile));
    ASSERT_EQ(commands.size(), 2u);

    std::set<std::string> bases;
    for (const auto& c : commands) {
        const std::string& obj = c.second;
        ASSERT_GT(obj.size(), c.first.size() + 4);
        ASSERT_EQ(obj.compare(0, c.first.size(), c.first), 0);
        const std::string stamp = obj.substr(c.first.size(), obj.size() - c.first.size() - 4);
        EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
        EXPECT_TRUE(stamp == "0" || stamp[0] != '0') << stamp;
        if (c.first == cube) {
            EXPECT_GE(atoi(stamp.c_str()), 1500);
        }
        const std::string base = obj.substr(0, obj.size() - 4);
        EXPECT_TRUE(bases.insert(base).second) << base;

        const std::string text = readBytes(obj);
        // Vertices as sent, V flipped; a material per group change; the
        // MTL's whole path as the last line.
        EXPECT_NE(text.find("v 1.000000000000000 1.000000000000000 0.500000000000000\r\n"),
                  std::string::npos);
        EXPECT_NE(text.find("vt 0.500000000 0.750000000\r\n"), std::string::npos);
        EXPECT_NE(text.find("vt 1.000000000 1.000000000\r\n"), std::string::npos);
        const size_t mat3 = text.find("usemtl Mat3\r\n"), mat7 = text.find("usemtl Mat7\r\n");
        EXPECT_NE(mat3, std::string::npos);
        EXPECT_NE(mat7, std::string::npos);
        EXPECT_LT(mat3, mat7);
        const std::string last = "mtllib " + base + ".mtl\r\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last);
        const std::string mtl = readBytes(base + ".mtl");
        EXPECT_NE(mtl.find("newmtl Mat3"), std::string::npos);
        EXPECT_NE(mtl.find("newmtl Mat7"), std::string::npos);
        EXPECT_EQ(mtl.find("skin.png"), std::string::npos);

        EXPECT_EQ(readBytes(base + ".xmax"), kMapRecords);
    }
    for (int stamp = 0; stamp < 1500; ++stamp)
        ASSERT_EQ(readBytes(cube + std::to_string(stamp) + extensions[stamp % 3]), "earlier");
}

// Entries whose stamped ".xmax" file's whole path is as long as Windows
// allows, or six characters short of it: the OBJ, MTL and map-name files
// are all written beside each other.
TEST_F(ToMax, LongEntriesKeepTheirMapNamesAtThePathLimit) {
    const size_t longest = longestWrittenPath();
    ASSERT_GE(longest, 250u);
    const std::string source = entryPath("Source");
    writeQuads(source);
    std::vector<std::string> entries;
    for (const size_t length : {longest - 6, longest}) {
        // Four-digit stamps: files of an earlier run hold every shorter one.
        const std::string entry = folderOfLength(kObjects + "\\" + std::to_string(length),
                                                 length - std::strlen("\\Cube") - 4 - 5) +
                                  "\\Cube";
        writeBytes(entry + ".qev", readBytes(source + ".qev"));
        for (int stamp = 0; stamp < 1000; ++stamp)
            writeBytes(entry + std::to_string(stamp) + ".mtl", "earlier");
        entries.push_back(entry);
    }
    listEntries(entries);
    ASSERT_TRUE(startMaxStandIn(kMax, "receiver=up"));
    EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
    maxRecord(kMax, "done=1");
    const auto commands = commandsOf(readBytes(kCommandFile));
    EXPECT_EQ(commands.size(), 2u);
    for (size_t i = 0; i < commands.size() && i < entries.size(); ++i) {
        const std::string base = commands[i].second.substr(0, commands[i].second.size() - 4);
        SCOPED_TRACE(base);
        EXPECT_EQ(commands[i].first, entries[i]);
        EXPECT_EQ(base.size() + 5, i == 0 ? longest - 6 : longest);
        EXPECT_EQ(readBytes(base + ".xmax"), kMapRecords);
        EXPECT_NE(readBytes(base + ".mtl").find("newmtl Mat7"), std::string::npos);
        const std::string obj = readBytes(base + ".obj");
        const std::string last = "mtllib " + base + ".mtl\r\n";
        ASSERT_GE(obj.size(), last.size());
        EXPECT_EQ(obj.substr(obj.size() - last.size()), last);
    }
}

TEST_F(ToMax, MaxNotRunningIsStartedByItsPathAndGetsNoKey) {
    const std::string cube = entryPath("Cube");
    writeQuads(cube);
    listEntries({cube});
    planMaxStandIn(kMax, "import=0\nreceiverDelay=1500\n");
    EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
    const std::string record = maxRecord(kMax, "done=1");
    EXPECT_EQ(recordValues(record, "start"), std::vector<std::string>{"\"" + kMax + "\""});
    EXPECT_EQ(recordValues(record, "show"), std::vector<std::string>{"10"});
    EXPECT_EQ(recordValues(record, "command").size(), 1u);
    EXPECT_EQ(recordValues(record, "click").size(), 1u);
    Sleep(500); // a key would be recorded by another thread than the click
    EXPECT_TRUE(recordValues(maxRecord(kMax), "key").empty());
    EXPECT_TRUE(noLaunchRecord(kPlanted));
}

TEST_F(ToMax, StartedMaxIsFollowedNotAnotherOnTheSamePath) {
    // Its image name holds the configured path too, and its receiver is up
    // while the started 3ds Max's is still coming.
    const std::string other = "C:\\Apps\\Old\\Apps\\3ds Max\\3dsmax.exe";
    ASSERT_TRUE(installProgram("MaxStandIn.exe", other));
    planMaxStandIn(other, "import=0\nmainWindow=0\n");
    ASSERT_TRUE(startMaxStandIn(other, "receiver=up"));
    const std::string cube = entryPath("Cube");
    writeQuads(cube);
    listEntries({cube});
    planMaxStandIn(kMax, "import=0\nreceiverDelay=1500\n");
    EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 30000), 0);
    EXPECT_EQ(recordValues(maxRecord(kMax, "done=1"), "click").size(), 1u);
    EXPECT_TRUE(recordValues(maxRecord(other), "click").empty());
}

TEST_F(ToMax, FailuresEndTheRunAtOnceAndLeaveTheCommandFile) {
    const std::string cube = entryPath("Cube");
    writeQuads(cube);
    const struct Row {
        const char* name;
        std::string config;
        std::vector<std::string> entries;
    } rows[] = {
        {"PATH to a missing file", "PATH = \"C:\\Apps\\Gone\\3dsmax.exe\"\n", {cube}},
        {"only empty or missing entries",
         "PATH = \"" + kMax + "\"\n",
         {"", entryPath("Missing"), ""}},
        {"empty PATH", "PATH = \"\"\n", {cube}},
        {"no PATH", "SMOOTH_ANGLE = 30\n", {cube}},
    };
    for (const Row& row : rows) {
        writeBytes(kAppFolder + "\\Qev_Config.txt", row.config);
        listEntries(row.entries);
        writeBytes(kCommandFile, "earlier commands");
        // Well inside the 180 s the program would wait for a started 3ds Max.
        EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 20000), 0) << row.name;
        EXPECT_EQ(readBytes(kCommandFile), "earlier commands") << row.name;
    }
    EXPECT_TRUE(readBytes(kMax + ".record.txt").empty());
    EXPECT_TRUE(noLaunchRecord(kPlanted));
}

TEST_F(ToMax, HungMaxNeverHoldsTheSender) {
    const std::string cube = entryPath("Cube");
    writeQuads(cube);
    listEntries({cube});
    for (const char* hang : {"main", "receiver", "both"}) {
        planMaxStandIn(kMax, std::string("import=0\nhang=") + hang + "\n");
        ASSERT_TRUE(startMaxStandIn(kMax, "receiver=up")) << hang;
        DeleteFileA(kCommandFile.c_str());
        EXPECT_EQ(runProgramIn(kProgram, kAppFolder, 20000), 0) << hang;
        EXPECT_EQ(commandsOf(readBytes(kCommandFile)).size(), 1u) << hang;
        endMaxStandIns();
    }
}

} // namespace
