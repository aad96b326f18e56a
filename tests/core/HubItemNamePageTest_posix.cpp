// Ardune's names are compared where they lie: a name without its NUL that
// ends where Ardune's memory ends is read no further than the comparison
// needs.
#include "FakeItemTree.h"
#include "HubItemTree.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(HubItemNamePage, NameWithoutNulAtTheEndOfAccessibleMemory) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* pages = static_cast<unsigned char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);

    // "Palettes" fills the last eight bytes of the readable page.
    const char name[] = "Palettes";
    const size_t length = sizeof name - 1;
    unsigned char* recordBytes = pages + page - length - offsetof(HubNameRecord, text);
    auto* record = reinterpret_cast<HubNameRecord*>(recordBytes);
    record->hasName = 1;
    memcpy(record->text, name, length);

    {
        FakeItemTree tree;
        const HubValue root = tree.addTopLevel("Root");
        const HubValue edge = tree.add("edge", root);
        tree.useNameRecord(edge, record);
        const HubValue btn = tree.add("Btn", tree.add("Pal", root));
        tree.add("A", root);

        HubItemTree walk;
        ASSERT_TRUE(walk.attachHubContext(tree.context()));
        EXPECT_EQ(walk.findHubItem(walk.root(), "pal:btn"), btn);
        EXPECT_EQ(walk.findHubItem(walk.root(), "palette:btn"), 0u);
        EXPECT_EQ(walk.findHubItem(walk.root(), "x"), 0u);
        EXPECT_EQ(setItemPos("a", 0.0, "pal:btn", tree.context()), 0.0f);
        EXPECT_EQ(tree.dump(root), "Root[edge,Pal[A,Btn]]");
    }
    munmap(pages, 2 * page);
}

} // namespace
