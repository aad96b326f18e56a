#include "io/XMaxFile.h"
#include "QevBytes.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class XMaxFileTest : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder("xmax");
    std::string path = folder + "obj.xmax";

    bool read(const std::string& bytes, XMaxMesh& mesh) {
        writeBytes(path, bytes);
        return readXMax(mesh, path.c_str());
    }
};

TEST_F(XMaxFileTest, TextureMapRecordAlone) {
    const std::string bytes = QevBytes().i32(8).i32(17).text("C:/maps/skin.tif").zeros(4).bytes;
    ASSERT_EQ(bytes.size(), 28u);
    XMaxMesh mesh;
    EXPECT_TRUE(read(bytes, mesh));
    EXPECT_STREQ(mesh.textureMap.text(), "C:/maps/skin.tif");
    EXPECT_TRUE(mesh.vertices.isEmpty());
    EXPECT_TRUE(mesh.cornerVertices.isEmpty());
}

} // namespace
