// A target that another program holds open cannot be replaced: the save
// fails, the target keeps its bytes and nothing is left beside it.
#include "ModoFixture.h"

#include "TestFiles.h"

#include <gmock/gmock.h>

#include <windows.h>

using ::testing::ElementsAre;

namespace {

TEST_F(ModoTest, ATargetHeldOpenKeepsItsBytes) {
    selectTriangle();
    const std::string target = file("Sculpt.qev", "old bytes");

    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(host.save(scene, target), kLxFailed);
    CloseHandle(held);
    EXPECT_EQ(readBytes(target), "old bytes");
    EXPECT_THAT(folderEntries(folder), ElementsAre("Sculpt.qev"));
    EXPECT_EQ(host.save(scene, target), kLxOk);
}

} // namespace
