// Files replaced whole on Windows itself: a target held by another program
// keeps what it held, and a replaced target stays what it was (hidden, for
// instance).
#include "SmallFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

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
    EXPECT_FALSE(pathExists(file + ".qevtmp"));
    // A new file is simply moved into place.
    EXPECT_TRUE(writeTextFile((folder + "new.txt").c_str(), "x"));
    EXPECT_EQ(GetFileAttributesA((folder + "new.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(AtomicFileWindows, LeftOverTemporaryFileIsNotTakenForOurs) {
    const std::string file = makeScratchFolder("small-left-over") + "Qev_Application.txt";
    writeBytes(file, "Maya");
    // Left by an earlier run that ended half-way, with attributes of its own.
    writeBytes(file + ".qevtmp", "half");
    ASSERT_TRUE(SetFileAttributesA((file + ".qevtmp").c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_TRUE(writeTextFile(file.c_str(), "Photoshop"));
    EXPECT_EQ(readBytes(file), "Photoshop");
    EXPECT_EQ(GetFileAttributesA(file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              0u);
    EXPECT_FALSE(pathExists(file + ".qevtmp"));
}

} // namespace
