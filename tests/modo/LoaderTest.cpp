// The loader through the host: the system's own ".qev" files give exactly
// the scene they describe, and a file that is cut or malformed fails the
// load with nothing built.
#include "ModoFixture.h"
#include "ModoSceneText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstring>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A unit quad (0..3) and a triangle (1, 4, 2) that shares an edge with it.
const std::string kPoints = floatBytes({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5f, 0.25f});
// Two faces of four slots each; -1 fills an unused slot, so the second face is a triangle. Five
// points of three floats make kPoints 60 bytes, and these eight slots make 32.
const std::string kFaces = int32Bytes({0, 1, 2, 3, 1, 4, 2, -1});
// Point 1 and 2 carry the same UV in both faces except point 2 in the
// triangle; the triangle's fourth pair means nothing.
const std::string kUVs = floatBytes({0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, //
                                     0.5f, 0, 1, 0, 0.75f, 0.5f, 9, 9});

// Block sizes: header 32 bytes, vertices 76, faces 48, UVs 80, then any extra blocks, then the
// 16-byte end.
std::string quadAndTriangle(const std::string& extraBlocks = "") {
    return qevHeader() + qevBlock(qevfile::VERTICES, 5, kPoints) +
           qevBlock(qevfile::FACES, 2, kFaces) + qevBlock(qevfile::UVS, 2, kUVs) + extraBlocks +
           qevEnd();
}

std::array<float, 2> pointUV(const ModoMap& map, unsigned point) {
    std::array<float, 2> uv{-1, -1};
    // The point must have a value; a missing one fails the test and shows as -1, -1.
    EXPECT_TRUE(map.pointValue(point, uv.data())) << point;
    return uv;
}

// The UV of a polygon's corner as Modo evaluates it.
std::array<float, 2> cornerUV(const ModoMap& map, unsigned polygon, unsigned point) {
    std::array<float, 2> uv{-1, -1};
    // A corner without a value of its own takes its point's value.
    if (!map.polygonValue(polygon, point, uv.data()))
        map.pointValue(point, uv.data());
    return uv;
}

TEST_F(ModoTest, MeshWithUVsAndTextureGivesTheRecordedScene) {
    const std::string texture = "C:/Users/Public/Marovek/QevProjects/Default/Head.png";
    ASSERT_EQ(load(quadAndTriangle(qevBlock(qevfile::TEXTURE_MAP, 1, qevText(texture)))), kLxOk);

    ASSERT_EQ(scene.items.size(), 6u);
    const auto& items = scene.items;
    EXPECT_EQ(items[0].type, "mask");
    EXPECT_EQ(items[0].texts.at("ptag"), "Default");
    EXPECT_EQ(items[1].type, "advancedMaterial");
    EXPECT_EQ(items[1].parent, 0);
    EXPECT_EQ(items[1].channels, (std::map<std::string, double>{{"displace", 0.5}}));
    EXPECT_EQ(items[2].type, "videoStill");
    EXPECT_EQ(items[2].texts.at("filename"), texture);
    EXPECT_EQ(items[3].type, "imageMap");
    EXPECT_EQ(items[3].parent, 0);
    EXPECT_EQ(items[3].texts.at("effect"), "diffColor");
    // Links are item indexes, so they point at the videoStill and the txtrLocator above.
    EXPECT_EQ(items[3].links, (std::map<std::string, LxItemId>{{"image", 2}, {"locator", 4}}));
    EXPECT_EQ(items[4].type, "txtrLocator");
    EXPECT_EQ(items[4].texts.at("uvMap"), "Texture");
    EXPECT_EQ(items[4].channels.at("projType"), 6.0);
    EXPECT_EQ(items[5].type, "mesh");
    // This file has no name block, so the mesh stays unnamed.
    EXPECT_EQ(items[5].name, "");

    const ModoMesh& mesh = scene.mesh(5);
    EXPECT_EQ(mesh.positions(),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5f, 0.25f}));
    ASSERT_EQ(mesh.polygonCount(), 2u);
    EXPECT_THAT(mesh.polygon(0), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(mesh.polygon(1), ElementsAre(1, 4, 2));
    for (unsigned p = 0; p < 2; ++p) {
        EXPECT_EQ(mesh.polygonTypes[p], kLxPolySubdivision);
        EXPECT_EQ(mesh.tag(p, kLxTagMaterial), "Default");
    }
    ASSERT_EQ(mesh.maps.size(), 1u);
    const ModoMap& uv = mesh.maps[0];
    EXPECT_EQ(uv.type, kLxMapUV);
    EXPECT_EQ(uv.name, "Texture");
    // u as stored, v turned into 1 - v; the first polygon sets the points' values.
    EXPECT_EQ(pointUV(uv, 0), (std::array<float, 2>{0, 1}));
    // Point 1 is stored as 0.5, 0 in the quad, so it reads 0.5, 1 - 0 = 1.
    EXPECT_EQ(pointUV(uv, 1), (std::array<float, 2>{0.5f, 1}));
    EXPECT_EQ(pointUV(uv, 2), (std::array<float, 2>{0.5f, 0.5f}));
    EXPECT_EQ(pointUV(uv, 3), (std::array<float, 2>{0, 0.5f}));
    // Point 4 appears only in the triangle: stored as 1, 0, it reads 1, 1.
    EXPECT_EQ(pointUV(uv, 4), (std::array<float, 2>{1, 1}));
    // Only the triangle's corner at point 2 differs: a value of its own.
    EXPECT_EQ(uv.polygonValues.size(), 1u);
    // The triangle stores 0.75, 0.5 at point 2, against the quad's 0.5, 0.5. Since v = 0.5 maps to
    // itself, the corner keeps 0.75, 0.5 while the point keeps the quad's value.
    EXPECT_EQ(cornerUV(uv, 1, 2), (std::array<float, 2>{0.75f, 0.5f}));
    // The triangle's corner at point 1 matches the quad's, so no corner value is stored and the
    // point's value comes back.
    EXPECT_EQ(cornerUV(uv, 1, 1), (std::array<float, 2>{0.5f, 1}));
    EXPECT_THAT(host.logLines(),
                ElementsAre("info: Loading a scene.", "info: Qev loading completed."));
}

TEST_F(ModoTest, MapsOfEveryKindBecomeImageLayersUnderTheMaterial) {
    ASSERT_EQ(
        load(quadAndTriangle(
            qevBlock(qevfile::DISPLACEMENT_MAP, 1, qevText("D:\\maps\\disp.exr"), 2.5f) +
            qevBlock(50001, 1, qevText("n.png")) +
            qevBlock(qevfile::TEXTURE_MAP, 1, qevText("c.png")) +
            qevBlock(qevfile::OBJECT_NAME, 1, qevText("Head")) + qevBlock(2, 1, qevText("x")))),
        kLxOk);
    // The layers come out as color, normal, displacement, not in the order their blocks appear in
    // the file.
    const std::vector<LxItemId> layers = scene.itemsOfType("imageMap");
    ASSERT_EQ(layers.size(), 3u);
    const char* effects[] = {"diffColor", "normal", "displace"};
    const char* files[] = {"c.png", "n.png", "D:\\maps\\disp.exr"};
    for (size_t i = 0; i < 3; ++i) {
        const ModoItem& layer = scene.items[layers[i]];
        EXPECT_EQ(layer.texts.at("effect"), effects[i]);
        EXPECT_EQ(layer.parent, 0);
        EXPECT_EQ(scene.items[layer.links.at("image")].texts.at("filename"), files[i]);
        EXPECT_EQ(scene.items[layer.links.at("locator")].texts.at("uvMap"), "Texture");
    }
    // The displacement block's extra float 2.5 becomes max and its negation becomes min; the color
    // layer gets no channels.
    EXPECT_EQ(scene.items[layers[2]].channels,
              (std::map<std::string, double>{{"max", 2.5}, {"min", -2.5}}));
    EXPECT_EQ(scene.items[layers[0]].channels, (std::map<std::string, double>{}));
    const std::vector<LxItemId> meshes = scene.itemsOfType("mesh");
    ASSERT_EQ(meshes.size(), 1u);
    // The name block sets the mesh item's name; the block with tag 2 adds neither a layer nor a
    // mesh.
    EXPECT_EQ(scene.items[meshes[0]].name, "Head");
}

TEST_F(ModoTest, BlocksTheLoaderDoesNotTakeAreSkippedBySize) {
    // Polygroups (odd count, unrounded size), UVs of the other layout, an
    // unknown tag: none of them reaches Modo.
    const std::string skipped = qevRawBlock(40001, 16 + 6, 3, std::string(6, '\x07')) +
                                qevBlock(25002, 2, std::string(13, '\x01')) +
                                qevBlock(777, 0, "abc");
    // The skipped blocks are 22, 29 and 19 bytes long, none of them a whole number of floats; the
    // loader steps over each by its size field.
    ASSERT_EQ(load(quadAndTriangle(skipped)), kLxOk);
    EXPECT_EQ(scene.mesh(scene.itemsOfType("mesh")[0]).polygonCount(), 2u);
    ASSERT_EQ(scene.items.size(), 3u); // mask, material, mesh
}

TEST_F(ModoTest, ArrayBlocksTakeTheirCountAndContinueAfterTheirSize) {
    // A vertex block padded beyond its count, a repeated face block (the
    // last one counts), a text without NUL (the whole payload).
    const std::string bytes =
        qevHeader() +
        qevBlock(qevfile::VERTICES, 3,
                 floatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0}) + std::string(7, '\xEE')) +
        qevBlock(qevfile::FACES, 1, int32Bytes({2, 1, 0, -1})) +
        qevBlock(qevfile::FACES, 1, int32Bytes({0, 1, 2, -1})) +
        qevBlock(qevfile::OBJECT_NAME, 1, "NoNul") + qevEnd();
    // The vertex block is 16 + 36 + 7 = 59 bytes: three points are read, and the next block starts
    // after those 59 bytes.
    ASSERT_EQ(load(bytes), kLxOk);
    const LxItemId meshItem = scene.itemsOfType("mesh")[0];
    EXPECT_EQ(scene.items[meshItem].name, "NoNul");
    const ModoMesh& mesh = scene.mesh(meshItem);
    EXPECT_EQ(mesh.pointCount(), 3u);
    ASSERT_EQ(mesh.polygonCount(), 1u);
    // The second face block replaced the first, giving 0, 1, 2 rather than 2, 1, 0, with the -1
    // slot dropped.
    EXPECT_THAT(mesh.polygon(0), ElementsAre(0, 1, 2));
    EXPECT_TRUE(mesh.maps.empty());
}

TEST_F(ModoTest, UVsAreUsedWhenEveryFaceHasItsFour) {
    // Fewer pairs than the faces need: the UVs are dropped.
    const std::string oneFaceOfUVs =
        qevBlock(qevfile::UVS, 1, floatBytes({0, 0, 1, 0, 1, 1, 0, 1}));
    // Two faces need 8 UV pairs, but this block has count 1 and holds 4, so the load still
    // succeeds and no map is made.
    ASSERT_EQ(load(qevHeader() + qevBlock(qevfile::VERTICES, 5, kPoints) +
                   qevBlock(qevfile::FACES, 2, kFaces) + oneFaceOfUVs + qevEnd()),
              kLxOk);
    const ModoMesh& fewer = scene.mesh(scene.itemsOfType("mesh")[0]);
    EXPECT_EQ(fewer.polygonCount(), 2u);
    EXPECT_TRUE(fewer.maps.empty());

    // More than they need: each face takes its own four, the rest is unused.
    ModoScene second;
    // kFaces.substr(0, 16) is the quad alone; the UV block's count of 2 gives 8 pairs, and the
    // quad uses the first four.
    ASSERT_EQ(host.load(file("More.qev", qevHeader() + qevBlock(qevfile::VERTICES, 5, kPoints) +
                                             qevBlock(qevfile::FACES, 1, kFaces.substr(0, 16)) +
                                             qevBlock(qevfile::UVS, 2, kUVs) + qevEnd()),
                        second),
              kLxOk);
    const ModoMesh& more = second.mesh(second.itemsOfType("mesh")[0]);
    ASSERT_EQ(more.polygonCount(), 1u);
    ASSERT_EQ(more.maps.size(), 1u);
    const ModoMap& uv = more.maps[0];
    EXPECT_EQ(uv.name, "Texture");
    // Corner UVs come from the quad's four pairs with v flipped: stored 0, 0 reads 0, 1.
    EXPECT_EQ(cornerUV(uv, 0, 0), (std::array<float, 2>{0, 1}));
    EXPECT_EQ(cornerUV(uv, 0, 1), (std::array<float, 2>{0.5f, 1}));
    EXPECT_EQ(cornerUV(uv, 0, 2), (std::array<float, 2>{0.5f, 0.5f}));
    EXPECT_EQ(cornerUV(uv, 0, 3), (std::array<float, 2>{0, 0.5f}));
}

TEST_F(ModoTest, AFileEndingAfterAWholeBlockLoadsAsWithItsEndBlock) {
    std::string bytes = quadAndTriangle();
    ASSERT_EQ(load(bytes), kLxOk);
    const std::string withEnd = describeScene(scene);
    scene = ModoScene();
    // Removing the 16-byte end block leaves the file ending right after the UV block.
    bytes.resize(bytes.size() - 16);
    ASSERT_EQ(load(bytes), kLxOk);
    EXPECT_EQ(describeScene(scene), withEnd);
    // Bytes after the end block are not read.
    scene = ModoScene();
    ASSERT_EQ(load(quadAndTriangle() + "trailing junk"), kLxOk);
    EXPECT_EQ(describeScene(scene), withEnd);
}

TEST_F(ModoTest, RecognizeWantsTheExactMagic) {
    std::string itemType;
    std::string header = qevHeader();
    // Text in place of the zeros after the magic is still recognized, so the header's other bytes
    // may hold anything.
    header.replace(4, 27, "Qevb 1.0 Ardune Qev Binary m");
    EXPECT_EQ(host.recognize(file("text.qev", header + qevEnd()), &itemType), kLxOk);
    EXPECT_EQ(itemType, "mesh");
    EXPECT_EQ(host.recognize(file("lower.qev", qevHeader("qevb") + qevEnd())), kLxFailed);
    EXPECT_EQ(host.recognize(file("nul.qev", qevHeader("Qe\0b") + qevEnd())), kLxFailed);
    // 31 bytes, one short of the 32-byte header, fail even though the magic is there.
    EXPECT_EQ(host.recognize(file("short.qev", qevHeader().substr(0, 31))), kLxFailed);
    EXPECT_EQ(host.recognize(folder + "missing.qev"), kLxNotFound);
    EXPECT_EQ(host.load(folder + "missing.qev", scene), kLxNotFound);
    // Only the one recognize that succeeded logs a line; failures and missing files add none.
    EXPECT_THAT(host.logLines(), ElementsAre("info: Qev recognized."));
}

TEST_F(ModoTest, ACancelledLoadBuildsNothing) {
    ModoMonitor monitor;
    // Cancelling at the first step stops the load; the monitor's total is the file size in bytes,
    // 252 here.
    monitor.cancelAtStep = 1;
    const std::string bytes = quadAndTriangle();
    EXPECT_EQ(host.load(file("a.qev", bytes), scene, &monitor), kLxAborted);
    EXPECT_EQ(monitor.total, bytes.size());
    EXPECT_THAT(scene.items, IsEmpty());
    EXPECT_THAT(host.logLines(),
                ElementsAre("info: Loading a scene.", "error: Qev loading stopped."));
}

TEST_F(ModoTest, AFailingSceneCallEndsTheLoadWithItsCode) {
    // The scene's failing code is returned as the load's result, and items made before the failure
    // are not removed.
    scene.failAfterCalls = 3;
    EXPECT_EQ(load(quadAndTriangle()), kLxFailed);
    EXPECT_EQ(scene.items.size(), 2u); // mask and material; then the builder failed
}

// ---- Hostile files: each fails the load with nothing built.

struct Hostile {
    // Label printed with each failing expectation.
    const char* what;
    std::string bytes;
};

// Each entry breaks one rule in an otherwise sound file. The cases cover sizes under the 16-byte
// block head or past the end of the file, counts larger than the block holds, face slots outside
// -1 to 4 with five points, faces before any points, and faces of fewer than three corners.
std::vector<Hostile> hostileFiles() {
    const std::string head = qevHeader();
    const std::string vertices = qevBlock(qevfile::VERTICES, 5, kPoints);
    // For example, a vertex block of size 64 has 48 payload bytes, room for four points, against a
    // count of five. Likewise, a UV block of size 48 holds four pairs where count 2 claims eight;
    // this fails, unlike a truthful count of one, which only drops the UVs.
    return {
        {"no magic", qevHeader("qevb") + vertices + qevEnd()},
        {"header cut", head.substr(0, 20)},
        {"block header cut", head + vertices + std::string(9, '\0')},
        {"size below 16", head + qevRawBlock(777, 15, 0, "") + qevEnd()},
        {"size zero", head + qevRawBlock(qevfile::VERTICES, 0, 0, "") + qevEnd()},
        {"negative size", head + qevRawBlock(777, -16, 0, "") + qevEnd()},
        {"size past the file", head + qevRawBlock(777, 1000, 0, "abc")},
        {"text past the file", head + qevRawBlock(qevfile::TEXTURE_MAP, 4000, 1, "C:/a.png")},
        {"huge vertex count",
         head + qevRawBlock(qevfile::VERTICES, 16 + 60, 0x7FFFFFFF, kPoints) + qevEnd()},
        {"negative vertex count",
         head + qevRawBlock(qevfile::VERTICES, 16 + 60, -1, kPoints) + qevEnd()},
        {"count beyond the block",
         head + qevRawBlock(qevfile::VERTICES, 16 + 48, 5, kPoints) + qevEnd()},
        {"huge face count",
         head + vertices + qevRawBlock(qevfile::FACES, 16 + 32, 0x10000000, kFaces) + qevEnd()},
        {"short UV block", head + vertices + qevBlock(qevfile::FACES, 2, kFaces) +
                               qevRawBlock(qevfile::UVS, 16 + 32, 2, kUVs.substr(0, 32)) +
                               qevEnd()},
        {"slot beyond the points",
         head + vertices + qevBlock(qevfile::FACES, 1, int32Bytes({0, 1, 5, -1})) + qevEnd()},
        {"slot below -1",
         head + vertices + qevBlock(qevfile::FACES, 1, int32Bytes({0, 1, -2, 3})) + qevEnd()},
        {"faces without points",
         head + qevBlock(qevfile::FACES, 1, int32Bytes({0, 1, 2, -1})) + qevEnd()},
        {"two corners",
         head + vertices + qevBlock(qevfile::FACES, 1, int32Bytes({0, -1, 1, -1})) + qevEnd()},
        {"no corners",
         head + vertices + qevBlock(qevfile::FACES, 1, int32Bytes({-1, -1, -1, -1})) + qevEnd()},
    };
}

TEST_F(ModoTest, HostileFilesFailWithNothingBuilt) {
    for (const Hostile& hostile : hostileFiles()) {
        ModoScene built;
        // The log is cleared for each file, so the check sees only this load's two lines.
        host.log.clear();
        EXPECT_EQ(host.load(file("hostile.qev", hostile.bytes), built), kLxFailed) << hostile.what;
        EXPECT_THAT(built.items, IsEmpty()) << hostile.what;
        EXPECT_THAT(host.logLines(),
                    ElementsAre("info: Loading a scene.",
                                "error: Qev loading failed: the file is cut or malformed."))
            << hostile.what;
    }
}

TEST_F(ModoTest, AFileCutAnywhereInsideABlockFails) {
    const std::string whole = quadAndTriangle(qevBlock(qevfile::TEXTURE_MAP, 1, qevText("c.png")));
    // Offsets where a whole block ends load as if the file ended there.
    std::vector<size_t> boundaries;
    // Walks the block heads from byte 32 by their size fields; for this file the boundaries are
    // 32, 108, 156, 236 and 258, where the end block begins.
    for (size_t at = 32; at < whole.size();) {
        boundaries.push_back(at);
        int32_t tagAndSize[2];
        std::memcpy(tagAndSize, whole.data() + at, sizeof tagAndSize);
        // The end block's own offset is kept as a boundary, since a file cut there lacks only the
        // end block.
        if (tagAndSize[0] == qevfile::END)
            break;
        at += static_cast<size_t>(tagAndSize[1]);
    }
    // Cuts 0 to 31 fall inside the header and fail; cut 32 leaves a bare header and loads.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        ModoScene built;
        const bool whole_block =
            std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
        const LxResult result = host.load(file("cut.qev", whole.substr(0, cut)), built);
        if (whole_block) {
            EXPECT_EQ(result, kLxOk) << cut;
        } else {
            EXPECT_EQ(result, kLxFailed) << cut;
            EXPECT_THAT(built.items, IsEmpty()) << cut;
        }
    }
}

} // namespace
