// Files replaced whole on Windows itself: a target held by another program
// keeps what it held, a replaced target stays what it was (hidden, for
// instance), files of the user's beside it are left alone, and targets at
// the path limit are written.
#include "AtomicFile.h"
#include "SmallFiles.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(AtomicFileWindows, HeldTargetKeepsItsOldText) {
    const std::string folder = makeScratchFolder("small-held");
    const std::string file = folder + "Qev_Application.txt";
    writeBytes(file, "Maya");
    // Held by a reader that lets others write, with its bytes locked.
    HANDLE held =
        CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(held, 0, 0, 4096, 0));
    EXPECT_FALSE(writeTextFile(file.c_str(), "Photoshop"));
    UnlockFile(held, 0, 0, 4096, 0);
    CloseHandle(held);
    EXPECT_EQ(readBytes(file), "Maya");
    // Nothing else is left beside it.
    WIN32_FIND_DATAA entry;
    HANDLE listing = FindFirstFileA((folder + "*").c_str(), &entry);
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    int files = 0;
    do
        files += (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (FindNextFileA(listing, &entry));
    FindClose(listing);
    EXPECT_EQ(files, 1);
}

TEST(AtomicFileWindows, ReplacedTargetStaysHidden) {
    const std::string folder = makeScratchFolder("small-hidden");
    const std::string file = folder + "Qev_Application.txt";
    writeBytes(file, "Maya");
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(writeTextFile(file.c_str(), "Photoshop"));
    EXPECT_EQ(readBytes(file), "Photoshop");
    EXPECT_NE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"Qev_Application.txt"});
    // A new file is simply moved into place.
    EXPECT_TRUE(writeTextFile((folder + "new.txt").c_str(), "x"));
    EXPECT_EQ(GetFileAttributesA((folder + "new.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Hidden, system files of the user's at the names a temporary file could
// take keep their bytes and attributes, and lend none to the target.
TEST(AtomicFileWindows, UserFilesBesideTheTargetKeepTheirAttributes) {
    const std::string folder = makeScratchFolder("small-crowded");
    const std::string file = folder + "x";
    writeBytes(file, "Maya");
    std::vector<std::string> names = occupyTemporaryNames(folder);
    ASSERT_TRUE(DeleteFileA((folder + names.back()).c_str()));
    names.pop_back();
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const std::string& name : names)
        ASSERT_TRUE(SetFileAttributesA((folder + name).c_str(), kept));
    EXPECT_TRUE(writeTextFile(file.c_str(), "Photoshop"));
    EXPECT_EQ(readBytes(file), "Photoshop");
    EXPECT_EQ(GetFileAttributesA(file.c_str()) & kept, 0u);
    for (const std::string& name : names) {
        EXPECT_EQ(readBytes(folder + name), "the user's " + name);
        EXPECT_EQ(GetFileAttributesA((folder + name).c_str()) & kept, kept) << name;
    }
    EXPECT_EQ(folderEntries(folder).size(), names.size() + 1);
}

// Targets whose whole path is as long as Windows allows, with names of one
// character up to longer ones than a temporary name: each is written new,
// then replaced whole, with nothing else left in its folder.
TEST(AtomicFileWindows, TargetsAtThePathLimitAreWrittenAndReplacedWhole) {
    const std::string base = makeScratchFolder("atomic-long-path");
    for (size_t nameLength : {1, 5, 12}) {
        const std::string name(nameLength, 't');
        const auto targets = pathsToTheLimit(base + name + "-", name);
        ASSERT_GE(targets.size(), 5u);
        for (const std::string& target : targets) {
            SCOPED_TRACE(target.size());
            SCOPED_TRACE(nameLength);
            for (const char* bytes : {"written new", "replaced whole"}) {
                AtomicFileWriter writer(target.c_str());
                EXPECT_TRUE(writer.write(bytes, strlen(bytes)) && writer.commit());
                EXPECT_EQ(readBytes(target), bytes);
            }
            EXPECT_EQ(folderEntries(target.substr(0, target.size() - nameLength)),
                      std::vector<std::string>{name});
        }
    }
}

// Windows' own limit holds under Wine too, whose plain write makes a path of
// 260 characters but whose exchange of such a target writes past its own
// buffer: the write is refused like any that cannot be made, and the old
// file stays whole.
TEST(AtomicFileWindows, TargetsPastWindowsLimitAreRefusedAndKeepTheirOldFile) {
    const std::string base = makeScratchFolder("atomic-past-limit");
    for (size_t nameLength : {1, 12}) {
        SCOPED_TRACE(nameLength);
        const std::string name(nameLength, 't');
        const std::string folder = folderOfLength(base + name, 259 - nameLength);
        const std::string target = folder + "\\" + name;
        ASSERT_EQ(target.size(), 260u);
        // Made as a program that writes long paths would make it.
        writeBytes("\\\\?\\" + target, "old bytes");
        ASSERT_EQ(readBytes("\\\\?\\" + target), "old bytes");
        AtomicFileWriter writer(target.c_str());
        EXPECT_FALSE(writer.write("new bytes", 9) && writer.commit());
        EXPECT_EQ(readBytes("\\\\?\\" + target), "old bytes");
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{name});
    }
}

} // namespace
