// The process finder over real processes under Wine: a stand-in program
// that stays running at a known path.
#include "ProcessServer.h"
#include "StandInProcess.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <psapi.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// Reads the token's privilege list into a 4096-byte buffer and reports the enabled flag of the
// entry whose LUID matches SeDebugPrivilege. The result is false when the token cannot be opened,
// when the list does not fit the buffer, or when the privilege is absent.
bool debugPrivilegeEnabled() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    LUID debug;
    LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &debug);
    std::vector<char> bytes(4096);
    DWORD size = 0;
    bool enabled = false;
    if (GetTokenInformation(token, TokenPrivileges, bytes.data(), static_cast<DWORD>(bytes.size()),
                            &size)) {
        const TOKEN_PRIVILEGES* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(bytes.data());
        // A LUID is a struct with no ==, so both halves are compared.
        for (DWORD i = 0; i < list->PrivilegeCount; ++i)
            if (list->Privileges[i].Luid.LowPart == debug.LowPart &&
                list->Privileges[i].Luid.HighPart == debug.HighPart)
                enabled = (list->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    CloseHandle(token);
    return enabled;
}

// Attributes 0 in AdjustTokenPrivileges takes the enabled state off the privilege. ASSERT_TRUE in
// a void function returns early, leaving the token unopened.
void disableDebugPrivilege() {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &privileges.Privileges[0].Luid);
    privileges.Privileges[0].Attributes = 0;
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

// Declared first: the privilege is asked for once per process, and no other
// test of this program needs it.
TEST(DebugPrivilege, IsAskedForOnceAndNeverAgain) {
    disableDebugPrivilege();
    ASSERT_FALSE(debugPrivilegeEnabled());
    // From a disabled start, the first call must enable the privilege.
    MVProcessServer::enableDebugPrivilege();
    EXPECT_TRUE(debugPrivilegeEnabled());
    disableDebugPrivilege();
    // After it has been disabled again, a second call must leave it off: the server asks only on
    // its first call in this process.
    MVProcessServer::enableDebugPrivilege();
    EXPECT_FALSE(debugPrivilegeEnabled());
}

// Ends in a backslash so that file names can be appended directly.
const std::string kFolder = "C:\\Program Files\\Qev Finder Test\\";

class ProcessFinder : public ::testing::Test {
  protected:
    void SetUp() override {
        removeTree(kFolder);
        ASSERT_TRUE(installProgram("StandInApp.exe", kFolder + "tool.exe"));
    }
    // Both processes are stopped before the folder is removed, since Windows does not let a
    // running program's file be deleted.
    void TearDown() override {
        first.stop();
        second.stop();
        removeTree(kFolder);
    }
    StandInProcess first, second;
};

// Slashes, case, mixed separators and another drive all find the same process. A path that is not
// running, or a program that has been stopped, gives 0, the finder's "none".
TEST_F(ProcessFinder, FindsARunningProgramHoweverItsPathIsWritten) {
    ASSERT_TRUE(first.start(kFolder + "tool.exe"));
    const uint32_t id = first.processId();
    for (const char* path : {"C:\\Program Files\\Qev Finder Test\\tool.exe",
                             "C:/Program Files/Qev Finder Test/tool.exe",
                             "c:\\PROGRAM FILES\\qev finder test\\TOOL.EXE",
                             "C:\\Program Files/Qev Finder Test\\tool.exe",
                             // The drive is not compared: only the rest of the path is.
                             "D:\\Program Files\\Qev Finder Test\\tool.exe"})
        EXPECT_EQ(MVProcessServer::findRunningProcessID(path), id) << path;
    EXPECT_EQ(
        MVProcessServer::findRunningProcessID("C:\\Program Files\\Qev Finder Test\\other.exe"), 0u);
    first.stop();
    EXPECT_EQ(MVProcessServer::findRunningProcessID("C:\\Program Files\\Qev Finder Test\\tool.exe"),
              0u);
}

TEST_F(ProcessFinder, APathWithoutMoreThanItsDriveMatchesNothing) {
    ASSERT_TRUE(first.start(kFolder + "tool.exe"));
    // Without its drive such a path would be contained in every image name.
    for (const char* path : {"", "C:", "C", "\\\\"})
        EXPECT_EQ(MVProcessServer::findRunningProcessID(path), 0u) << path;
    // A null path also matches nothing.
    EXPECT_EQ(MVProcessServer::findRunningProcessID(TextString()), 0u);
}

TEST_F(ProcessFinder, OfTwoRunningMatchesTheFirstListedWins) {
    // The system's own listing decides which one the finder meets first.
    ASSERT_TRUE(first.start(kFolder + "tool.exe"));
    ASSERT_TRUE(second.start(kFolder + "tool.exe"));
    // used is a byte count, so it is divided by sizeof(DWORD) to get the number of IDs. The
    // position of each ID in this listing decides which process is expected.
    std::vector<DWORD> ids(16384);
    DWORD used = 0;
    ASSERT_TRUE(EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &used));
    ids.resize(used / sizeof(DWORD));
    const auto a = std::find(ids.begin(), ids.end(), first.processId());
    const auto b = std::find(ids.begin(), ids.end(), second.processId());
    ASSERT_TRUE(a != ids.end() && b != ids.end());
    const uint32_t listedFirst = a < b ? first.processId() : second.processId();
    EXPECT_EQ(MVProcessServer::findRunningProcessID("C:\\Program Files\\Qev Finder Test\\tool.exe"),
              listedFirst);
}

} // namespace
