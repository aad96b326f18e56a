// Whole-file replacement where the Windows prefix cannot show it: the
// target's permissions, links at the temporary file's names, and a name as
// long as the file system takes.
#include "AtomicFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// Links of someone else's at the names a temporary file could take are
// never followed: the write fails while all are taken, and lands on the one
// name left; what they lead to keeps its bytes.
TEST(AtomicFilePosix, LinksBesideTheTargetAreNeverWrittenThrough) {
    const std::string folder = makeScratchFolder("atomic-links");
    const std::string target = folder + "x", other = folder + "other.txt";
    writeBytes(target, "old");
    writeBytes(other, "someone else's");
    std::vector<std::string> names = occupyTemporaryNames(folder);
    for (const std::string& name : names) {
        ASSERT_EQ(unlink((folder + name).c_str()), 0);
        ASSERT_EQ(symlink(other.c_str(), (folder + name).c_str()), 0);
    }
    EXPECT_FALSE(writeWhole(target, "new"));
    ASSERT_EQ(unlink((folder + names.back()).c_str()), 0);
    names.pop_back();
    EXPECT_TRUE(writeWhole(target, "new"));
    EXPECT_EQ(readBytes(other), "someone else's");
    EXPECT_EQ(readBytes(target), "new");
    struct stat status;
    ASSERT_EQ(lstat(target.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    for (const std::string& name : names) {
        ASSERT_EQ(lstat((folder + name).c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << name;
    }
}

// A name as long as the file system takes is written and replaced whole: the
// temporary file's name is never longer than the target's.
TEST(AtomicFilePosix, ATargetWithTheLongestNameIsWritten) {
    const std::string folder = makeScratchFolder("atomic-long-name");
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 8);
    const std::string name(static_cast<size_t>(longest), 'n');
    EXPECT_TRUE(writeWhole(folder + name, "first"));
    EXPECT_TRUE(writeWhole(folder + name, "second"));
    EXPECT_EQ(readBytes(folder + name), "second");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{name});
}

} // namespace
