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

} // namespace
