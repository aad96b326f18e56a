// The settings writer over a file that exists but cannot be read: a fault
// that the Windows test prefix cannot produce (a file held open there cannot
// be replaced either). The write runs in a child process without root's
// rights, so that the file's permissions bind it.
#include "ConfigFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

constexpr uid_t kNobody = 65534;

// Runs writeConfigValue in a child that holds no more rights than the file
// allows; its exit code says whether the write reported success.
int writeAsUnprivileged(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(3);
        _exit(writeConfigValue(path.c_str(), "C", "x", nullptr) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(ConfigFileFaults, AnExistingFileThatCannotBeReadIsNotReplaced) {
    const std::string folder = makeScratchFolder("config-unreadable");
    const std::string path = folder + "Qev_Config.txt";
    const std::string before = "A = 1\r\nB = 2\r\n";
    writeBytes(path, before);
    // The folder stays writable, so the file could be replaced; only reading
    // it is denied.
    if (getuid() == 0) {
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), S_IWUSR), 0);
    EXPECT_EQ(writeAsUnprivileged(path), 1);
    chmod(path.c_str(), S_IRUSR | S_IWUSR);
    EXPECT_EQ(readBytes(path), before);

    // A missing file is an empty one.
    const std::string fresh = folder + "New.txt";
    EXPECT_EQ(writeAsUnprivileged(fresh), 0);
    EXPECT_EQ(readBytes(fresh), "C = x\n");
}

} // namespace
