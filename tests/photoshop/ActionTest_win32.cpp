// The action in the fixed tree: where the layer's files go, what it clears
// from the default project folder before the export, and its log.
#include "PluginFixture.h"

#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gmock/gmock.h>

#include <windows.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace {

// Each test runs with the current directory set to an artist folder holding its own bmp and psd.
// This lets the tests show that images are deleted only in the project folder and that the current
// folder is given back.
class Action : public PluginTest {
  protected:
    // The artist's current folder, holding images of its own.
    std::string artistFolder;

    void SetUp() override {
        PluginTest::SetUp();
        artistFolder = makeScratchFolder("photoshop-artist");
        writeBytes(artistFolder + "mine.bmp", "bmp");
        writeBytes(artistFolder + "mine.psd", "psd");
        ASSERT_TRUE(SetCurrentDirectoryA(artistFolder.c_str()));
        // The folder is read back as the system reports it, so later comparisons match. Paths
        // inside it append "\\" themselves.
        artistFolder = currentFolder();
    }

    // The current folder must be restored, and both of the artist's images must still exist.
    void expectArtistFolderUntouched() {
        EXPECT_EQ(currentFolder(), artistFolder);
        EXPECT_TRUE(pathExists(artistFolder + "\\mine.bmp"));
        EXPECT_TRUE(pathExists(artistFolder + "\\mine.psd"));
    }
};

TEST_F(Action, LayerBecomesAnEntryInTheProjectFolder) {
    // quadExport gives the files the export makes. The export path is the layer name plus ".obj"
    // in the project folder.
    host.exportFiles = quadExport("Head");
    EXPECT_EQ(run(), kPsNoError);
    EXPECT_EQ(host.exportSeen.path, kProjectFolder + "Head.obj");
    EXPECT_TRUE(pathExists(kProjectFolder + "Head.obj"));
}

TEST_F(Action, LayerNamesNeverLeaveTheProjectFolder) {
    struct NameCase {
        const char* layer;
        const char* file;
    };
    // Every backslash, slash and colon becomes "_". A name of ".." becomes empty, so the file is
    // ".obj". The reserved device name "CON" gets a leading "_".
    const NameCase cases[] = {
        {"..\\..\\Qevmark\\evil", ".._.._Qevmark_evil"},
        {"a/b", "a_b"},
        {"C:\\Windows\\x", "C__Windows_x"},
        {"..", ""},
        {"CON", "_CON"},
    };
    for (const NameCase& c : cases) {
        host.layerName = c.layer;
        host.exportFiles = quadExport("quad");
        EXPECT_EQ(run(), kPsNoError) << c.layer;
        EXPECT_EQ(host.exportSeen.path, kProjectFolder + c.file + ".obj") << c.layer;
        EXPECT_TRUE(pathExists(host.exportSeen.path)) << c.layer;
    }
    // The traversal names must not have created any folder outside the project folder.
    EXPECT_FALSE(pathExists("C:\\Users\\Public\\Marovek\\Qevmark"));
}

TEST_F(Action, ImagesLeaveTheProjectFolderOnly) {
    // Only ".bmp" and ".psd" in any case are deleted. Names that merely contain those extensions
    // stay.
    for (const char* name : {"a.bmp", "B.PSD", "keep.txt", "keep.bmpx", "keep.psd.txt"})
        writeBytes(kProjectFolder + name, "x");
    // A folder named like an image is kept with its contents, so deletion skips folders.
    makeFolders(kProjectFolder + "folder.bmp");
    writeBytes(kProjectFolder + "folder.bmp\\inner.bmp", "x");

    EXPECT_EQ(run(), kPsNoError);
    ASSERT_TRUE(host.exportSeen.played);
    // Gone before the export, in the artist's folder again by then.
    EXPECT_THAT(host.exportSeen.folderNames,
                UnorderedElementsAre("keep.txt", "keep.bmpx", "keep.psd.txt", "folder.bmp",
                                     "Qev_PhotoshopPlugin.txt"));
    EXPECT_TRUE(pathExists(kProjectFolder + "folder.bmp\\inner.bmp"));
    // By the time of the export, the current folder is the artist folder again.
    EXPECT_EQ(host.exportSeen.currentFolder, artistFolder);
    expectArtistFolderUntouched();
}

TEST_F(Action, MissingProjectFolderDeletesNothingElsewhere) {
    // With no project folder the run still succeeds, and nothing in the artist folder is deleted
    // in its place.
    removeTree(kProjectFolder);
    EXPECT_EQ(run(), kPsNoError);
    EXPECT_EQ(host.exportSeen.currentFolder, artistFolder);
    expectArtistFolderUntouched();
}

TEST_F(Action, EarlierExportIsGoneBeforeTheExport) {
    // A previous run's OBJ and MTL must be gone before the export, not just overwritten.
    writeBytes(kProjectFolder + "Head.obj", "v 0 0 0\n");
    writeBytes(kProjectFolder + "Head.mtl", "newmtl old\n");
    // This time the layer gives no OBJ: nothing of the earlier run may pass
    // for its export.
    EXPECT_EQ(run(), kPsNoError);
    EXPECT_THAT(host.exportSeen.folderNames, Not(Contains("Head.obj")));
    EXPECT_THAT(host.exportSeen.folderNames, Not(Contains("Head.mtl")));
    EXPECT_FALSE(pathExists(kProjectFolder + "Head.obj"));
    EXPECT_FALSE(pathExists(kProjectFolder + "Head.mtl"));
    // The kept copy of what Ardune sent is not the action's to remove.
    writeBytes(kProjectFolder + "Head.obj.prevAD2PS.obj", "v 0 0 0\n");
    // The result is not checked. Only the kept copy's survival matters.
    run();
    EXPECT_TRUE(pathExists(kProjectFolder + "Head.obj.prevAD2PS.obj"));
}

TEST_F(Action, LogIsEmptiedEachRunAndGoesAfterSuccess) {
    // Earlier content is replaced, not appended to, as the exact message list below shows.
    writeBytes(kLogFile, "an earlier run\r\n");
    EXPECT_EQ(run(), kPsNoError);
    // No OBJ came back: the log stays to tell why.
    EXPECT_THAT(logMessages(),
                ElementsAre("PhotoshopQevPlugin executed!", "[RELEASE]",
                            " curPath = " + artistFolder,
                            "    (newCurPath = C:\\Users\\Public\\Marovek\\QevProjects\\Default)",
                            "Layer Name = Head", "exporting 3D model....(.PSD)!",
                            "objectList file written!!",
                            "  ->C:\\Users\\Public\\Marovek\\Qevmark\\Qev_ObjectList.txt",
                            "Error on loading obj file : "
                            "C:\\Users\\Public\\Marovek\\QevProjects\\Default\\Head.obj"));

    // A name that needs changes logs both the layer name and the file name made from it.
    host.layerName = "a/b";
    run();
    EXPECT_THAT(logMessages(), Contains("Layer Name = a/b"));
    EXPECT_THAT(logMessages(), Contains("  file name = a_b"));

    host.exportFiles = quadExport("Head");
    host.layerName = "Head";
    EXPECT_EQ(run(), kPsNoError);
    // A run that got its OBJ back removes the log file.
    EXPECT_FALSE(pathExists(kLogFile));
}

} // namespace
