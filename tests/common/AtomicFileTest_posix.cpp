// Whole-file replacement where the Windows prefix cannot show it: the
// target's permissions, and a temporary file's name taken by a link.
#include "AtomicFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool writeWhole(const std::string& target, const std::string& bytes) {
    AtomicFileWriter writer(target.c_str());
    return writer.write(bytes.data(), bytes.size()) && writer.commit();
}

TEST(AtomicFilePosix, ReplacedTargetKeepsItsPermissions) {
    const std::string target = makeScratchFolder("atomic-mode") + "Qev_Config.txt";
    writeBytes(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    EXPECT_TRUE(writeWhole(target, "new"));
    EXPECT_EQ(readBytes(target), "new");
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(AtomicFilePosix, ALeftOverTemporaryNameIsNeverWrittenThrough) {
    const std::string folder = makeScratchFolder("atomic-left-over");
    const std::string target = folder + "scene.ma", other = folder + "other.txt";
    writeBytes(target, "old");
    writeBytes(other, "someone else's");
    // The temporary file's name, left from an earlier run, now a link.
    ASSERT_EQ(symlink(other.c_str(), (target + ".qevtmp").c_str()), 0);
    EXPECT_TRUE(writeWhole(target, "new"));
    EXPECT_EQ(readBytes(other), "someone else's");
    EXPECT_EQ(readBytes(target), "new");
    struct stat status;
    ASSERT_EQ(lstat(target.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_FALSE(pathExists(target + ".qevtmp"));
}

} // namespace
