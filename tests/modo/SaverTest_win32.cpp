// What only Windows shows: a target that another program holds open cannot
// be replaced (the save fails, the target keeps its bytes and nothing is left
// beside it), and targets at the path limit are saved.
#include "ModoFixture.h"

#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <string>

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

// Targets whose whole path is as long as Windows allows are saved,
// replacing what was there whole, with nothing left beside them.
TEST_F(ModoTest, TargetsAtThePathLimitAreSavedWhole) {
    selectTriangle();
    const std::string reference = folder + "Reference.qev";
    ASSERT_EQ(host.save(scene, reference), kLxOk);
    const std::string saved = readBytes(reference);
    const auto targets = pathsToTheLimit(folder, "Sculpt.qev");
    ASSERT_GE(targets.size(), 5u);
    for (const std::string& target : targets) {
        writeBytes(target, "old bytes");
        EXPECT_EQ(host.save(scene, target), kLxOk) << target.size();
        EXPECT_EQ(readBytes(target), saved) << target.size();
        EXPECT_THAT(folderEntries(target.substr(0, target.size() - 10)), ElementsAre("Sculpt.qev"))
            << target.size();
    }
}

} // namespace
