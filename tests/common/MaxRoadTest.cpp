// The OS-free pieces of the 3ds Max road: the command file's bytes, and the
// turns the way back makes (corners, axes), on the cases that pin them.
#include "MaxCommands.h"
#include "MaxReturn.h"

#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MaxCommands, EachCommandWholeAndNulEnded) {
    const std::string first = importCommand("C:/Objects/Cube", "C:/Objects/Cube15.obj");
    EXPECT_EQ(first, "[importobj][C:/Objects/Cube][C:/Objects/Cube15.obj]");
    // Far beyond 511 characters: nothing is cut.
    const std::string folder = "C:/" + std::string(300, 'F');
    const std::string second = importCommand(folder + "/Sphere", folder + "/Sphere7.obj");
    // "[importobj][" is 12 characters, the source path is 303 + 7 = 310, "][" is 2, the OBJ path
    // is 303 + 12 = 315, and the closing "]" is 1, so the command keeps its full length.
    EXPECT_EQ(second.size(), 12 + 310 + 2 + 315 + 1u);
    EXPECT_EQ(second.substr(second.size() - 12), "Sphere7.obj]");
    // Every command, the last included, is followed by one NUL, and an empty list gives no bytes.
    EXPECT_EQ(commandFileBytes({first, second}), first + '\0' + second + '\0');
    EXPECT_EQ(commandFileBytes({}), "");
}

TEST(MaxReturn, QuadsTurnByTwoCornersTrianglesStay) {
    MVQevMesh mesh;
    for (int v = 0; v < 14; ++v)
        mesh.vertices.add(MVVec3(0, 0, 0));
    // Faces take four slots each: a quad, then a triangle whose fourth slot is -1.
    for (int32_t index : {10, 11, 12, 13, 10, 11, 12, -1})
        mesh.faceIndices.add(index);
    const float us[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.0f};
    for (int s = 0; s < 8; ++s) {
        mesh.cornerUVs.add(MVUV(us[s], 0));
        // The triangle's empty slot has UV index -1, matching its face slot.
        mesh.cornerUVIndices.add(s < 7 ? s : -1);
    }
    rotateQuadCorners(mesh);
    const std::vector<int32_t> faces(mesh.faceIndices.data(), mesh.faceIndices.dataEnd());
    // The quad's corners move by two places, [a, b, c, d] becoming [c, d, a, b], and the triangle
    // is left as it was.
    EXPECT_EQ(faces, (std::vector<int32_t>{12, 13, 10, 11, 10, 11, 12, -1}));
    const std::vector<int32_t> uvIndices(mesh.cornerUVIndices.data(),
                                         mesh.cornerUVIndices.dataEnd());
    EXPECT_EQ(uvIndices, (std::vector<int32_t>{2, 3, 0, 1, 4, 5, 6, -1}));
    // The corner UVs move with their slots: the first four become 0.3, 0.4, 0.1, 0.2.
    const float wantUs[8] = {0.3f, 0.4f, 0.1f, 0.2f, 0.5f, 0.6f, 0.7f, 0.0f};
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(mesh.cornerUVs.at(s).c[0], wantUs[s]) << s;
}

TEST(MaxReturn, ZUpBecomesYUp) {
    MVQevMesh mesh;
    mesh.vertices.add(MVVec3(1, 2, 3));
    maxToHubAxes(mesh);
    EXPECT_EQ(mesh.vertices.at(0).c[0], 1.0f);
    EXPECT_EQ(mesh.vertices.at(0).c[1], 3.0f);
    // (x, y, z) becomes (x, z, -y), so (1, 2, 3) becomes (1, 3, -2).
    EXPECT_EQ(mesh.vertices.at(0).c[2], -2.0f);
}

} // namespace
