// Stream failures while the saver writes: the write fails part-way, or the
// move into place fails. The user's file keeps every byte, nothing is left
// beside it, and the save fails.
#include "ModoFixture.h"

#include "TestFiles.h"
#include "lxfile.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

size_t failingWrite(const void*, size_t, FILE*) {
    return 0;
}
bool failingReplace(const char*, const char*) {
    return false;
}

class SaverFaultTest : public ModoTest {
  protected:
    void TearDown() override { lxFileOps() = lxSystemFileOps(); }
};

TEST_F(SaverFaultTest, AFailedStreamKeepsTheTarget) {
    selectTriangle();
    const std::string target = file("Sculpt.qev", "old bytes");

    lxFileOps().write = failingWrite;
    EXPECT_EQ(host.save(scene, target), kLxFailed);
    EXPECT_EQ(readBytes(target), "old bytes");
    EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));

    lxFileOps() = lxSystemFileOps();
    lxFileOps().replace = failingReplace;
    EXPECT_EQ(host.save(scene, target), kLxFailed);
    EXPECT_EQ(readBytes(target), "old bytes");
    EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));

    lxFileOps() = lxSystemFileOps();
    EXPECT_EQ(host.save(scene, target), kLxOk);
    EXPECT_NE(readBytes(target), "old bytes");
}

} // namespace
