/*
 * Tests the writer that replaces a target file whole. Bytes go to a temporary name beside the
 * target, and only commit moves them over it, so the old file reads as before until then. fail()
 * and a writer destroyed without commit both leave the old bytes and no stray file. writeWhole is
 * the write-then-commit path several tests share. The tempname helpers are also tested directly,
 * for the shape of candidate names and for distinct names across threads.
 */
#include "AtomicFile.h"
#include "TemporaryName.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reports success only if both steps succeed. A failed write skips commit through &&, so the
// writer is destroyed uncommitted and the target keeps its old bytes.
bool writeWhole(const std::string& target, const std::string& bytes) {
    AtomicFileWriter writer(target.c_str());
    return writer.write(bytes.data(), bytes.size()) && writer.commit();
}

TEST(AtomicFile, ReplacesTheTargetOnlyWhenCommitted) {
    const std::string folder = makeScratchFolder("atomic");
    const std::string target = folder + "scene.ma";
    writeBytes(target, "old");
    {
        AtomicFileWriter writer(target.c_str());
        ASSERT_TRUE(writer.isOpen());
        EXPECT_TRUE(writer.write("new", 3));
        // Before commit the target still reads the old bytes, because the new ones sit under a
        // temporary name.
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_TRUE(writer.commit());
    }
    EXPECT_EQ(readBytes(target), "new");
    // After commit only the target is in the folder: the temporary file was moved into it, not
    // left beside it.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"scene.ma"});
}

TEST(AtomicFile, AFailureLeavesTheOldFileWhole) {
    const std::string folder = makeScratchFolder("atomic-fail");
    const std::string target = folder + "scene.ma";
    writeBytes(target, "old");
    {
        AtomicFileWriter writer(target.c_str());
        writer.write("half", 4);
        // After fail(), commit refuses and returns false even though bytes were written.
        writer.fail();
        EXPECT_FALSE(writer.commit());
    }
    {
        AtomicFileWriter writer(target.c_str());
        // Leaving this scope without commit discards the written bytes together with their
        // temporary file.
        writer.write("dropped", 7); // never committed
    }
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"scene.ma"});

    // A target whose folder does not exist never opens, and commit on such a writer also returns
    // false.
    AtomicFileWriter nowhere((target + "-missing-folder/x").c_str());
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.commit());
}

// Files of the user's at the names a temporary file could take are never
// written into or removed: with every name taken the write fails, and with
// one left it lands there and moves on into the target.
TEST(AtomicFile, UserFilesBesideTheTargetAreNeverTouched) {
    const std::string folder = makeScratchFolder("atomic-crowded");
    const std::string target = folder + "x";
    writeBytes(target, "old");
    // Each occupied name holds "the user's " plus its own name, which the lambda below checks is
    // still there.
    std::vector<std::string> names = occupyTemporaryNames(folder);
    auto expectUserFilesWhole = [&] {
        for (const std::string& name : names)
            EXPECT_EQ(readBytes(folder + name), "the user's " + name);
    };

    // With every candidate name taken, the write fails rather than overwrite one of the user's
    // files.
    EXPECT_FALSE(writeWhole(target, "new"));
    EXPECT_EQ(readBytes(target), "old");
    expectUserFilesWhole();

    // Frees the first name of the list, then the last, so a write is shown to land at either end.
    for (const std::string& freed : {names.front(), names.back()}) {
        SCOPED_TRACE(freed);
        ASSERT_TRUE(removeFile((folder + freed).c_str()));
        names.erase(std::find(names.begin(), names.end(), freed));
        EXPECT_TRUE(writeWhole(target, "new " + freed));
        EXPECT_EQ(readBytes(target), "new " + freed);
        expectUserFilesWhole();
        std::vector<std::string> expected = names;
        expected.push_back("x");
        std::sort(expected.begin(), expected.end());
        // Only the remaining user files and the target are left, sorted, because the freed name
        // was moved into the target.
        EXPECT_EQ(folderEntries(folder), expected);
    }
}

// Every name fits where the target's own does, in the target's folder, and
// starts with "~" or a digit (never a device name such as CON or COM1);
// writers on several threads at once never get the same name.
TEST(AtomicFile, TemporaryNamesFitBesideTheTargetAndDiffer) {
    const std::string folder = "some/folder/";
    for (size_t length = 1; length <= 12; ++length) {
        const std::string target = folder + std::string(length, 'T');
        // Every attempt up to tempname::kAttempts is checked with a fresh seed, for targets of 1
        // to 12 characters.
        for (int attempt = 0; attempt < tempname::kAttempts; ++attempt) {
            const std::string path = tempname::candidate(target, tempname::freshSeed(), attempt);
            ASSERT_EQ(path.compare(0, folder.size(), folder), 0) << path;
            const std::string name = path.substr(folder.size());
            // The name is as long as the target's, up to 8 characters: a target of 3 gives 3, one
            // of 12 gives 8.
            EXPECT_EQ(name.size(), std::min<size_t>(length, 8)) << name;
            EXPECT_EQ(name.find_first_not_of("~0123456789abcdefghijklmnopqrstuvwxyz"),
                      std::string::npos)
                << name;
            EXPECT_TRUE(name[0] == '~' || (name[0] >= '0' && name[0] <= '9')) << name;
        }
    }
    // A target path that ends in the separator has no name, and candidate returns the empty
    // string.
    EXPECT_EQ(tempname::candidate("some/folder/", 1, 0), "");

    // Four threads draw 2000 names each at attempt 0; the set below must keep all 8000, so no two
    // draws may collide.
    std::vector<std::vector<std::string>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& names : drawn)
        threads.emplace_back([&names] {
            for (int i = 0; i < 2000; ++i)
                names.push_back(tempname::candidate("f/target.qev", tempname::freshSeed(), 0));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> all;
    for (const auto& names : drawn)
        all.insert(names.begin(), names.end());
    EXPECT_EQ(all.size(), 4u * 2000u);
}

} // namespace
