// The launchers' shared pieces that need no process of their own.
#include "AppLauncher.h"

#include <gtest/gtest.h>

namespace {

// Both slash kinds count as separators, and the cut is made at whichever comes last, so a mixed
// path keeps everything before its final separator. A name without a separator and the empty path
// both give an empty result.
TEST(FolderOfProgram, CutsBeforeTheLastSeparatorAndGivesNothingForABareName) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Apps\\Hub\\Ardune.exe", "C:\\Apps\\Hub"},
        {"C:/Apps/Hub Two/Ardune.exe", "C:/Apps/Hub Two"},
        {"C:\\Apps/Hub\\Ardune.exe", "C:\\Apps/Hub"},
        {"\\\\server\\share\\Ardune.exe", "\\\\server\\share"},
        {"Ardune.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const TextString folder = folderOfProgram(c.path);
        // A null text() is compared as "", so an empty result passes whether it comes back null or
        // empty.
        EXPECT_STREQ(folder.text() ? folder.text() : "", c.folder) << c.path;
    }
}

} // namespace
