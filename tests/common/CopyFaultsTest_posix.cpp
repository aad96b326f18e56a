// copyFile and writeTextFile when the disk refuses bytes or the source
// cannot be read: the faults that the Windows test prefix cannot produce on
// demand.
#include "DiskServer.h"
#include "SmallFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

namespace {

// Holds the size limit for files that this process writes while alive.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN); // a short write instead of a signal
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_;
    void (*previousHandler_)(int);
};

TEST(CopyFaults, AShortWriteFailsAndLeavesTheOldTarget) {
    const std::string folder = makeScratchFolder("copy-short-write");
    const std::string source = folder + "plugin.dll", target = folder + "installed.dll";
    writeBytes(source, std::string(3 * kCopyBufferSize, 'n'));
    writeBytes(target, "working old plug-in");
    bool copied;
    {
        FileSizeLimit limit(kCopyBufferSize + 100);
        copied = MVDiskServer::copyFile(source.c_str(), target.c_str());
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(readBytes(target), "working old plug-in");

    {
        FileSizeLimit limit(kCopyBufferSize + 100);
        copied = MVDiskServer::copyFile(source.c_str(), (folder + "new.dll").c_str());
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"installed.dll", "plugin.dll"}));
}

TEST(CopyFaults, ASmallFileThatCannotBeWrittenKeepsItsOldText) {
    const std::string folder = makeScratchFolder("small-short-write");
    const std::string file = folder + "Qev_Application.txt";
    writeBytes(file, "Maya");
    bool written;
    {
        FileSizeLimit limit(4);
        written = writeTextFile(file.c_str(), "Photoshop");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(file), "Maya");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"Qev_Application.txt"});
}

TEST(CopyFaults, AReadErrorIsNotTheEndOfTheSource) {
    // A folder opens as a stream here, and every read of it fails.
    const std::string folder = makeScratchFolder("copy-read-error");
    makeScratchFolder("copy-read-error/folder");
    EXPECT_FALSE(MVDiskServer::copyFile((folder + "folder").c_str(), (folder + "t.bin").c_str()));
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"folder"});
}

} // namespace
