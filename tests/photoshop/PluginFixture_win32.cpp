/*
 * Sets the fixture's shared paths, a one-quad export and each test's setup and teardown. SetUp
 * needs the module loaded, rebuilds an empty project folder and notes the working folder. TearDown
 * restores that folder, then checks that the host holds no live or misused objects. run looks up
 * an entry by name and passes it to the host.
 */
#include "PluginFixture.h"

#include "TestFiles.h"
#include "WinTestSupport.h"

#include <windows.h>

const std::string kProjectFolder = "C:\\Users\\Public\\Marovek\\QevProjects\\Default\\";
const std::string kLogFile = kProjectFolder + "Qev_PhotoshopPlugin.txt";
const std::string kCaller = "PS Photoshop";
const std::string kDoIt = "Do It";

ExportFiles quadExport(const std::string& name) {
    ExportFiles files;
    files.obj = "mtllib " + name +
                ".mtl\n"
                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                "usemtl painted\nf 1/1 2/2 3/3 4/4\n";
    files.mtl = "newmtl painted\nmap_Kd " + name + ".png\n";
    files.textureName = name + ".png";
    files.texture = "painted texels";
    return files;
}

void PluginTest::SetUp() {
    ASSERT_TRUE(plugin.loaded()) << QEV_PLUGIN_FILE;
    // Deleting the whole tree, not just the project folder, clears every file an earlier test
    // left.
    removeTree("C:\\Users\\Public\\Marovek");
    makeFolders(kProjectFolder);
    startFolder = currentFolder();
}

void PluginTest::TearDown() {
    SetCurrentDirectoryA(startFolder.c_str());
    EXPECT_EQ(host.liveObjects(), 0) << "descriptors, references or handles left";
    EXPECT_EQ(host.misuses, 0) << "calls on objects the host never made or had freed";
}

PsError PluginTest::run(const char* entry, const char* caller, const char* selector) {
    PsAutomationEntry function = plugin.entry(entry);
    EXPECT_NE(function, nullptr) << entry;
    // A missing entry has already failed the check above; returning kHostFailure avoids calling
    // through a null pointer.
    return function ? host.call(function, caller, selector) : kHostFailure;
}

std::vector<std::string> logMessages() {
    return timedLogMessages(kLogFile);
}
