// SetItemPos through LoadLibrary, with the fake item tree as Ardune's.
#include "FakeItemTree.h"
#include "HubLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// SetUp asserts that the library loaded and exports SetItemPos, then builds
// Root[Pal[Btn0,Btn1,Btn2],Q[Mover]]. TearDown also checks that the links stay consistent after
// each test.
class ItemPosExport : public ::testing::Test {
  protected:
    HubLibrary hub;
    FakeItemTree tree;
    HubValue root = tree.addTopLevel("Root");
    HubValue pal = tree.add("Pal", root);
    HubValue q = tree.add("Q", root);

    void SetUp() override {
        ASSERT_TRUE(hub.loaded());
        ASSERT_NE(hub.entry("SetItemPos"), nullptr);
        for (const char* name : {"Btn0", "Btn1", "Btn2"})
            tree.add(name, pal);
        tree.add("Mover", q);
    }
    void TearDown() override {
        EXPECT_TRUE(tree.trapCalls().empty());
        EXPECT_TRUE(tree.misuses().empty());
        EXPECT_EQ(tree.checkInvariants(), "");
    }
};

// 1.0 from Btn1 places Mover between Btn1 and Btn2. Both buffers come back unchanged, with their
// guards intact. A null context, or a path that names nothing, gives -1.0.
TEST_F(ItemPosExport, MovesAnItemNextToAnother) {
    GuardedBuffer b(64, "PAL:btn1");
    GuardedBuffer unused(8, "keep");
    EXPECT_EQ(hub.call("SetItemPos", "q:mover", 1.0, &b, &unused, tree.context()), 0.0f);
    EXPECT_EQ(tree.dump(root), "Root[Pal[Btn0,Btn1,Mover,Btn2],Q]");
    EXPECT_EQ(b.text(), "PAL:btn1");
    EXPECT_EQ(unused.text(), "keep");
    EXPECT_TRUE(b.guardsIntact() && unused.guardsIntact());

    EXPECT_EQ(hub.call("SetItemPos", "pal:mover", 0.0, &b, nullptr, nullptr), -1.0f);
    EXPECT_EQ(hub.call("SetItemPos", "pal:missing", 0.0, &b, nullptr, tree.context()), -1.0f);
}

TEST_F(ItemPosExport, PathBufferWithoutNulIsReadOnlyToItsSize) {
    // "pal:btn0" fills the buffer exactly; read further, the guard bytes
    // would join the path and nothing would be found.
    GuardedBuffer b(8);
    memcpy(b.data(), "pal:btn0", 8);
    // 0.0 from Btn0 puts Mover first in Pal, which proves the eight-byte path was read whole and
    // found.
    EXPECT_EQ(hub.call("SetItemPos", "q:mover", 0.0, &b, nullptr, tree.context()), 0.0f);
    EXPECT_EQ(tree.dump(root), "Root[Pal[Mover,Btn0,Btn1,Btn2],Q]");
}

} // namespace
