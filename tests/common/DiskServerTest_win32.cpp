// The disk routines that ask Windows itself: find-first searches, the
// recursive file search in the listing's own order, executable information
// and copying onto a target that cannot be replaced.
#include "DiskServer.h"
#include "DiskTestHelpers.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Makes folders and empty files below root; names ending in '/' are folders.
void makeTree(const std::string& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        // The part up to the last '/' is made first: "A/AA/aa.txt" makes "A/AA/", a bare "w.txt"
        // gives npos + 1 = 0 and so only root, and "D/" is the whole entry.
        makeFolders(root + entry.substr(0, entry.find_last_of('/') + 1));
        if (entry.back() != '/')
            writeBytes(root + entry, "");
    }
}

// Lists what FindFirstFileA and FindNextFileA return for the pattern, in Windows' own order, each
// prefixed with folder; a failed first search gives an empty list.
std::vector<std::string> listedMatches(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> paths;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return paths;
    do
        paths.push_back(folder + "\\" + data.cFileName);
    while (FindNextFileA(search, &data));
    FindClose(search);
    return paths;
}

// Everything below folder to the given depth, pre-order, in listing order.
void gatherAll(std::vector<std::string>& out, const std::string& folder, const std::string& pattern,
               int depth) {
    // The reference for findFiles: this folder's matches first, then each subfolder of the listing
    // in turn with one level less, so depth 0 searches only the folder itself.
    for (const std::string& path : listedMatches(folder, pattern))
        out.push_back(path);
    if (depth > 0)
        for (const std::string& name : listedFolders(folder))
            gatherAll(out, folder + "\\" + name, pattern, depth - 1);
}

// The member initializer runs before SetUp, which drops the separator that makeScratchFolder ends
// with.
class FindFiles : public ::testing::Test {
  protected:
    // Scratch folder without its trailing separator, as callers pass it.
    std::string root = makeScratchFolder(testName());
    void SetUp() override { root.pop_back(); }
};

TEST_F(FindFiles, GathersEverythingInPreOrderOfTheListing) {
    makeTree(root + "\\", {"w.txt", "A/a.txt", "A/AA/aa.txt", "A/AA/AAA/AAAA/aaaa.txt", "B/b.txt",
                           "B/BB/BBB/bbb.txt", "B/BB/BBB/BBBB/BBBBB/bbbbb.txt", "C/c.dat",
                           "C/x.txt/inner.txt", "D/", "E/e1.txt", "E/e2.txt"});
    // Depth 1 gives 6 because C's folder "x.txt" matches the pattern itself and is still searched
    // below at depth 2 for inner.txt; BB, BBB and AAA hold no direct matches, which is why depths
    // 2 to 4 gain only 2, 1 and 1.
    const size_t expectedCount[] = {1, 6, 8, 9, 10};
    for (int depth = 0; depth <= 4; ++depth) {
        SCOPED_TRACE(depth);
        std::vector<std::string> expected;
        gatherAll(expected, root, "*.txt", depth);
        TextList results;
        EXPECT_TRUE(MVDiskServer::findFiles(results, "*.txt", root.c_str(), depth, 0));
        EXPECT_EQ(strings(results), expected);
        EXPECT_EQ(results.size(), expectedCount[depth]);
    }
}

// The list starts with "earlier search", so findFiles must append, and return true only when it
// adds something. From T with depth 3, P2 holds nothing and P3 lies at level 4, so only p.txt and
// p1.txt come back. From T with depth 4, stop 2 and stop 9 keep only p.txt, found one level down,
// while stop 1 lets the search continue into P1 and P3; stop 0 and a negative stop never end it
// early.
TEST_F(FindFiles, StopAtFirstCountsLevels) {
    // Below T only P's branch matches, so the listing order of E, P and Q
    // cannot change which entries come back.
    makeTree(root + "\\", {"T/E/e.dat", "T/Q/q.dat", "T/P/p.txt", "T/P/P1/p1.txt", "T/P/P1/P2/",
                           "T/P/P1/P2/P3/p3.txt", "T/P/P1/P2/P3/P4/p4.txt"});
    const std::string t = root + "\\T", p = t + "\\P", p1 = p + "\\P1", p2 = p1 + "\\P2";
    const std::string p3 = p2 + "\\P3";
    struct Case {
        std::string folder;
        int depth, stop;
        std::vector<std::string> expected;
    } cases[] = {
        {t, 0, 0, {}},
        {t, 1, 0, {p + "\\p.txt"}},
        {t, 2, 0, {p + "\\p.txt", p1 + "\\p1.txt"}},
        {t, 3, 0, {p + "\\p.txt", p1 + "\\p1.txt"}},
        {t, 4, 0, {p + "\\p.txt", p1 + "\\p1.txt", p3 + "\\p3.txt"}},
        {t, 0, 1, {}},
        {t, 4, 1, {p + "\\p.txt", p1 + "\\p1.txt", p3 + "\\p3.txt"}},
        {t, 4, 2, {p + "\\p.txt"}},
        {t, 4, 9, {p + "\\p.txt"}},
        {p, 4, 1, {p + "\\p.txt"}},
        {p, 4, -5, {p + "\\p.txt", p1 + "\\p1.txt", p3 + "\\p3.txt", p3 + "\\P4\\p4.txt"}},
        {p2, 1, 1, {p3 + "\\p3.txt"}},
        {p2, 2, 1, {p3 + "\\p3.txt", p3 + "\\P4\\p4.txt"}},
        {p2, 2, 2, {p3 + "\\p3.txt"}},
        {p2, 4, 3, {p3 + "\\p3.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " depth " + std::to_string(c.depth) + " stop " +
                     std::to_string(c.stop));
        TextList results = {"earlier search"};
        EXPECT_EQ(MVDiskServer::findFiles(results, "*.txt", c.folder.c_str(), c.depth, c.stop),
                  !c.expected.empty());
        std::vector<std::string> expected = {"earlier search"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(strings(results), expected);
    }
}

// The expected list is built from the listing order: the first subfolder whose own tree, three
// levels below it, holds a match supplies the whole result, and later subfolders are not searched;
// "three" holds no .txt file and is passed over wherever it is listed.
TEST_F(FindFiles, TheFirstMatchingSubFolderOfTheListingWins) {
    makeTree(root + "\\", {"one/1.txt", "one/deep/1d.txt", "two/2.txt", "three/3.dat"});
    std::vector<std::string> expected;
    for (const std::string& name : listedFolders(root)) {
        gatherAll(expected, root + "\\" + name, "*.txt", 3);
        if (!expected.empty())
            break;
    }
    TextList results;
    EXPECT_TRUE(MVDiskServer::findFiles(results, "*.txt", root.c_str(), 4, 1));
    EXPECT_EQ(strings(results), expected);
}

// With "*" nothing is filtered: folders and the "." and ".." entries come back exactly as Windows
// lists them.
TEST_F(FindFiles, StarReturnsFoldersAndDotEntries) {
    makeTree(root + "\\", {"f.txt", "sub/"});
    TextList results;
    EXPECT_TRUE(MVDiskServer::findFiles(results, "*", root.c_str(), 0, 0));
    EXPECT_EQ(strings(results), listedMatches(root, "*"));
    std::vector<std::string> found = strings(results);
    for (const char* name : {"\\.", "\\..", "\\f.txt", "\\sub"})
        EXPECT_NE(std::find(found.begin(), found.end(), root + name), found.end()) << name;

    TextList none;
    // A search below a missing folder fails and adds nothing.
    EXPECT_FALSE(MVDiskServer::findFiles(none, "*.txt", (root + "\\missing").c_str(), 4, 0));
    EXPECT_TRUE(none.empty());
}

// entryExists accepts wildcard patterns, finds a folder named without its trailing separator and
// rejects an empty path.
TEST(DiskWindows, EntryExistsTakesWildcardsAndFolders) {
    const std::string folder = makeScratchFolder("entry-exists");
    writeBytes(folder + "mesh.qev", "");
    EXPECT_TRUE(MVDiskServer::entryExists((folder + "mesh.qev").c_str()));
    EXPECT_TRUE(MVDiskServer::entryExists((folder + "*.qev").c_str()));
    EXPECT_FALSE(MVDiskServer::entryExists((folder + "*.obj").c_str()));
    EXPECT_TRUE(MVDiskServer::entryExists(folder.substr(0, folder.size() - 1).c_str()));
    EXPECT_FALSE(MVDiskServer::entryExists(""));
}

// A drive with or without its root separator counts as a folder, never as a file.
TEST(DiskWindows, ABareDriveIsAFolder) {
    EXPECT_TRUE(MVDiskServer::isDirectory("C:"));
    EXPECT_TRUE(MVDiskServer::isDirectory("C:\\"));
    EXPECT_FALSE(MVDiskServer::fileExists("C:"));
}

TEST(DiskWindows, CopyOntoATargetThatCannotBeReplaced) {
    const std::string folder = makeScratchFolder("copy-locked");
    const std::string source = folder + "new.dll", target = folder + "old.dll";
    writeBytes(source, "new plug-in");
    writeBytes(target, "old plug-in");

    // Held open by another program (a host that loaded the plug-in).
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MVDiskServer::copyFile(source.c_str(), target.c_str()));
    CloseHandle(held);
    EXPECT_EQ(readBytes(target), "old plug-in");
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"new.dll", "old.dll"}));

    // A new target with no free name for a temporary file beside it: the
    // user's files there stay as they were, and no file is left behind.
    const std::string crowded = makeScratchFolder("copy-crowded");
    // The returned names are what the folder must still list afterwards, and each file's bytes are
    // checked so none of them was overwritten.
    const std::vector<std::string> names = occupyTemporaryNames(crowded);
    EXPECT_FALSE(MVDiskServer::copyFile(source.c_str(), (crowded + "f").c_str()));
    EXPECT_EQ(folderEntries(crowded), names);
    for (const std::string& name : names)
        EXPECT_EQ(readBytes(crowded + name), "the user's " + name);

    const std::string fresh = folder + "fresh.dll";

    // The source held by a writer cannot be read.
    HANDLE writer = CreateFileA(source.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MVDiskServer::copyFile(source.c_str(), fresh.c_str()));
    CloseHandle(writer);
    EXPECT_FALSE(pathExists(fresh));
}

std::string fixture(const char* name) {
    return binFolder() + "exeinfo\\" + name;
}

TEST(ExeInfo, BitnessAndProductVersion) {
    struct Case {
        const char* file;
        bool ok, is64;
        int major, minor;
    } cases[] = {
        {"ExeInfoVersion32.exe", true, false, 10, 0},
        {"ExeInfoVersion64.exe", true, true, 2021, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // is64 starts as the opposite of the expected answer and the version numbers as -1, so
        // each one must be written.
        bool is64 = !c.is64;
        int major = -1, minor = -1;
        EXPECT_EQ(MVDiskServer::getExeInfo(fixture(c.file).c_str(), is64, major, minor), c.ok);
        EXPECT_EQ(is64, c.is64);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
}

TEST(ExeInfo, NoVersionResourceGivesFalse) {
    for (const char* file : {"ExeInfoPlain32.exe", "ExeInfoPlain64.exe", "missing.exe"}) {
        SCOPED_TRACE(file);
        // Guards that the plain fixtures exist, so that a lost fixture cannot pass as an
        // executable without a version resource.
        ASSERT_TRUE(std::string(file) == "missing.exe" || pathExists(fixture(file)));
        bool is64 = true;
        int major = -1, minor = -1;
        EXPECT_FALSE(MVDiskServer::getExeInfo(fixture(file).c_str(), is64, major, minor));
        EXPECT_TRUE(is64); // the size test fails first: nothing is set
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -1);
    }
    bool is64 = false;
    int major = 0, minor = 0;
    // An empty path fails as well.
    EXPECT_FALSE(MVDiskServer::getExeInfo("", is64, major, minor));
}

} // namespace
