// QevPostExport and QevPreImport called as Ardune calls them: flags latched
// by GetQevAppIOPrefs, pivot from the setters, then the rewrite in place.
#include "HubLibrary.h"
#include "QevFileBuilder.h"
#include "QevRewriteReference.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SetUp deletes and rebuilds this folder with one app folder whose info file names EXPORT_FLIP_X
// and IMPORT_FLIP_X, the same two bits that latched() gives the reference; TearDown deletes it
// again.
const std::string kApps = "C:\\Users\\Public\\Marovek\\QevApps\\";

// One quad of four vertices with one UV record and an end block, built anew on each call so that
// every comparison is against the untouched bytes.
std::string sampleMesh() {
    return QevFileBuilder()
        .block(qevfile::VERTICES, 4, floatBytes({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 2}))
        .block(qevfile::FACES, 1, int32Bytes({0, 1, 2, 3}))
        .block(qevfile::UVS, 1, floatBytes({0, 0, 1, 0, 1, 1, 0, 1}))
        .end()
        .str();
}

class MeshRewriteExports : public ::testing::Test {
  protected:
    HubLibrary hub;
    std::string folder = makeScratchFolder("mesh-rewrite-exports");

    // The info file is written before InitializeQev and GetQevAppIOPrefs are called, and the
    // setters then give scale 2 and offsets 1, 2, 3, the values that latched() repeats.
    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        removeTree(kApps);
        makeFolders(kApps + "Flipper");
        writeBytes(kApps + "Flipper\\Qev_Info.txt", "EXPORT_FLIP_X\nIMPORT_FLIP_X\n");
        ASSERT_EQ(hub.call("InitializeQev", "C:\\Apps\\Ardune\\"), 1.0f);
        GuardedBuffer prefs(8);
        hub.call("GetQevAppIOPrefs", nullptr, 0.0, &prefs);
        hub.call("QevSetExportScale", nullptr, 2.0);
        hub.call("QevSetExportOffsetX", nullptr, 1.0);
        hub.call("QevSetExportOffsetY", nullptr, 2.0);
        hub.call("QevSetExportOffsetZ", nullptr, 3.0);
    }
    void TearDown() override { removeTree(kApps); }

    // One flip bit in each direction is an odd count, so mirrored is true and the faces are
    // re-wound as well as moved.
    static QevRewriteSettings latched(QevDirection direction) {
        QevRewriteSettings settings{};
        settings.direction = direction;
        settings.ioFlags = qevfile::EXPORT_FLIP_X | qevfile::IMPORT_FLIP_X;
        settings.mirrored = true;
        settings.scale = 2.0;
        settings.offset[0] = 1.0;
        settings.offset[1] = 2.0;
        settings.offset[2] = 3.0;
        return settings;
    }
};

TEST_F(MeshRewriteExports, ExportThenImportUseTheLatchedFlagsAndPivot) {
    const std::string mesh = folder + "Head.QEV";
    writeBytes(mesh, sampleMesh());
    // The export must equal the reference bytes and differ from the input, and the import with
    // IMPORT_FLIP_X must then restore the input exactly.
    const auto exported = referenceQevRewrite(sampleMesh(), latched(QevDirection::exportToApp));
    ASSERT_TRUE(exported.has_value());

    EXPECT_EQ(hub.call("QevPostExport", mesh.c_str()), 0.0f);
    EXPECT_EQ(readBytes(mesh), *exported);
    EXPECT_NE(readBytes(mesh), sampleMesh());

    EXPECT_EQ(hub.call("QevPreImport", mesh.c_str()), 0.0f);
    EXPECT_EQ(readBytes(mesh), sampleMesh());
}

// Meshes whose whole path is as long as Windows allows are rewritten
// in place like any other, with nothing left beside them.
TEST_F(MeshRewriteExports, MeshesAtThePathLimitAreRewritten) {
    const auto exported = referenceQevRewrite(sampleMesh(), latched(QevDirection::exportToApp));
    ASSERT_TRUE(exported.has_value());
    const auto meshes = pathsToTheLimit(folder, "Head.qev");
    ASSERT_GE(meshes.size(), 5u);
    for (const std::string& mesh : meshes) {
        writeBytes(mesh, sampleMesh());
        EXPECT_EQ(hub.call("QevPostExport", mesh.c_str()), 0.0f) << mesh.size();
        EXPECT_EQ(readBytes(mesh), *exported) << mesh.size();
        // Dropping the 8 characters of "Head.qev" leaves the mesh's folder, which must hold only
        // the mesh, so no temporary file is left beside it.
        EXPECT_EQ(folderEntries(mesh.substr(0, mesh.size() - 8)),
                  std::vector<std::string>{"Head.qev"})
            << mesh.size();
    }
}

TEST_F(MeshRewriteExports, RefusedPathsLeaveFilesAlone) {
    writeBytes(folder + "Head.obj", sampleMesh());
    // A wrong extension, a missing file and a folder are each refused with -1 in both directions;
    // a null path is refused too.
    for (const std::string& path : {folder + "Head.obj", folder + "missing.qev", folder}) {
        EXPECT_EQ(hub.call("QevPostExport", path.c_str()), -1.0f) << path;
        EXPECT_EQ(hub.call("QevPreImport", path.c_str()), -1.0f) << path;
    }
    EXPECT_EQ(readBytes(folder + "Head.obj"), sampleMesh());
    EXPECT_EQ(hub.call("QevPostExport", nullptr), -1.0f);

    // A 64-byte file whose magic is not the mesh magic is refused and left byte for byte as it was
    // written.
    writeBytes(folder + "bad.qev", "QevX" + std::string(60, '\0'));
    EXPECT_EQ(hub.call("QevPostExport", (folder + "bad.qev").c_str()), -1.0f);
    EXPECT_EQ(readBytes(folder + "bad.qev"), "QevX" + std::string(60, '\0'));
}

TEST_F(MeshRewriteExports, MayaFilesNeverGoToTheBinaryRewrite) {
    // Binary mesh bytes under a ".ma" name hold no Maya mesh statement: the
    // Maya rewrites find nothing to change, where the binary rewrite with
    // these latched flags would have mirrored every vertex.
    const std::string scene = folder + "Head.MA";
    writeBytes(scene, sampleMesh());
    hub.call("QevPreImport", scene.c_str());
    hub.call("QevPostExport", scene.c_str());
    EXPECT_EQ(readBytes(scene), sampleMesh());
}

TEST_F(MeshRewriteExports, SettersAlwaysReturnZero) {
    // 1e300 is far outside float range, yet each setter still returns 0.
    for (const char* name :
         {"QevSetExportScale", "QevSetExportOffsetX", "QevSetExportOffsetY", "QevSetExportOffsetZ"})
        EXPECT_EQ(hub.call(name, "ignored", 1e300), 0.0f) << name;
}

} // namespace
