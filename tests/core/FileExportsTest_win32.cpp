// The file exports, called through LoadLibrary as Ardune calls them.
#include "HubLibrary.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include <windows.h>

namespace {

// Every call passes 3.0, two guarded buffers and a null. TearDown checks that the exports left the
// buffers as they were. Each test gets its own scratch folder.
class FileExports : public ::testing::Test {
protected:
    HubLibrary hub;
    std::string folder = makeScratchFolder("file-exports");
    // Buffers the exports do not use: they must stay as they are.
    GuardedBuffer unused1{8, "keep"};
    GuardedBuffer unused2{8, "keep"};

    float call(const char* name, const std::string& path) {
        return hub.call(name, path.c_str(), 3.0, &unused1, &unused2, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(unused1.text(), "keep");
        EXPECT_EQ(unused2.text(), "keep");
        EXPECT_TRUE(unused1.guardsIntact() && unused2.guardsIntact());
    }
};

TEST_F(FileExports, LibraryLoadsAndExportsEveryName) {
    ASSERT_TRUE(hub.loaded());
    for (const char* name : {"PrintInLog", "DeclareMacroActivated", "QevClearFile", "QevDeleteFile",
                             "IsQevFilePathValid", "IsAppPathValid"})
        EXPECT_NE(hub.entry(name), nullptr) << name;
}

// NaN, null and -1e300 all still give 0.
TEST_F(FileExports, DoNothingExportsReturnZeroWhateverTheyAreGiven) {
    EXPECT_EQ(hub.call("PrintInLog", "message", NAN, &unused1, &unused2), 0.0f);
    EXPECT_EQ(hub.call("DeclareMacroActivated", nullptr, -1e300), 0.0f);
}

// The result is 1 whether the file was emptied or created. It is 0 for a null or empty path, and
// for a folder that does not exist, which is not created.
TEST_F(FileExports, ClearFileCreatesOrEmptiesIt) {
    const std::string file = folder + "clear.txt";
    writeBytes(file, "some content");
    EXPECT_EQ(call("QevClearFile", file), 1.0f);
    EXPECT_TRUE(pathExists(file));
    EXPECT_EQ(readBytes(file), "");
    EXPECT_EQ(call("QevClearFile", folder + "new.txt"), 1.0f);
    EXPECT_TRUE(pathExists(folder + "new.txt"));
    EXPECT_EQ(hub.call("QevClearFile", nullptr), 0.0f);
    EXPECT_EQ(call("QevClearFile", ""), 0.0f);
    EXPECT_EQ(call("QevClearFile", folder + "missing-folder\\x.txt"), 0.0f);
}

TEST_F(FileExports, DeleteFile) {
    const std::string file = folder + "delete.txt";
    writeBytes(file, "x");
    EXPECT_EQ(call("QevDeleteFile", file), 1.0f);
    EXPECT_FALSE(pathExists(file));
    // The second call finds nothing to delete and returns 0.
    EXPECT_EQ(call("QevDeleteFile", file), 0.0f);
    EXPECT_EQ(call("QevDeleteFile", ""), 0.0f);
    EXPECT_EQ(hub.call("QevDeleteFile", nullptr), 0.0f);
}

// Existing is not enough: a file counts only with at least one byte.
TEST_F(FileExports, FilePathIsValidOnlyWithBytes) {
    const std::string file = folder + "valid.qev";
    writeBytes(file, "");
    EXPECT_EQ(call("IsQevFilePathValid", file), 0.0f);
    writeBytes(file, "Q");
    EXPECT_EQ(call("IsQevFilePathValid", file), 1.0f);
    EXPECT_EQ(call("IsQevFilePathValid", folder + "missing.qev"), 0.0f);
    EXPECT_EQ(call("IsQevFilePathValid", ""), 0.0f);
    EXPECT_EQ(hub.call("IsQevFilePathValid", nullptr), 0.0f);
}

// Meshes of tens of millions of faces pass 2 GB and 4 GB, which a 32-bit
// file position cannot hold; a sparse file takes no disk space.
TEST_F(FileExports, FilePathIsValidBeyondTwoAndFourGigabytes) {
    const std::string file = folder + "large.qev";
    // 3 << 30 is 3 GiB and 4 << 30 is 4 GiB. Moving the pointer to that position and calling
    // SetEndOfFile sets the length without writing data. The handle is opened with share mode 0,
    // so it is closed before the export opens the file.
    for (const LONGLONG size : {3LL << 30, 4LL << 30}) {
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        const bool sized =
            SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
        CloseHandle(handle);
        ASSERT_TRUE(sized) << size;
        EXPECT_EQ(call("IsQevFilePathValid", file), 1.0f) << size;
    }
    DeleteFileA(file.c_str());
}

TEST_F(FileExports, AppPathIsValidOnlyForARegularFile) {
    writeBytes(folder + "app.exe", "");
    EXPECT_EQ(call("IsAppPathValid", folder + "app.exe"), 1.0f);
    // A folder exists but is not a regular file, so it gives 0.
    EXPECT_EQ(call("IsAppPathValid", folder), 0.0f);
    EXPECT_EQ(call("IsAppPathValid", folder + "missing.exe"), 0.0f);
    EXPECT_EQ(hub.call("IsAppPathValid", nullptr), 0.0f);
}

} // namespace
