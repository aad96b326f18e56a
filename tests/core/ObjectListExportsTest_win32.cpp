// The object list exports called through LoadLibrary as Ardune calls them,
// over the exchange files in the real "Qevmark" folder: lists written by the
// core library (LF) and by the return side (CR LF) read back by every reader,
// the walk one entry at a time, the texture of the first object and the
// project folder.
#include "HubLibrary.h"
#include "ObjectList.h"
#include "QevFileBuilder.h"
#include "SmallFiles.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// SetUp and TearDown delete this whole folder, so each test starts with no list file, no object
// path file and no project path file.
const std::string kHub = "C:\\Users\\Public\\Marovek\\Qevmark\\";
const std::string kList = kHub + "Qev_ObjectList.txt";
const std::string kObjectPath = kHub + "Qev_ObjectPath.txt";
const std::string kProjectPath = kHub + "Qev_ProjectPath.txt";
constexpr int kTextSize = 256; // what Ardune passes for a text

class ObjectListExports : public ::testing::Test {
  protected:
    HubLibrary hub;
    std::string folder = makeScratchFolder("object-list-exports");

    // Releasing first drops any list loaded by an earlier test, because the loaded list outlives
    // its file, as the index test shows.
    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        removeTree(kHub);
        makeFolders(kHub);
        hub.call("ReleaseQevObjectList");
    }
    void TearDown() override { removeTree(kHub); }

    // The list as ReadQevObjectList loads it, through GetQevObjectPath.
    Texts loadedList() {
        // The count comes back as a float and is truncated to int. Each entry is fetched into its
        // own 256-byte buffer, and every fetch must return 0.
        const float count = hub.call("ReadQevObjectList");
        Texts entries;
        for (int i = 0; i < static_cast<int>(count); ++i) {
            GuardedBuffer buffer(kTextSize);
            EXPECT_EQ(hub.call("GetQevObjectPath", nullptr, i, &buffer), 0.0f);
            entries.push_back(buffer.text());
        }
        return entries;
    }
    // The list as the transfer tools read it.
    static Texts transferToolLines() {
        // Reads the list file itself through readObjectList, with no library call; an entry with
        // null text becomes an empty string.
        ObjectEntries entries;
        EXPECT_TRUE(readObjectList(kList.c_str(), entries));
        Texts out;
        for (const TextString& entry : entries)
            out.emplace_back(entry.text() ? entry.text() : "");
        return out;
    }
};

TEST_F(ObjectListExports, ListBuiltByTheLibraryIsReadByEveryReader) {
    EXPECT_EQ(hub.call("AddQevObject", "C:\\P\\none"), 0.0f); // no list: not created
    EXPECT_FALSE(pathExists(kList));

    // AddQevObjectToList creates a missing list and appends to it. AddQevObject refuses a missing
    // list, but on an existing one it puts the entry first and returns 1, as the expected bytes
    // show.
    EXPECT_EQ(hub.call("AddQevObjectToList", "C:\\P\\first"), 0.0f); // creates the list
    EXPECT_EQ(readBytes(kList), "C:\\P\\first\n");
    // Clearing leaves an empty file rather than deleting it.
    EXPECT_EQ(hub.call("ClearQevObjectList"), 1.0f);
    EXPECT_EQ(readBytes(kList), "");

    EXPECT_EQ(hub.call("AddQevObjectToList", "C:\\P\\a"), 0.0f);
    EXPECT_EQ(hub.call("AddQevObjectToList", "C:\\P\\b"), 0.0f);
    EXPECT_EQ(hub.call("AddQevObject", "C:\\P\\n"), 1.0f);
    EXPECT_EQ(readBytes(kList), "C:\\P\\n\nC:\\P\\a\nC:\\P\\b\n");
    // Only the list is in the folder, so no temporary file remains after the adds.
    EXPECT_EQ(folderEntries(kHub), Texts{"Qev_ObjectList.txt"});

    const Texts entries{"C:\\P\\n", "C:\\P\\a", "C:\\P\\b"};
    EXPECT_EQ(loadedList(), entries);
    EXPECT_EQ(transferToolLines(), entries);
}

TEST_F(ObjectListExports, ListWrittenByTheReturnSideIsReadByEveryReader) {
    // The return side writes each entry and "\n" in text mode.
    ASSERT_TRUE(writeTextFile(kList.c_str(), "  C:\\P\\x \n\n\tC:\\P\\y\n"));
    ASSERT_EQ(readBytes(kList), "  C:\\P\\x \r\n\r\n\tC:\\P\\y\r\n");

    // Both readers drop the spaces and the tab around each entry and the blank line between them.
    EXPECT_EQ(loadedList(), (Texts{"C:\\P\\x", "C:\\P\\y"}));
    EXPECT_EQ(transferToolLines(), loadedList());

    ASSERT_TRUE(writeTextFile(kList.c_str(), "C:\\P\\a\nC:\\P\\b\n"));
    // Each extract writes the first entry, without a line end, to the object path file and removes
    // it from the list; once nothing is left it returns 0. From these CR LF lines the list ends as
    // a lone LF.
    EXPECT_EQ(hub.call("ExtractQevObject"), 1.0f);
    EXPECT_EQ(readBytes(kObjectPath), "C:\\P\\a");
    EXPECT_EQ(hub.call("ExtractQevObject"), 1.0f);
    EXPECT_EQ(readBytes(kObjectPath), "C:\\P\\b");
    EXPECT_EQ(hub.call("ExtractQevObject"), 0.0f);
    EXPECT_EQ(readBytes(kList), "\n");
}

TEST_F(ObjectListExports, ExtractWalksEachListToItsEnd) {
    struct Step {
        float result;
        std::string objectPath, listAfter;
    };
    // Each step gives the expected return, the object path file contents and the list bytes after
    // the call. With CR LF lines the extract takes the entry and its CR but leaves the LF at the
    // front of the rest, as in "\nb\r\n". A failing extract leaves the last object path in place.
    // A NUL ends the entry and the rest of that line is dropped, so "x\0y\nz" gives x and then z.
    struct Case {
        std::string list;
        std::vector<Step> steps;
    } cases[] = {
        {"a\nb\n", {{1.0f, "a", "b\n"}, {1.0f, "b", ""}, {0.0f, "b", ""}}},
        {"a\r\nb\r\n", {{1.0f, "a", "\nb\r\n"}, {1.0f, "b", "\n"}, {0.0f, "b", "\n"}}},
        {"abc", {{1.0f, "abc", ""}, {0.0f, "abc", ""}}},
        // A blank line before the entry never reaches the object path.
        {"\n\nabc\n", {{1.0f, "abc", ""}, {0.0f, "abc", ""}}},
        {"x\0y\nz"s, {{1.0f, "x", "z"}, {1.0f, "z", ""}}},
    };
    for (const Case& c : cases) {
        writeBytes(kList, c.list);
        // The object path file is deleted before each case, so its contents come only from that
        // case's extracts.
        DeleteFileA(kObjectPath.c_str());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            EXPECT_EQ(hub.call("ExtractQevObject"), step.result) << c.list << " step " << i;
            EXPECT_EQ(readBytes(kObjectPath), step.objectPath) << c.list << " step " << i;
            EXPECT_EQ(readBytes(kList), step.listAfter) << c.list << " step " << i;
        }
    }
    // With no list at all, extract returns 0 and creates no list.
    DeleteFileA(kList.c_str());
    EXPECT_EQ(hub.call("ExtractQevObject"), 0.0f);
    EXPECT_FALSE(pathExists(kList));
}

TEST_F(ObjectListExports, ExtractThatCannotWriteTheObjectPathKeepsTheEntry) {
    writeBytes(kList, "C:\\P\\a\nC:\\P\\b\n");
    ASSERT_EQ(hub.call("ExtractQevObject"), 1.0f);
    ASSERT_EQ(readBytes(kObjectPath), "C:\\P\\a");

    // A folder where the object path file belongs: it cannot be replaced.
    ASSERT_TRUE(DeleteFileA(kObjectPath.c_str()));
    ASSERT_TRUE(CreateDirectoryA(kObjectPath.c_str(), nullptr));
    // Writing the object path fails, so extract returns 0 and the list keeps b; the listing shows
    // that no temporary file was left.
    EXPECT_EQ(hub.call("ExtractQevObject"), 0.0f);
    EXPECT_EQ(readBytes(kList), "C:\\P\\b\n");
    EXPECT_EQ(folderEntries(kHub), (Texts{"Qev_ObjectList.txt", "Qev_ObjectPath.txt"}));

    ASSERT_TRUE(RemoveDirectoryA(kObjectPath.c_str()));
    EXPECT_EQ(hub.call("ExtractQevObject"), 1.0f);
    EXPECT_EQ(readBytes(kObjectPath), "C:\\P\\b");
    EXPECT_EQ(readBytes(kList), "");
}

TEST_F(ObjectListExports, ListThatCannotBeReplacedStaysWhole) {
    writeBytes(kList, "C:\\P\\a\nC:\\P\\b\n");
    // Another reader holds the list and lets nobody write, move or delete it.
    HANDLE reader = CreateFileA(kList.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    // The handle shares read access only, so each call that must rewrite the list returns 0, while
    // reading still loads both entries.
    EXPECT_EQ(hub.call("AddQevObject", "C:\\P\\n"), 0.0f);
    EXPECT_EQ(hub.call("ExtractQevObject"), 0.0f);
    EXPECT_EQ(hub.call("ClearQevObjectList"), 0.0f);
    EXPECT_EQ(hub.call("ReadQevObjectList"), 2.0f); // reading goes on
    CloseHandle(reader);

    EXPECT_EQ(readBytes(kList), "C:\\P\\a\nC:\\P\\b\n");
    // The object path file is expected in the folder too, although extract returned 0.
    EXPECT_EQ(folderEntries(kHub), (Texts{"Qev_ObjectList.txt", "Qev_ObjectPath.txt"}));
}

TEST_F(ObjectListExports, ObjectPathIndexIsTruncatedAndCheckedAgainstTheList) {
    writeBytes(kList, "entry-0\nentry-1\nentry-2\n");
    ASSERT_EQ(hub.call("ReadQevObjectList"), 3.0f);

    // Indices are truncated toward zero, so 1.9 gives 1 and -0.5 gives 0. An index of 3 is past
    // the three entries, and -1, NaN and the huge values are refused with the buffer untouched.
    // The call returns 0 either way and never writes the extra buffer argument.
    struct Case {
        double number;
        const char* entry; // null: refused, buffer untouched
    } cases[] = {
        {1.9, "entry-1"}, {-0.5, "entry-0"}, {2.0, "entry-2"}, {3.0, nullptr},
        {-1.0, nullptr},  {NAN, nullptr},    {1e300, nullptr}, {-1e300, nullptr},
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer(kTextSize);
        GuardedBuffer unused(8, "keep");
        EXPECT_EQ(hub.call("GetQevObjectPath", "ignored", c.number, &buffer, &unused), 0.0f);
        if (c.entry)
            EXPECT_EQ(buffer.text(), c.entry) << c.number;
        else
            EXPECT_TRUE(buffer.untouched()) << c.number;
        EXPECT_EQ(unused.text(), "keep");
        EXPECT_TRUE(buffer.guardsIntact());
    }

    // "entry-1" is 7 characters, so with its terminating zero it fills the 8-byte buffer exactly
    // and the guards stay intact; a null buffer still returns 0.
    GuardedBuffer small(8);
    EXPECT_EQ(hub.call("GetQevObjectPath", nullptr, 1.0, &small), 0.0f);
    EXPECT_EQ(small.text(), "entry-1");
    EXPECT_EQ(small.at(7), 0);
    EXPECT_TRUE(small.guardsIntact());
    EXPECT_EQ(hub.call("GetQevObjectPath", nullptr, 1.0, nullptr), 0.0f);

    // The list stays loaded until released, whatever happens to the file.
    DeleteFileA(kList.c_str());
    GuardedBuffer loaded(kTextSize);
    hub.call("GetQevObjectPath", nullptr, 0.0, &loaded);
    EXPECT_EQ(loaded.text(), "entry-0");
    // Release ignores its arguments. Afterwards lookups write nothing, and reading again finds no
    // file and a count of 0.
    EXPECT_EQ(hub.call("ReleaseQevObjectList", "x", 5.0), 0.0f);
    GuardedBuffer released(kTextSize);
    hub.call("GetQevObjectPath", nullptr, 0.0, &released);
    EXPECT_TRUE(released.untouched());
    EXPECT_EQ(hub.call("ReadQevObjectList"), 0.0f);
}

// Unpadded blocks carry a size field of 16 + path + 1, so the next block may start off a four-byte
// boundary. Padded ones go through block(), whose count here is the path length including its
// zero.
std::string textureMesh(const std::vector<std::string>& textures, bool unpadded) {
    QevFileBuilder file;
    file.block(qevfile::VERTICES, 1, floatBytes({1, 2, 3}));
    for (const std::string& path : textures) {
        if (unpadded)
            file.rawBlock(qevfile::TEXTURE_MAP, int32_t(16 + path.size() + 1), 1, path + '\0');
        else
            file.block(qevfile::TEXTURE_MAP, int32_t(path.size() + 1), path + '\0');
    }
    return file.end().str();
}

TEST_F(ObjectListExports, FirstObjectTextureComesWithForwardSlashes) {
    // The last texture block wins and its backslashes become slashes. No texture, an empty one, or
    // an all lower-case magic gives -1 with the buffer untouched, though the rewrite reference
    // accepts the magic in any case.
    struct Case {
        std::string mesh;
        float result;
        const char* texture; // null: buffer untouched
    } cases[] = {
        {textureMesh({"C:\\Tex\\old.psd", "C:\\Tex\\Paint\\head.psd"}, false), 0.0f,
         "C:/Tex/Paint/head.psd"},
        {textureMesh({"D:/Modo\\tex.png", "D:\\Modo\\last.png"}, true), 0.0f, "D:/Modo/last.png"},
        {textureMesh({}, false), -1.0f, nullptr},
        {textureMesh({""}, false), -1.0f, nullptr},
        {"qevb" + textureMesh({"C:\\t.psd"}, false).substr(4), -1.0f, nullptr},
    };
    // The first entry, after the blank line and the spaces around it are dropped, is folder +
    // "Head", and each case writes its mesh to that path with ".qev" added.
    writeBytes(kList, "\r\n  " + folder + "Head \r\n" + folder + "Other\r\n");
    for (const Case& c : cases) {
        writeBytes(folder + "Head.qev", c.mesh);
        GuardedBuffer buffer(kTextSize);
        EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, &buffer), c.result);
        if (c.texture)
            EXPECT_EQ(buffer.text(), c.texture);
        else
            EXPECT_TRUE(buffer.untouched());
        EXPECT_TRUE(buffer.guardsIntact());
    }
    // The list was reloaded on the way.
    GuardedBuffer second(kTextSize);
    hub.call("GetQevObjectPath", nullptr, 1.0, &second);
    EXPECT_EQ(second.text(), folder + "Other");

    writeBytes(folder + "Head.qev", textureMesh({"C:\\Textures\\long.psd"}, false));
    GuardedBuffer small(8);
    // An 8-byte buffer gets the first 7 characters and a zero; a null buffer still returns 0.
    EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, &small), 0.0f);
    EXPECT_EQ(small.text(), "C:/Text");
    EXPECT_TRUE(small.guardsIntact());
    EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, nullptr), 0.0f);

    // A missing mesh, a missing list and an empty list each give -1.
    DeleteFileA((folder + "Head.qev").c_str());
    EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, &small), -1.0f);
    DeleteFileA(kList.c_str());
    EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, &small), -1.0f);
    writeBytes(kList, "");
    EXPECT_EQ(hub.call("GetFirstObjectTextureFileName", nullptr, 0.0, &small), -1.0f);
}

TEST_F(ObjectListExports, ProjectPathAsArduneWritesIt) {
    // The first line without its LF is the folder. A CR LF ending, an empty first line, an empty
    // file and a file of 4097 bytes leave the buffer untouched. The call returns 0 in every case,
    // even after the file is deleted.
    struct Case {
        std::string file;
        const char* folder; // null: buffer untouched
    } cases[] = {
        {"C:\\Proj\\Sculpt\n", "C:\\Proj\\Sculpt"},
        {"C:\\Proj\\Sculpt", "C:\\Proj\\Sculpt"},
        {"C:\\Proj\\Sculpt\r\n", nullptr}, // the small-file reader refuses CR LF
        {"a\nb", "a"},
        {"\n", nullptr},
        {"", nullptr},
        {std::string(4097, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        writeBytes(kProjectPath, c.file);
        GuardedBuffer buffer(kTextSize);
        EXPECT_EQ(hub.call("ReadQevProjectPath", nullptr, 0.0, &buffer), 0.0f);
        if (c.folder)
            EXPECT_EQ(buffer.text(), c.folder);
        else
            EXPECT_TRUE(buffer.untouched()) << c.file;
    }
    GuardedBuffer small(8);
    writeBytes(kProjectPath, "C:\\Projects\\Sculpt\n");
    EXPECT_EQ(hub.call("ReadQevProjectPath", nullptr, 0.0, &small), 0.0f);
    // "C:\Proj" is the first 7 characters, plus a zero, in the 8-byte buffer.
    EXPECT_EQ(small.text(), "C:\\Proj");
    EXPECT_TRUE(small.guardsIntact());
    EXPECT_EQ(hub.call("ReadQevProjectPath", nullptr, 0.0, nullptr), 0.0f);

    DeleteFileA(kProjectPath.c_str());
    GuardedBuffer missing(kTextSize);
    EXPECT_EQ(hub.call("ReadQevProjectPath", nullptr, 0.0, &missing), 0.0f);
    EXPECT_TRUE(missing.untouched());
}

} // namespace
