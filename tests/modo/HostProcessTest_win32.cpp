// The module in a real process: the host program loads qevio.lx under
// Wine, finds its one export by name, and the loader's recognize line
// reaches the process's standard output.
#include "ModoModuleFile.h"
#include "QevFileBuilder.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

using ::testing::HasSubstr;

namespace {

// Runs a command line with its standard output sent to a file; the output.
std::string runCapturing(const std::string& commandLine, const std::string& outputFile) {
    // The handle must be inheritable, and CreateProcess below passes TRUE for inheritance, or the
    // child could not write to it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return "";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Standard output and standard error share the one file, so the captured text holds both.
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    const BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    // The parent's copy is closed right after the start, so once the child ends no handle of this
    // process keeps the file open for writing.
    CloseHandle(out);
    if (!started)
        return "";
    // A child still running after sixty seconds is killed, and whatever it wrote by then is still
    // read back.
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return readBytes(outputFile);
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one byte after each hit, so overlapping occurrences are each counted.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ModoHostProcess, TheModuleHasOneEntryFoundByName) {
    ModoModuleFile module("qevio.lx");
    ASSERT_TRUE(module.loaded());
    EXPECT_NE(module.entry(), nullptr);
    // The module's entry is found while the name ILxModule_Create is not exported.
    EXPECT_EQ(module.export_("ILxModule_Create"), nullptr);
}

TEST(ModoHostProcess, RecognizeWritesItsLineToTheProcessOutput) {
    const std::string folder = makeScratchFolder("modo-host-process");
    const std::string mesh = folder + "Head.qev";
    writeBytes(mesh, QevFileBuilder().end().str());
    // The host's path is quoted so a build folder with spaces stays one argument; the module name
    // and the verb follow it.
    const std::string host = "\"" + binFolder() + "ModoHost.exe\" qevio.lx ";

    const std::string output =
        runCapturing(host + "recognize \"" + mesh + "\"", folder + "out.txt");
    // The run-time writes the line in text mode.
    EXPECT_EQ(countOf(output, "CQevLoader::Recognize\r\n"), 1) << output;
    EXPECT_THAT(output, HasSubstr("recognize 0x00000000 mesh"));
    EXPECT_THAT(output, HasSubstr("log info: Qev recognized."));

    const std::string loaded = runCapturing(host + "load \"" + mesh + "\"", folder + "load.txt");
    // A load run does not print the recognize trace line at all.
    EXPECT_EQ(countOf(loaded, "CQevLoader::Recognize"), 0) << loaded;
    EXPECT_THAT(loaded, HasSubstr("load 0x00000000"));
    EXPECT_THAT(loaded, HasSubstr("item 2 mesh"));
}

} // namespace
