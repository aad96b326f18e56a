// The object list's reading rules, the one-entry-per-call split and the
// project folder rule, on bytes and on real files.
#include "ObjectList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::vector<std::string> strings(const ObjectEntries& entries) {
    std::vector<std::string> out;
    for (const TextString& e : entries)
        out.emplace_back(e.text() ? e.text() : "<null>");
    return out;
}

std::vector<std::string> parse(const std::string& bytes) {
    return strings(parseObjectList(bytes.data(), bytes.size()));
}

TEST(ObjectList, LinesSplitAtRunsOfLineEndsAndTrimmed) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string bytes;
        Lines entries;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},            // the core library's LF
        {"a\r\nb\r\n", {"a", "b"}},        // the return side's CR LF
        {"  x \r\n\r\n\ty\n", {"x", "y"}}, // blanks and blank lines
        {"a\rb", {"a", "b"}},              // lone CR, last line without end
        {"\n\n\r\n", {}},
        {"", {}},
        {" \t \n\t\n", {}},
        {"C:\\Proj\\a b\n", {"C:\\Proj\\a b"}}, // inner blanks stay
        {"ab\0cd\n e\n"s, {"ab", "e"}},         // a line ends at its NUL
        {"\0x\n"s, {}},
        {"\va\f\n", {"\va\f"}}, // only tabs and blanks are trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.bytes), c.entries) << "bytes: " << c.bytes;
}

TEST(ObjectList, ReadFileGivesEntriesOrFailsWhenMissing) {
    const std::string folder = makeScratchFolder("object-list-read");
    ObjectEntries entries(1, "stale");
    EXPECT_FALSE(readObjectList((folder + "missing.txt").c_str(), entries));
    EXPECT_TRUE(entries.empty());

    writeBytes(folder + "list.txt", "C:/a/Head\r\n\r\n  C:/a/Body");
    ASSERT_TRUE(readObjectList((folder + "list.txt").c_str(), entries));
    EXPECT_EQ(strings(entries), (std::vector<std::string>{"C:/a/Head", "C:/a/Body"}));
}

// Takes entries until the split refuses; the list left after each call.
struct Walk {
    std::vector<std::string> entries;
    std::vector<std::string> lists;
};

Walk walk(std::string list) {
    Walk w;
    TextString entry;
    std::string rest;
    for (int guard = 0; guard < 10 && takeFirstObject(list, entry, rest); ++guard) {
        w.entries.emplace_back(entry.text() ? entry.text() : "<null>");
        list = rest;
        w.lists.push_back(list);
    }
    w.lists.push_back(list); // as the refusal left it
    return w;
}

TEST(ObjectList, TakeFirstWalksTheListToItsEnd) {
    using Texts = std::vector<std::string>;
    struct Case {
        std::string list;
        Texts entries, lists;
    } cases[] = {
        {"a\nb\n", {"a", "b"}, {"b\n", "", ""}},
        {"a\r\nb\r\n", {"a", "b"}, {"\nb\r\n", "\n", "\n"}},
        {"abc", {"abc"}, {"", ""}},
        // A blank line never puts a line end into the entry.
        {"\n\nabc\n", {"abc"}, {"", ""}},
        {"\n\r\n", {}, {"\n\r\n"}},
        {"\n", {}, {"\n"}},
        {"", {}, {""}},
        // Each entry as the list readers take it: trimmed, blank lines passed.
        {" a \nb", {"a", "b"}, {"b", "", ""}},
        {"\tC:\\P\\Head \r\n", {"C:\\P\\Head"}, {"\n", "\n"}},
        {" \t\n  \r\nx", {"x"}, {"", ""}},
        {" \n", {}, {" \n"}},
        {"ab\0cd\ne"s, {"ab", "e"}, {"e", "", ""}},
        {"\0\nx"s, {"x"}, {"", ""}},
    };
    for (const Case& c : cases) {
        const Walk w = walk(c.list);
        EXPECT_EQ(w.entries, c.entries) << "list: " << c.list;
        EXPECT_EQ(w.lists, c.lists) << "list: " << c.list;
    }
}

TEST(ObjectList, RefusedSplitLeavesItsOutputsAlone) {
    TextString entry("keep");
    std::string rest = "keep";
    EXPECT_FALSE(takeFirstObject("\r\n", entry, rest));
    EXPECT_STREQ(entry.text(), "keep");
    EXPECT_EQ(rest, "keep");
}

TEST(ObjectList, ProjectFolderIsTheTextBeforeItsLastLineEnd) {
    struct Case {
        const char* text;
        const char* folder; // null: no folder
    } cases[] = {
        {"C:\\Proj\n", "C:\\Proj"},
        {"C:\\Proj", "C:\\Proj"},
        {"C:\\Proj\r", "C:\\Proj"},
        {"a\nb", "a"},
        {"\n", ""},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const TextString folder = projectFolderFromText(c.text);
        if (!c.folder)
            EXPECT_EQ(folder.text(), nullptr);
        else
            EXPECT_STREQ(folder.text(), c.folder) << "text: " << c.text;
    }
}

} // namespace
