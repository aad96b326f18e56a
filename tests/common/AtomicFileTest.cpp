#include "AtomicFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(AtomicFile, ReplacesTheTargetOnlyWhenCommitted) {
    const std::string target = makeScratchFolder("atomic") + "scene.ma";
    writeBytes(target, "old");
    {
        AtomicFileWriter writer(target.c_str());
        ASSERT_TRUE(writer.isOpen());
        EXPECT_TRUE(writer.write("new", 3));
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_TRUE(writer.commit());
    }
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_FALSE(pathExists(target + ".qevtmp"));
}

TEST(AtomicFile, AFailureLeavesTheOldFileWhole) {
    const std::string target = makeScratchFolder("atomic-fail") + "scene.ma";
    writeBytes(target, "old");
    {
        AtomicFileWriter writer(target.c_str());
        writer.write("half", 4);
        writer.fail();
        EXPECT_FALSE(writer.commit());
    }
    {
        AtomicFileWriter writer(target.c_str());
        writer.write("dropped", 7); // never committed
    }
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_FALSE(pathExists(target + ".qevtmp"));

    AtomicFileWriter nowhere((target + "-missing-folder/x").c_str());
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.commit());
}

} // namespace
