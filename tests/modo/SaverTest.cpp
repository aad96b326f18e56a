// The saver through the host: the exact bytes of a saved scene, read back
// by the library's mesh reader and texture look-up; the world transform,
// morph map, UV and material rules; and failures that leave the user's
// file as it was.
#include "ModoFixture.h"

#include "QevTexturePath.h"
#include "TestFiles.h"
#include "scene/QevMesh.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// The header begins every saved file, and its closing NUL is a byte of the file. Adding '\0' to
// the std::string is needed because a plain literal would stop at the NUL. The header is 32 bytes,
// the offset used below.
const std::string kHeader = std::string("Qevb 1.0 Ardune Qev Binary modo") + '\0';
// The closing block has id 0, a recorded size of 16 (a block header alone), count 1 and no
// payload. These 16 bytes end every saved file.
const std::string kEndBlock = qevRawBlock(0, 16, 1, "");
// Put at the target before each failing save and compared byte for byte afterwards.
const std::string kOldBytes = "the user's old mesh, not to be touched";

class SaverTest : public ModoTest {
  protected:
    // The fixture mesh's item id, set in SetUp.
    LxItemId mesh = 0;
    // The index of the "Texture" UV map within the mesh.
    unsigned uv = 0;

    // A quad (0, 1, 2, 3) and a triangle (1, 4, 2) of material "Skin",
    // every corner with a UV, the mesh selected.
    void SetUp() override {
        // The base SetUp runs first so that the scene and the scratch folder exist before anything
        // is added.
        ModoTest::SetUp();
        mesh = scene.addMesh("Head");
        // Five points as x, y, z triples. Point 4 is (2, 0.5, 0.25).
        const float points[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5f, 0.25f};
        for (int i = 0; i < 5; ++i)
            scene.addPoint(mesh, points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        // The quad and the triangle share points 1 and 2, so their UVs at those points can differ
        // only through polygon values.
        scene.addPolygon(mesh, {0, 1, 2, 3}, "Skin");
        scene.addPolygon(mesh, {1, 4, 2}, "Skin");
        uv = scene.addMap(mesh, kLxMapUV, "Texture");
        // Per-point u, v pairs, in point order.
        const float uvs[] = {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 1, 0.1f};
        for (unsigned i = 0; i < 5; ++i)
            scene.setPointValue(mesh, uv, i, uvs + 2 * i);
        const float own[] = {0.25f, 0.1f};
        // Polygon 1, the triangle, gets its own value (0.25, 0.1) at point 2, which overrides the
        // point's (0.5, 0.5) for that one corner only.
        scene.setPolygonValue(mesh, uv, 1, 2, own);
        // Only selected meshes are saved.
        scene.itemSelection = {mesh};
        target = folder + "Sculpt.qev";
    }

    std::string target;

    LxResult save(LxMonitor* monitor = nullptr) { return host.save(scene, target, monitor); }
    std::string saved() const { return readBytes(target); }
};

// Five points, 15 floats, written exactly as added, since the fixture item carries no transform of
// its own.
const std::string kPointsBlock =
    qevBlock(10001, 5, floatBytes({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5f, 0.25f}));
// Each face takes four slots. The triangle's fourth slot is -1, so two faces give eight ints.
const std::string kFacesBlock = qevBlock(20001, 2, int32Bytes({0, 1, 2, 3, 1, 4, 2, -1}));
// V is stored as 1 - v, and every face has four corners. Point 0 (0, 0) becomes (0, 1), the
// triangle's own corner (0.25, 0.1) becomes (0.25, 0.9), and its padding corner is (0, 0).
const std::string kUVBlock =
    qevBlock(25001, 2,
             floatBytes({0, 1, 0.5f, 1, 0.5f, 0.5f, 0, 0.5f, //
                         0.5f, 1, 1, 1.0f - 0.1f, 0.25f, 1.0f - 0.1f, 0, 0}));

TEST_F(SaverTest, SavedSceneHasExactBytesAndReadsBack) {
    // Three layers on "Skin", each with a different effect. Each effect gets its own block id:
    // diffColor 45001, displace 55001, normal 50001.
    scene.addImageLayer("Skin", "diffColor", "C:\\maps\\skin.png");
    const LxItemId displace = scene.addImageLayer("Skin", "displace", "disp.exr");
    // min -1 and max 3 give the amount 4.0 that the displacement block carries, max - min.
    scene.items[displace].channels["min"] = -1.0;
    scene.items[displace].channels["max"] = 3.0;
    scene.addImageLayer("Skin", "normal", "normal.png");
    ASSERT_EQ(save(), kLxOk);

    EXPECT_EQ(saved(), kHeader + kPointsBlock + kFacesBlock + kUVBlock +
                           qevBlock(45001, 1, qevText("C:\\maps\\skin.png")) +
                           qevBlock(55001, 1, qevText("disp.exr"), 4.0f) +
                           qevBlock(50001, 1, qevText("normal.png")) + kEndBlock);
    EXPECT_THAT(host.logLines(), ElementsAre("info: Scene saved successfully."));
    // Only the target is left, with no temporary file beside it.
    EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));

    MVQevMesh read;
    ASSERT_TRUE(read.loadFromQevFile(TextString(target.c_str())));
    EXPECT_EQ(read.vertices.size(), 5);
    EXPECT_EQ(read.faceCount(), 2);
    // Slot 7 is the triangle's -1 padding. Corner 6 is its own UV, read back with v flipped to
    // 0.9.
    EXPECT_EQ(read.faceIndices.at(7), -1);
    ASSERT_EQ(read.cornerUVs.size(), 8);
    EXPECT_EQ(read.cornerUVs.at(6).u(), 0.25f);
    EXPECT_EQ(read.cornerUVs.at(6).v(), 1.0f - 0.1f);
    EXPECT_EQ(read.displacementAmount, 4.0f);
    EXPECT_STREQ(read.normalMapPath.text(), "normal.png");
    TextString texture;
    ASSERT_TRUE(readQevTexturePath(TextString(target.c_str()), texture));
    EXPECT_STREQ(texture.text(), "C:\\maps\\skin.png");
}

TEST_F(SaverTest, WithAMonitorTheSceneIsCountedThenWrittenTheSame) {
    ASSERT_EQ(save(), kLxOk);
    const std::string without = saved();
    ModoMonitor monitor;
    ASSERT_EQ(save(&monitor), kLxOk);
    EXPECT_EQ(saved(), without);
    // The monitor's total equals the file's byte count. Saving with a monitor counts first, then
    // writes the same bytes as without one.
    EXPECT_EQ(monitor.total, without.size());
}

TEST_F(SaverTest, PointsAreSavedInWorldSpaceWithTheLastSelectedMorph) {
    // Rotated a quarter turn about Z and moved.
    ModoItem& item = scene.items[mesh];
    // The nine values are used as rows applied to a column point: x' = -y, y' = x. Point 2 (1, 1,
    // 0) becomes (-1, 1, 0) plus the offset, giving (9, 21, 30).
    const double matrix[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(matrix, matrix + 9, item.matrix);
    item.offset[0] = 10;
    item.offset[1] = 20;
    item.offset[2] = 30;
    const unsigned a = scene.addMap(mesh, kLxMapMorph, "A");
    const unsigned b = scene.addMap(mesh, kLxMapMorph, "B");
    const float shiftA[] = {0.5f, 0, 0};
    const float shiftB[] = {100, 100, 100};
    scene.setPointValue(mesh, a, 1, shiftA);
    scene.setPointValue(mesh, b, 1, shiftB);
    // B comes first and A later in the selection, so A is the last selected morph and B's shift of
    // 100 must not show. The UV entry is no morph and is passed over.
    scene.mapSelection = {{kLxMapMorph, "B"}, {kLxMapMorph, "A"}, {kLxMapUV, "Texture"}};
    ASSERT_EQ(save(), kLxOk);
    // Point 1 (1, 0, 0) + A's (0.5, 0, 0) -> (0, 1.5, 0) + offset.
    EXPECT_EQ(
        saved().substr(32, kPointsBlock.size()),
        qevBlock(10001, 5,
                 floatBytes({10, 20, 30, 10, 21.5f, 30, 9, 21, 30, 9, 20, 30, 9.5f, 22, 30.25f})));
}

TEST_F(SaverTest, UVRules) {
    // Polygons of five corners keep their first four; of two, they are skipped.
    const unsigned extra = scene.addPoint(mesh, 5, 5, 5);
    const float value[] = {0.5f, 0.5f};
    scene.setPointValue(mesh, uv, extra, value);
    // The five-corner polygon is expected to keep its first four corners (0, 1, 4, 2).
    scene.addPolygon(mesh, {0, 1, 4, 2, extra}, "Skin");
    // The two-corner polygon is expected to be left out, which makes the face count 3.
    scene.addPolygon(mesh, {0, extra}, "Skin");
    ASSERT_EQ(save(), kLxOk);
    std::string bytes = saved();
    // The faces block starts after the 32-byte header, the 16-byte points block header and 6
    // points of 12 bytes (three floats) each: 120.
    const size_t faces = 32 + 16 + 6 * 12;
    // 16 header bytes plus 3 faces of four 4-byte slots make 64.
    EXPECT_EQ(bytes.substr(faces, 16 + 48),
              qevBlock(20001, 3, int32Bytes({0, 1, 2, 3, 1, 4, 2, -1, 0, 1, 4, 2})));
    // The UV block header records 16 + 3 faces × 32 bytes (four corners of two floats) and count
    // 3. The payload is left unchecked here.
    EXPECT_EQ(bytes.substr(faces + 64, 16), qevRawBlock(25001, 16 + 3 * 32, 3, ""));

    // One corner without a value: no UV block at all.
    ModoMap& map = scene.mesh(mesh).maps[uv];
    // Point 3 loses its value, and the quad uses it, so the whole UV block is dropped. With no
    // image layers either, the end block follows the faces directly.
    map.held[3] = false;
    ASSERT_EQ(save(), kLxOk);
    bytes = saved();
    EXPECT_EQ(bytes.substr(faces + 64), kEndBlock);
}

TEST_F(SaverTest, TextureLayersPerMaterialInNameOrder) {
    // A polygon of material "Alpha" makes that material used, so its layer is written.
    scene.addPolygon(mesh, {0, 1, 2}, "Alpha");
    scene.addImageLayer("Skin", "diffColor", "first.png");
    scene.addImageLayer("Skin", "diffColor", "later.png");
    const LxItemId off = scene.addImageLayer("Skin", "normal", "off.png");
    // enable 0 turns the normal layer off, so it gives no block.
    scene.items[off].channels["enable"] = 0;
    scene.addImageLayer("Alpha", "diffColor", "alpha.png");
    // No polygon uses "Unused", so its layer must not be written.
    scene.addImageLayer("Unused", "diffColor", "unused.png");
    LxItemId notImage = 0;
    // A "constant" item under the Skin mask with effect "normal" is not an image layer and must
    // give no block.
    scene.addItem("constant", &notImage);
    scene.items[notImage].parent = static_cast<int>(scene.materialMask("Skin"));
    scene.items[notImage].texts["effect"] = "normal";
    ASSERT_EQ(save(), kLxOk);
    const std::string bytes = saved();
    // The file must end with Alpha's block, then Skin's later diffuse layer, then the end block:
    // materials in name order.
    const std::string tail = qevBlock(45001, 1, qevText("alpha.png")) +
                             qevBlock(45001, 1, qevText("later.png")) + kEndBlock;
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(ModoTest, AVisitKeepsTheMeshButNotPolygroupsNorTheDisplacementAmount) {
    MVQevMesh sent;
    // Six vertices on a 3 × 2 grid, with z = x / 2.
    for (float x : {0.0f, 1.0f, 2.0f})
        for (float y : {0.0f, 1.0f})
            sent.vertices.add(MVVec3(x, y, 0.5f * x));
    // Eight slots make two quads, with no -1 padding.
    for (int32_t slot : {0, 2, 3, 1, 2, 4, 5, 3})
        sent.faceIndices.add(slot);
    // Each corner gets a different u, so a corner moved in the round trip would show.
    for (int i = 0; i < 8; ++i)
        sent.cornerUVs.add(MVUV(0.125f * static_cast<float>(i), 0.25f));
    sent.polygroups.add(3);
    sent.polygroups.add(9);
    sent.texturePath = "C:/maps/skin.png";
    const std::string path = folder + "Sculpt.qev";
    ASSERT_TRUE(sent.saveToQevFile(TextString(path.c_str()), true));
    std::string bytes = readBytes(path);
    // The library writes no displacement block; add one of amount 1 before the end.
    bytes.insert(bytes.size() - 16, qevBlock(55001, 1, qevText("d.exr"), 1.0f));
    writeBytes(path, bytes);

    ASSERT_EQ(host.load(path, scene), kLxOk);
    // Every mesh item the load created is selected, since only selected meshes are saved.
    scene.itemSelection = scene.itemsOfType("mesh");
    ASSERT_EQ(host.save(scene, path), kLxOk);

    MVQevMesh back;
    ASSERT_TRUE(back.loadFromQevFile(TextString(path.c_str())));
    EXPECT_EQ(back.vertices.size(), sent.vertices.size());
    for (int i = 0; i < sent.vertices.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(back.vertices.at(i)[axis], sent.vertices.at(i)[axis]) << i;
    ASSERT_EQ(back.faceIndices.size(), sent.faceIndices.size());
    for (int i = 0; i < sent.faceIndices.size(); ++i) {
        EXPECT_EQ(back.faceIndices.at(i), sent.faceIndices.at(i)) << i;
        EXPECT_TRUE(back.cornerUVs.at(i) == sent.cornerUVs.at(i)) << i;
    }
    EXPECT_STREQ(back.texturePath.text(), "C:/maps/skin.png");
    EXPECT_TRUE(back.polygroups.isEmpty());
    // The loader makes -1..1 of amount 1; the saver stores max - min.
    EXPECT_EQ(back.displacementAmount, 2.0f);
}

// ---- Failures leave the target byte-identical and nothing beside it.

TEST_F(SaverTest, NothingSelectedFailsAndKeepsTheTarget) {
    writeBytes(target, kOldBytes);
    LxItemId notMesh = 0;
    scene.addItem("light", &notMesh);
    // An empty selection and one that starts with a light both fail, the second even though the
    // mesh follows the light.
    for (const std::vector<LxItemId>& selection :
         {std::vector<LxItemId>{}, std::vector<LxItemId>{notMesh, mesh}}) {
        scene.itemSelection = selection;
        // The log is cleared each round so exactly one error line is expected each time.
        host.log.clear();
        EXPECT_EQ(save(), kLxFailed);
        EXPECT_EQ(saved(), kOldBytes);
        EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));
        EXPECT_THAT(host.logLines(), ElementsAre("error: No mesh item selected: nothing saved."));
    }
}

TEST_F(SaverTest, CancelKeepsTheTarget) {
    // Enough points for the walk to ask the monitor.
    for (int i = 0; i < 40000; ++i)
        scene.addPoint(mesh, static_cast<float>(i), 0, 0);
    writeBytes(target, kOldBytes);
    ModoMonitor monitor;
    // With 40000 extra points the walk reaches a monitor check. Cancelling at step 1 stops at the
    // first one.
    monitor.cancelAtStep = 1;
    // A cancel is reported as aborted, not as failed.
    EXPECT_EQ(save(&monitor), kLxAborted);
    EXPECT_EQ(saved(), kOldBytes);
    EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));
}

TEST_F(SaverTest, AFailingSceneCallKeepsTheTarget) {
    writeBytes(target, kOldBytes);
    // Scene calls are set to fail once four have been made, partway through the save.
    scene.failAfterCalls = 4;
    EXPECT_EQ(save(), kLxFailed);
    EXPECT_EQ(saved(), kOldBytes);
    EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));
}

// Files of the user's at the names a temporary file could take are never
// written into: with every one taken the save fails and all keep their bytes.
TEST_F(SaverTest, UserFilesBesideTheTargetAreNeverTouched) {
    // The target is named "s", and occupyTemporaryNames fills the folder with user files at the
    // candidate names.
    target = folder + "s";
    writeBytes(target, kOldBytes);
    const std::vector<std::string> names = occupyTemporaryNames(folder);
    EXPECT_EQ(save(), kLxFailed);
    EXPECT_EQ(saved(), kOldBytes);
    for (const std::string& name : names)
        EXPECT_EQ(readBytes(folder + name), "the user's " + name);
    // One name freed: the save lands there and moves on into the target.
    ASSERT_EQ(std::remove((folder + names.back()).c_str()), 0);
    EXPECT_EQ(save(), kLxOk);
    EXPECT_NE(saved(), kOldBytes);
    // After the save the folder holds the target and the names.size() - 1 user files still in
    // place, which adds up to names.size(). The freed name is empty again.
    EXPECT_EQ(folderEntries(folder).size(), names.size()); // the other files and the target
}

TEST_F(SaverTest, AnUnwritableTargetFails) {
    // A folder that does not exist and an empty path both fail, and nothing is created in the
    // scratch folder.
    EXPECT_EQ(host.save(scene, folder + "no such folder/Sculpt.qev"), kLxFailed);
    EXPECT_EQ(host.save(scene, ""), kLxFailed);
    EXPECT_TRUE(folderEntries(folder).empty());
}

} // namespace
