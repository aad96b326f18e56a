// Disk utilities on real files, identical in every build: path edits,
// folders, copying, lines, environment reads and the Program Files folders.
#include "DiskServer.h"
#include "DiskTestHelpers.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sets (value) or removes (null) an environment variable of this process,
// where the Windows build reads it from too.
void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    // Windows has no unsetenv; giving _putenv an empty value after the equals sign removes the
    // variable, so a null value removes it here as on the other platforms.
    _putenv((std::string(name) + "=" + (value ? value : "")).c_str());
#else
    // The overwrite flag of 1 replaces a value left by an earlier case; unsetenv makes a later
    // getenv return null.
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// An unset variable and an empty one both come back as "", which is why ProgramFiles::TearDown
// removes any variable whose saved value is empty.
std::string environment(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// Each row gives a path and an extension, then what addExtension returns and leaves, then what
// cutExtension returns and leaves. The rows expect matching to ignore case and a leading dot
// ("a.OBJ" against "obj", "mesh.qev" against ".QEV"), and addExtension to append only when the
// extension is missing, returning true only then.
TEST(DiskPaths, ExtensionEdits) {
    struct Case {
        const char* path;
        const char* extension;
        bool added;
        const char* afterAdd;
        bool cut;
        const char* afterCut;
    } cases[] = {
        {"a.OBJ", "obj", false, "a.OBJ", true, "a"},
        {"a", "obj", true, "a.obj", false, "a"},
        {"mesh.qev", ".QEV", false, "mesh.qev", true, "mesh"},
        {"mesh.txt", "qev", true, "mesh.txt.qev", false, "mesh.txt"},
        {".qev", "qev", false, ".qev", true, ""},
        {"", "qev", true, ".qev", false, ""},
    };
    for (const Case& c : cases) {
        // Names the failing row in the test output, since every row runs the same expectations.
        SCOPED_TRACE(std::string(c.path) + " " + c.extension);
        // Two copies, so that the add and the cut each start from the row's path rather than from
        // each other's result.
        TextString added(c.path), cut(c.path);
        EXPECT_EQ(MVDiskServer::addExtension(added, c.extension), c.added);
        EXPECT_STREQ(added.text(), c.afterAdd);
        EXPECT_EQ(MVDiskServer::cutExtension(cut, c.extension), c.cut);
        // The code allows text() to be null; cutting ".qev" from ".qev" leaves nothing, so null is
        // compared as "".
        EXPECT_STREQ(cut.text() ? cut.text() : "", c.afterCut);
        // hasExtension is expected to agree with whether cutExtension found something to cut, row
        // by row.
        EXPECT_EQ(MVDiskServer::hasExtension(c.path, c.extension), c.cut);
    }
    // An empty extension is never added, and "a." does not count as having one.
    TextString path("a");
    EXPECT_FALSE(MVDiskServer::addExtension(path, ""));
    EXPECT_FALSE(MVDiskServer::hasExtension("a.", ""));
}

// getFolder keeps everything up to and including the last separator, '/' or '\\' alike, and a bare
// name gives an empty folder; fileNameOfPath keeps what follows that separator, leaves a bare name
// alone and empties a path that ends in a separator.
TEST(DiskPaths, FolderAndFileNameParts) {
    TextString folder;
    EXPECT_TRUE(MVDiskServer::getFolder(folder, "C:/x\\y.obj"));
    EXPECT_STREQ(folder.text(), "C:/x\\");
    MVDiskServer::getFolder(folder, "y.obj");
    EXPECT_TRUE(folder.isEmpty());

    TextString name("C:/x\\y.obj");
    EXPECT_TRUE(fileNameOfPath(name));
    EXPECT_STREQ(name.text(), "y.obj");
    name = "y.obj";
    fileNameOfPath(name);
    EXPECT_STREQ(name.text(), "y.obj");
    name = "C:\\x\\";
    fileNameOfPath(name);
    EXPECT_TRUE(name.isEmpty());
}

// The size counts the terminator: "abcde" fills all 6 bytes of buffer and is accepted. "abcdefgh"
// into 6 bytes keeps 5 characters, puts the terminator at index 5 and returns false. A null source
// writes "" and succeeds; a null destination or a size of 0 fails, and size 0 writes nothing.
TEST(DiskPaths, CopyTextSafeIsBoundedByItsDestination) {
    char buffer[6] = "?????";
    EXPECT_TRUE(copyTextSafe(buffer, sizeof buffer, "abc"));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(copyTextSafe(buffer, sizeof buffer, "abcde"));
    EXPECT_STREQ(buffer, "abcde");

    char guarded[10] = "#########";
    EXPECT_FALSE(copyTextSafe(guarded, 6, "abcdefgh"));
    EXPECT_STREQ(guarded, "abcde");
    EXPECT_EQ(guarded[6], '#'); // nothing beyond the size given

    EXPECT_TRUE(copyTextSafe(buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(copyTextSafe(nullptr, 10, "abc"));
    buffer[0] = 'x';
    EXPECT_FALSE(copyTextSafe(buffer, 0, "abc"));
    EXPECT_EQ(buffer[0], 'x');
}

// Each test gets a scratch folder named after itself; paths are built as folder + name, so the
// folder string ends with a separator.
class DiskFiles : public ::testing::Test {
  protected:
    std::string folder = makeScratchFolder(testName());
};

TEST_F(DiskFiles, FolderTestsAndChanges) {
    const std::string sub = folder + "sub";
    EXPECT_FALSE(MVDiskServer::isDirectory(sub.c_str()));
    // createDirectory makes a single new level: it fails on a folder that already exists and on
    // "a/b" when "a" is missing.
    EXPECT_TRUE(MVDiskServer::createDirectory(sub.c_str()));
    EXPECT_FALSE(MVDiskServer::createDirectory(sub.c_str()));
    EXPECT_FALSE(MVDiskServer::createDirectory((folder + "a/b").c_str())); // one level only
    EXPECT_TRUE(MVDiskServer::isDirectory(sub.c_str()));
    EXPECT_FALSE(MVDiskServer::fileExists(sub.c_str()));

    writeBytes(sub + "/f.txt", "x");
    EXPECT_FALSE(MVDiskServer::isDirectory((sub + "/f.txt").c_str()));
    EXPECT_TRUE(MVDiskServer::fileExists((sub + "/f.txt").c_str()));
    EXPECT_FALSE(MVDiskServer::isDirectory(""));
    // A default TextString is treated like an empty path.
    EXPECT_FALSE(MVDiskServer::isDirectory(TextString()));

    EXPECT_FALSE(MVDiskServer::removeDirectory(sub.c_str())); // not empty
    // Moving the only file out empties sub, so the second removeDirectory can succeed.
    EXPECT_TRUE(MVDiskServer::renameFile((sub + "/f.txt").c_str(), (folder + "g.txt").c_str()));
    EXPECT_TRUE(MVDiskServer::removeDirectory(sub.c_str()));
    EXPECT_FALSE(MVDiskServer::isDirectory(sub.c_str()));
    EXPECT_FALSE(MVDiskServer::removeDirectory(""));
    EXPECT_FALSE(MVDiskServer::createDirectory(""));
}

// A rename onto an existing file fails and leaves both files with their own bytes; a missing
// source also fails.
TEST_F(DiskFiles, RenameNeverReplacesATarget) {
    writeBytes(folder + "a.txt", "a");
    writeBytes(folder + "b.txt", "b");
    EXPECT_FALSE(MVDiskServer::renameFile((folder + "a.txt").c_str(), (folder + "b.txt").c_str()));
    EXPECT_EQ(readBytes(folder + "a.txt"), "a");
    EXPECT_EQ(readBytes(folder + "b.txt"), "b");
    EXPECT_FALSE(MVDiskServer::renameFile((folder + "missing").c_str(), (folder + "c").c_str()));
}

TEST_F(DiskFiles, CurrentFolderRoundTrip) {
    TextString before;
    // The folder read here is restored at the end so later tests do not run inside this scratch
    // folder; the ASSERT stops the test before the current folder changes if it cannot be read.
    ASSERT_TRUE(MVDiskServer::getCurrentDirectory(before));
    ASSERT_TRUE(MVDiskServer::setCurrentDirectory(folder.c_str()));
    writeBytes("here.txt", "x");
    TextString now;
    EXPECT_TRUE(MVDiskServer::getCurrentDirectory(now));
    // here.txt was written by a relative path, so finding it under now shows that
    // getCurrentDirectory reports the folder just set.
    EXPECT_TRUE(MVDiskServer::fileExists(now + "/here.txt"));
    EXPECT_FALSE(MVDiskServer::setCurrentDirectory(""));
    EXPECT_FALSE(MVDiskServer::setCurrentDirectory((folder + "missing").c_str()));
    EXPECT_TRUE(MVDiskServer::setCurrentDirectory(before));
}

// CR, LF and CR LF each end one line. In "a\r\r\nb" the lone CR ends "a" and the CR LF pair then
// ends an empty line. A final line end adds no empty line, "\n" alone is one empty line and an
// empty file gives none. A Ctrl-Z byte ends the reading, so only "a" comes back. The literal is
// split after "\x1a" because "\x1ab" would be read as one hex escape.
TEST_F(DiskFiles, ReadLinesEndsLinesAtCrOrLf) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"", {}},
        {"a\x1a"
         "b\nc",
         {"a"}},
        {"C:\\Users\\Public\\obj 1\nC:/x/obj2", {"C:\\Users\\Public\\obj 1", "C:/x/obj2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeBytes(folder + "list.txt", c.bytes);
        // Five stale entries show that readLines replaces the list instead of appending to it.
        TextList lines = {"stale", "entries", "to", "drop", "here"};
        ASSERT_TRUE(MVDiskServer::readLines((folder + "list.txt").c_str(), lines));
        EXPECT_EQ(strings(lines), c.lines);
    }
}

TEST_F(DiskFiles, ReadLinesAcrossBlocksAndLongLines) {
    // A CR LF pair split by the reader's block boundary is still one line end.
    std::string bytes(65535, 'x');
    bytes += "\r\n" + std::string(200000, 'y') + "\r\nz";
    writeBytes(folder + "list.txt", bytes);
    TextList lines;
    ASSERT_TRUE(MVDiskServer::readLines((folder + "list.txt").c_str(), lines));
    EXPECT_EQ(strings(lines),
              (std::vector<std::string>{std::string(65535, 'x'), std::string(200000, 'y'), "z"}));
}

// Neither a missing file nor an empty name clears the list; "kept" must survive both.
TEST_F(DiskFiles, ReadLinesOfAMissingFileLeavesTheList) {
    TextList lines = {"kept"};
    EXPECT_FALSE(MVDiskServer::readLines((folder + "missing.txt").c_str(), lines));
    EXPECT_FALSE(MVDiskServer::readLines(TextString(), lines));
    EXPECT_EQ(strings(lines), std::vector<std::string>{"kept"});
}

TEST_F(DiskFiles, CopyFileCopiesEveryByte) {
    // More than one copy buffer, with bytes that text mode would change.
    std::string bytes;
    // The formula spreads the bytes over the whole range 0 to 255, and 777 extra bytes make the
    // last buffer partial; the appended CR LF and Ctrl-Z are what a text-mode copy would alter or
    // stop at.
    for (size_t i = 0; i < kCopyBufferSize * 2 + 777; ++i)
        bytes += static_cast<char>((i * 131 + i / 7) & 0xFF);
    bytes += "\r\n\x1a\n";
    writeBytes(folder + "source.bin", bytes);
    EXPECT_TRUE(
        MVDiskServer::copyFile((folder + "source.bin").c_str(), (folder + "target.bin").c_str()));
    EXPECT_EQ(readBytes(folder + "target.bin"), bytes);

    // Copying an empty file over target.bin must truncate it to zero bytes yet keep it; the folder
    // listing then shows that no temporary file remains.
    writeBytes(folder + "empty.bin", "");
    EXPECT_TRUE(
        MVDiskServer::copyFile((folder + "empty.bin").c_str(), (folder + "target.bin").c_str()));
    EXPECT_TRUE(pathExists(folder + "target.bin"));
    EXPECT_EQ(readBytes(folder + "target.bin"), "");
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{"empty.bin", "source.bin", "target.bin"}));
}

// Each failure below must leave nothing new in the folder: no target, no created folder, no
// replaced folder.
TEST_F(DiskFiles, CopyFileFailuresLeaveNoTarget) {
    writeBytes(folder + "source.txt", "new");
    EXPECT_FALSE(
        MVDiskServer::copyFile((folder + "missing.txt").c_str(), (folder + "t.txt").c_str()));
    EXPECT_FALSE(pathExists(folder + "t.txt"));

    // No folder is made for the target.
    const std::string nowhere = folder + "no folder/t.txt";
    EXPECT_FALSE(MVDiskServer::copyFile((folder + "source.txt").c_str(), nowhere.c_str()));
    EXPECT_FALSE(pathExists(folder + "no folder"));

    // A folder in the target's place is not replaced.
    makeScratchFolder(testName() + "/busy");
    EXPECT_FALSE(
        MVDiskServer::copyFile((folder + "source.txt").c_str(), (folder + "busy").c_str()));
    EXPECT_TRUE(MVDiskServer::isDirectory((folder + "busy").c_str()));
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"busy", "source.txt"}));

    // A missing source leaves an existing target as it was.
    writeBytes(folder + "t.txt", "old");
    EXPECT_FALSE(
        MVDiskServer::copyFile((folder + "missing.txt").c_str(), (folder + "t.txt").c_str()));
    EXPECT_EQ(readBytes(folder + "t.txt"), "old");
    EXPECT_TRUE(
        MVDiskServer::copyFile((folder + "source.txt").c_str(), (folder + "t.txt").c_str()));
    EXPECT_EQ(readBytes(folder + "t.txt"), "new");
}

// shot, shot1 and shot2 exist, so the first free name is shot3.txt; a folder of that name does not
// count as taken.
TEST_F(DiskFiles, MakeUniqueFileNameCountsPastExistingFiles) {
    writeBytes(folder + "shot.txt", "");
    writeBytes(folder + "shot1.txt", "");
    writeBytes(folder + "shot2.txt", "");
    makeScratchFolder(testName() + "/shot3.txt"); // a folder of that name is free
    TextString path((folder + "shot.txt").c_str());
    MVDiskServer::makeUniqueFileName(path);
    EXPECT_EQ(std::string(path.text()), folder + "shot3.txt");

    // A trailing number is counted on (a19 to a20, 99 to 100, file9 with no extension to file10),
    // and the dot in the folder "v1.2" is not taken as the file's extension, so "name" becomes
    // "name1".
    struct Case {
        const char* existing;
        const char* expected;
    } cases[] = {{"a19.txt", "a20.txt"},
                 {"99.txt", "100.txt"},
                 {"file9", "file10"},
                 {"v1.2/name", "v1.2/name1"}};
    makeScratchFolder(testName() + "/v1.2");
    for (const Case& c : cases) {
        writeBytes(folder + c.existing, "");
        TextString name((folder + c.existing).c_str());
        MVDiskServer::makeUniqueFileName(name);
        EXPECT_EQ(std::string(name.text()), folder + c.expected);
    }
    // A name that is already free is left unchanged.
    TextString free((folder + "free.txt").c_str());
    MVDiskServer::makeUniqueFileName(free);
    EXPECT_EQ(std::string(free.text()), folder + "free.txt");
}

// A 260-character value is read with size 261, the terminator counted; 261 characters fail with
// size 0 and an empty buffer, and an unset variable also fails with an empty buffer.
TEST(DiskEnvironment, ReadsAtMost260Characters) {
    char buffer[kEnvironmentBufferSize];
    int size = -1;
    setEnvironment("QEV_TEST_VALUE", std::string(260, 'v').c_str());
    EXPECT_TRUE(readEnvironmentVariable(size, buffer, "QEV_TEST_VALUE"));
    EXPECT_EQ(size, 261);
    EXPECT_EQ(std::string(buffer), std::string(260, 'v'));

    setEnvironment("QEV_TEST_VALUE", std::string(261, 'v').c_str());
    EXPECT_FALSE(readEnvironmentVariable(size, buffer, "QEV_TEST_VALUE"));
    EXPECT_EQ(size, 0);
    EXPECT_STREQ(buffer, "");

    setEnvironment("QEV_TEST_VALUE", nullptr);
    EXPECT_FALSE(readEnvironmentVariable(size, buffer, "QEV_TEST_VALUE"));
    EXPECT_STREQ(buffer, "");
}

// Saves the three variables before each test and restores them after, so the rows below cannot
// leak into other tests; a variable that was empty is restored as removed.
class ProgramFiles : public ::testing::Test {
  protected:
    const char* names[3] = {"PROGRAMW6432", "PROGRAMFILES", "PROGRAMFILES(X86)"};
    std::string saved[3];
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            saved[i] = environment(names[i]);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i)
            setEnvironment(names[i], saved[i].empty() ? nullptr : saved[i].c_str());
    }
};

// Each row sets the three variables (null means unset) and gives the expected native folder and
// the x86 folder with exclusion on and off. The native folder comes from PROGRAMW6432, else
// PROGRAMFILES with " (x86)" cut in any case. With exclusion, the x86 folder is empty when
// PROGRAMFILES(X86) is unset or over the length limit, or names the native folder; without it,
// PROGRAMFILES stands in. tooLong is 303 characters, so both of its variables are passed over.
TEST_F(ProgramFiles, FoldersFromTheThreeVariables) {
    const char* pf = "C:\\Program Files";
    const char* x86 = "C:\\Program Files (x86)";
    const std::string tooLong = "C:\\" + std::string(300, 'p');
    struct Case {
        const char* w6432;
        const char* programFiles;
        const char* programFilesX86;
        const char* native;
        const char* x86Excluding;
        const char* x86Plain;
    } cases[] = {
        // 32-bit process on a 64-bit system.
        {pf, x86, x86, pf, x86, x86},
        // 64-bit process: the x86 folder is still a separate one.
        {pf, pf, x86, pf, x86, x86},
        // No "PROGRAMW6432": the native folder is "PROGRAMFILES" without " (x86)".
        {nullptr, x86, x86, pf, x86, x86},
        {nullptr, "D:\\Apps (X86)", nullptr, "D:\\Apps", "", "D:\\Apps (X86)"},
        // 32-bit system.
        {nullptr, pf, nullptr, pf, "", pf},
        // The x86 folder is the native one: searched once only.
        {pf, pf, pf, pf, "", pf},
        {nullptr, nullptr, nullptr, "", "", ""},
        {tooLong.c_str(), pf, tooLong.c_str(), pf, "", pf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.w6432 ? c.w6432 : "-") + "|" +
                     (c.programFiles ? c.programFiles : "-") + "|" +
                     (c.programFilesX86 ? c.programFilesX86 : "-"));
        setEnvironment("PROGRAMW6432", c.w6432);
        setEnvironment("PROGRAMFILES", c.programFiles);
        setEnvironment("PROGRAMFILES(X86)", c.programFilesX86);
        // Every output starts as "stale", so each row also proves that it is overwritten, even
        // with an empty result.
        TextString native("stale"), excluding("stale"), plain("stale");
        // getProgramFilesFolder is expected to return true exactly when it finds a non-empty
        // native folder.
        EXPECT_EQ(MVDiskServer::getProgramFilesFolder(native), *c.native != '\0');
        MVDiskServer::getProgramFilesX86Folder(excluding, true);
        MVDiskServer::getProgramFilesX86Folder(plain, false);
        EXPECT_STREQ(native.text(), c.native);
        EXPECT_STREQ(excluding.text(), c.x86Excluding);
        EXPECT_STREQ(plain.text(), c.x86Plain);
    }
}

} // namespace
