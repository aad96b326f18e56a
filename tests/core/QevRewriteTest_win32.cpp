// What only Windows enforces: a mesh that another program holds open
// without sharing writes cannot be rewritten, and stays as it was.
#include "FileOpen.h"
#include "QevFileBuilder.h"
#include "QevRewrite.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(QevRewriteWindows, AMeshHeldOpenByAReaderIsLeftAlone) {
    const std::string folder = makeScratchFolder("qev-held");
    const std::string path = folder + "mesh.qev";
    const std::string original = QevFileBuilder()
                                     .block(qevfile::VERTICES, 1, floatBytes({5, 0, 0}))
                                     .block(qevfile::FACES, 1, int32Bytes({0, 0, 0, -1}))
                                     .end()
                                     .str();
    writeBytes(path, original);
    QevRewriteSettings flipX;
    flipX.ioFlags = qevfile::EXPORT_FLIP_X;
    flipX.mirrored = true;

    FILE* reader = openShared(path.c_str(), "r"); // denies writers
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(rewriteQevFile(path.c_str(), flipX));
    fclose(reader);
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"mesh.qev"});

    EXPECT_TRUE(rewriteQevFile(path.c_str(), flipX));
    EXPECT_NE(readBytes(path), original);
}

} // namespace
