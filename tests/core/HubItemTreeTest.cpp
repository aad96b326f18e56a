// Finding and moving Ardune's interface items through the fake item tree.
#include "HubItemTree.h"
#include "FakeItemTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using NameAt = FakeItemTree::NameAt;

// Every test gets a fresh FakeItemTree. find() attaches a new HubItemTree to the tree's context on
// each call, so one lookup never inherits walker state from the last. move() goes straight through
// setItemPos with the same context.
class ItemTreeTest : public ::testing::Test {
  protected:
    FakeItemTree tree;

    // Ardune's tables must only ever see the slots the library uses, each
    // with a value of the kind it takes.
    void TearDown() override {
        // The streamed front() is evaluated only when the expectation fails, so it is never called
        // on an empty list.
        EXPECT_TRUE(tree.trapCalls().empty()) << tree.trapCalls().front();
        EXPECT_TRUE(tree.misuses().empty()) << tree.misuses().front();
    }

    // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros return void and cannot be
    // used in a function that returns a value. A failed attach still lets the lookup run.
    HubValue find(const char* path) {
        HubItemTree walk;
        EXPECT_TRUE(walk.attachHubContext(tree.context()));
        return walk.findHubItem(walk.root(), path);
    }
    // The tests read the returned float this way: 0.0 means both items were found, whether or not
    // anything moved. -1.0 means an item, or a part of the context, was missing.
    float move(const char* a, double number, const char* b) {
        return setItemPos(a, number, b, tree.context());
    }
};

// Names match in any case, so "pALETTE:bTN" reaches Btn. The empty path returns the start itself,
// and a trailing colon adds nothing. The head is looked up only among the start's children, so
// "btn" alone finds nothing, and "palette:btn:x" fails one level below Btn.
TEST_F(ItemTreeTest, PathsFindItemsByNameInAnyCase) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue pal = tree.add("Palette", root);
    const HubValue btn = tree.add("Btn", pal);
    tree.add("Other", root);
    const HubValue other = tree.add("BTN", tree.item("Other"));

    EXPECT_EQ(find(""), root);
    EXPECT_EQ(find("palette"), pal);
    EXPECT_EQ(find("pALETTE:bTN"), btn);
    EXPECT_EQ(find("other:btn"), other);
    EXPECT_EQ(find("palette:"), pal);
    EXPECT_EQ(find("pal:btn"), 0u) << "names match whole, not as prefixes";
    EXPECT_EQ(find("palettes:btn"), 0u);
    EXPECT_EQ(find("btn"), 0u) << "the head names a child of the start";
    EXPECT_EQ(find("palette:btn:x"), 0u);
}

// The search start is Deep, three levels under Second. The empty path still gives First, and "pal"
// resolves beneath it.
TEST_F(ItemTreeTest, RootIsTheFirstTopLevelItemAboveTheStart) {
    const HubValue first = tree.addTopLevel("First");
    tree.add("Pal", first);
    const HubValue second = tree.addTopLevel("Second");
    const HubValue deep = tree.add("Deep", tree.add("Mid", second));
    tree.setCurrentItem(deep);
    tree.setRootSearchStart(deep);
    EXPECT_EQ(find(""), first);
    EXPECT_EQ(find("pal"), tree.item("Pal"));
}

// Levels named nullptr or "", and an item whose record was dropped, are searched through as if
// their children hung from the level above. "pal:btn" thus reaches Btn two levels down, and
// "hidden" is found as a child of the root.
TEST_F(ItemTreeTest, UnnamedLevelsArePassedThrough) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue pal = tree.add("Pal", root);
    const HubValue unnamed = tree.add(nullptr, pal);
    const HubValue empty = tree.add("", unnamed);
    const HubValue btn = tree.add("Btn", empty);
    const HubValue noRecord = tree.add(nullptr, root);
    tree.dropRecord(noRecord);
    const HubValue hidden = tree.add("Hidden", noRecord);

    EXPECT_EQ(find("pal:btn"), btn);
    EXPECT_EQ(find("btn"), 0u) << "a named level is not transparent";
    EXPECT_EQ(find("hidden"), hidden);
}

// Both names live only in the fallback record. Btn even has its own record dropped, and it is
// still found.
TEST_F(ItemTreeTest, NamesComeFromTheFallbackRecordWhenTheItemsOwnHoldsNone) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue pal = tree.add("Pal", root, NameAt::Fallback);
    const HubValue btn = tree.add("Btn", pal, NameAt::Fallback);
    tree.dropRecord(btn);
    EXPECT_EQ(find("pal:btn"), btn);
}

// Box lists only what addEntry gave it. The entry for placed is skipped because its parent is
// Elsewhere. The parentless Target is taken, and the unnamed entry is searched through to Inner.
// Linked, hung by a first-child link, is invisible through Box.
TEST_F(ItemTreeTest, ContainersListTheirChildrenAndSkipEntriesPlacedElsewhere) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue elsewhere = tree.add("Elsewhere", root);
    const HubValue box = tree.addContainer("Box", root);
    tree.add("Linked", box); // a first-child link: not how a container lists
    const HubValue placed = tree.add("Target", elsewhere);
    const HubValue loose = tree.add("Target");
    const HubValue unnamed = tree.add(nullptr);
    const HubValue inner = tree.add("Inner", unnamed);
    tree.addEntry(box, placed);
    tree.addEntry(box, loose);
    tree.addEntry(box, unnamed);

    EXPECT_EQ(find("box:target"), loose);
    EXPECT_EQ(find("box:inner"), inner);
    EXPECT_EQ(find("box:linked"), 0u);
}

// Each of the three paths misses one name, so all three give -1.0. writes() stays zero, which
// shows the lookups finish before any link is written.
TEST_F(ItemTreeTest, MissingItemsAreRefusedAndNothingMoves) {
    const HubValue root = tree.addTopLevel("Root");
    tree.add("B", tree.add("P", root));
    tree.add("A", root);
    EXPECT_EQ(move("nope:a", 0.0, "p:b"), -1.0f);
    EXPECT_EQ(move("a", 0.0, "nope:b"), -1.0f);
    EXPECT_EQ(move("a", 0.0, "p:nope"), -1.0f);
    EXPECT_EQ(tree.writes(), 0);
}

// One parent with five children, B the middle one, A from another parent.
class MoveTest : public ItemTreeTest {
  protected:
    // These fields are initialised in declaration order, before SetUp runs. SetUp then fills the
    // tree to Root[Group[P[c0,c1,c2,c3,c4]],Q[A,Z]], with B being c2 at index 2 of P.
    HubValue root = tree.addTopLevel("Root");
    HubValue group = tree.add("Group", root);
    HubValue p = tree.add("P", group);
    HubValue q = tree.add("Q", root);

    void SetUp() override {
        for (const char* name : {"c0", "c1", "c2", "c3", "c4"})
            tree.add(name, p);
        tree.add("A", q);
        tree.add("Z", q);
    }
    // checkInvariants returns an empty string for a consistent tree; any other text is shown in
    // the failure.
    void expectSound() { EXPECT_EQ(tree.checkInvariants(), ""); }
};

// B is c2. With 0 or -0, A lands just before c2; with 1, 0.8 or 1.7, just after it; with 2, after
// c3. -0.8 puts A before c1, and -0.1 acts as 0. -2 and anything lower, down to -1e300, put A
// first; 3 and anything higher put it last. NaN leaves A under Q and still returns 0.0.
TEST_F(MoveTest, NumbersPlaceATheirOffsetFromB) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double number;
        const char* p;
        const char* q;
    } cases[] = {
        {0.0, "P[c0,c1,A,c2,c3,c4]", "Q[Z]"},    {-0.0, "P[c0,c1,A,c2,c3,c4]", "Q[Z]"},
        {1.0, "P[c0,c1,c2,A,c3,c4]", "Q[Z]"},    {0.8, "P[c0,c1,c2,A,c3,c4]", "Q[Z]"},
        {1.7, "P[c0,c1,c2,A,c3,c4]", "Q[Z]"},    {-0.8, "P[c0,A,c1,c2,c3,c4]", "Q[Z]"},
        {-0.1, "P[c0,c1,A,c2,c3,c4]", "Q[Z]"},   {-2.0, "P[A,c0,c1,c2,c3,c4]", "Q[Z]"},
        {-7.0, "P[A,c0,c1,c2,c3,c4]", "Q[Z]"},   {2.0, "P[c0,c1,c2,c3,A,c4]", "Q[Z]"},
        {3.0, "P[c0,c1,c2,c3,c4,A]", "Q[Z]"},    {9.0, "P[c0,c1,c2,c3,c4,A]", "Q[Z]"},
        {-1e300, "P[A,c0,c1,c2,c3,c4]", "Q[Z]"}, {1e300, "P[c0,c1,c2,c3,c4,A]", "Q[Z]"},
        {nan, "P[c0,c1,c2,c3,c4]", "Q[A,Z]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(move("q:a", c.number, "group:p:c2"), 0.0f) << c.number;
        EXPECT_EQ(tree.dump(p), c.p) << c.number;
        EXPECT_EQ(tree.dump(q), c.q) << c.number;
        expectSound();
        // Put A back under Q for the next case.
        if (tree.links(tree.item("A")).parent == p) {
            // Z is Q's first child, so -1 from Z clamps to the front and restores Q[A,Z].
            ASSERT_EQ(move("group:p:a", -1.0, "q:z"), 0.0f);
        }
        EXPECT_EQ(tree.dump(p), "P[c0,c1,c2,c3,c4]");
        EXPECT_EQ(tree.dump(q), "Q[A,Z]");
        expectSound();
    }
}

// A is taken out of the chain before it is placed, so the indices after it shift. For example, c0
// at 0 from c3 first leaves c1,c2,c3,c4, then goes before c3, giving P[c1,c2,c0,c3,c4].
TEST_F(MoveTest, AnItemOfTheSameChainEndsBesideB) {
    struct Case {
        const char* a;
        double number;
        const char* b;
        const char* expected;
    } cases[] = {
        {"group:p:c0", 0.0, "group:p:c3", "P[c1,c2,c0,c3,c4]"}, // before B: one less than k
        {"group:p:c3", 1.0, "group:p:c1", "P[c0,c1,c3,c2,c4]"},
        {"group:p:c4", 0.0, "group:p:c0", "P[c4,c0,c1,c2,c3]"},
        {"group:p:c0", 1.0, "group:p:c4", "P[c1,c2,c3,c4,c0]"},
        {"group:p:c2", 0.0, "group:p:c2", "P[c0,c1,c2,c3,c4]"}, // A is B: nothing moves
        {"group:p:c1", 0.0, "group:p:c2", "P[c0,c1,c2,c3,c4]"}, // already there
        {"group:p:c3", 1.0, "group:p:c2", "P[c0,c1,c2,c3,c4]"},
        {"group:p:c0", -1.0, "group:p:c1", "P[c0,c1,c2,c3,c4]"}, // first stays first
    };
    for (const Case& c : cases) {
        const int writesBefore = tree.writes();
        EXPECT_EQ(move(c.a, c.number, c.b), 0.0f) << c.a << " " << c.b;
        EXPECT_EQ(tree.dump(p), c.expected) << c.a << " " << c.b;
        expectSound();
        // Only the cases whose result equals the starting order can be checked for no writes.
        if (tree.dump(p) == "P[c0,c1,c2,c3,c4]") {
            EXPECT_EQ(tree.writes(), writesBefore) << "a refused move writes nothing";
        }
        // Back to the start: c0..c4 in order, each moved to the end in turn.
        for (const char* name : {"c0", "c1", "c2", "c3", "c4"})
            move((std::string("group:p:") + name).c_str(), 9.0, "group:p:c0");
        // Moving c0, then c1, and so on up to c4, each to 9.0 from c0 (which clamps past the
        // last), rebuilds c0..c4 from any order the case left.
        EXPECT_EQ(tree.dump(p), "P[c0,c1,c2,c3,c4]");
    }
}

// Both items are found, so the result is 0.0, but B cannot be located in Empty's chain. Nothing is
// written and A stays under Q.
TEST_F(MoveTest, BMissingFromItsParentsChainMovesNothing) {
    const HubValue empty = tree.add("Empty", root);
    const HubValue b = tree.add("B", tree.add("Holder", root));
    tree.links(b).parent = empty; // B names a parent that does not list it
    EXPECT_EQ(move("q:a", 0.0, "holder:b"), 0.0f);
    EXPECT_EQ(tree.dump(empty), "Empty");
    EXPECT_EQ(tree.dump(q), "Q[A,Z]");
    EXPECT_EQ(tree.writes(), 0);
}

// Index 3 is past the end of an empty chain, and A simply becomes Empty's only child.
TEST_F(MoveTest, AParentWithoutChildrenReceivesA) {
    const HubValue empty = tree.add("Empty", root);
    HubItemTree walk;
    ASSERT_TRUE(walk.attachHubContext(tree.context()));
    EXPECT_TRUE(walk.moveHubItem(tree.item("A"), empty, 3));
    EXPECT_EQ(tree.dump(root), "Root[Group[P[c0,c1,c2,c3,c4]],Q[Z],Empty[A]]");
    expectSound();
}

// Group is an ancestor of P, "group:p" is P itself, and "" is the root. All three are refused with
// 0.0 and no writes. Q is no ancestor of P, so it moves with A and Z still under it.
TEST_F(MoveTest, MovesUnderItselfOrADescendantAreRefused) {
    // A an ancestor of B's parent, A B's parent, and the root through an
    // empty path: no move, and A and B's parent were found.
    for (const char* a : {"group", "group:p", ""}) {
        EXPECT_EQ(move(a, 0.0, "group:p:c2"), 0.0f) << a;
        EXPECT_EQ(tree.writes(), 0) << a;
    }
    EXPECT_EQ(tree.dump(root), "Root[Group[P[c0,c1,c2,c3,c4]],Q[A,Z]]");
    EXPECT_EQ(move("q", 0.0, "group:p:c2"), 0.0f) << "a whole branch moves";
    EXPECT_EQ(tree.dump(root), "Root[Group[P[c0,c1,Q[A,Z],c2,c3,c4]]]");
    expectSound();
}

// "" resolves to the root, whose missing parent gives -1.0. "group" has the root as its parent, so
// A goes before Group. After that, a null context, null tables, a zero current item, or cleared
// table 6 or 2 each give -1.0 and add no writes.
TEST_F(MoveTest, RefusalsLeaveTheTreeWhole) {
    EXPECT_EQ(move("q:a", 0.0, ""), -1.0f) << "the root has no parent";
    EXPECT_EQ(move("q:a", 0.0, "group"), 0.0f) << "B's parent is the root: A moves there";
    EXPECT_EQ(tree.dump(root), "Root[A,Group[P[c0,c1,c2,c3,c4]],Q[Z]]");
    const int writes = tree.writes();

    EXPECT_EQ(setItemPos("q:z", 0.0, "group:p:c2", nullptr), -1.0f);
    HubContext noTables = *tree.context();
    noTables.tables = nullptr;
    EXPECT_EQ(setItemPos("q:z", 0.0, "group:p:c2", &noTables), -1.0f);
    HubContext noCurrent = *tree.context();
    noCurrent.currentItem = 0;
    EXPECT_EQ(setItemPos("q:z", 0.0, "group:p:c2", &noCurrent), -1.0f);
    tree.clearTable(6);
    EXPECT_EQ(move("q:z", 0.0, "group:p:c2"), -1.0f) << "no start for the root";
    tree.clearTable(2);
    EXPECT_EQ(move("q:z", 0.0, "group:p:c2"), -1.0f);
    EXPECT_EQ(tree.writes(), writes);
    expectSound();
}

// Ardune may mark its top item as its own parent; every climb ends there.
TEST_F(ItemTreeTest, ATopItemThatIsItsOwnParentEndsEveryClimb) {
    // Q's parent link points back at Q, yet the walk still stops there. B1 at 0 from A1 gives
    // Pal[B1,A1]. The empty path then names Q, an ancestor of A1, so that move is refused with 0.0
    // and the order stands.
    const HubValue top = tree.addTopLevel("Q");
    tree.links(top).parent = top;
    const HubValue pal = tree.add("Pal", top);
    const HubValue a1 = tree.add("A1", pal);
    tree.add("B1", pal);
    tree.setCurrentItem(a1);
    tree.setRootSearchStart(a1);
    EXPECT_EQ(move("Pal:B1", 0.0, "Pal:A1"), 0.0f);
    EXPECT_EQ(tree.dump(pal), "Pal[B1,A1]");
    EXPECT_EQ(move("", 0.0, "Pal:A1"), 0.0f) << "the top item under its own child";
    EXPECT_EQ(tree.dump(pal), "Pal[B1,A1]");
}

// Without one getter the items are not found (-1.0); without a setter, or
// the previous-sibling getter, they are, but no relinking starts (0.0).
class MissingSlotTest : public MoveTest, public ::testing::WithParamInterface<int> {};

// The parameter runs from 8 to 15. Clearing slot 8, 10 or 12 breaks the lookup and gives -1.0.
// Clearing any other slot still returns 0.0. Either way the tree dumps unchanged and no write is
// counted.
TEST_P(MissingSlotTest, NoMoveIsEverHalfDone) {
    const int slot = GetParam();
    tree.clearSlot(0, slot);
    const bool finds = slot != 8 && slot != 10 && slot != 12;
    EXPECT_EQ(move("q:a", 0.0, "group:p:c2"), finds ? 0.0f : -1.0f);
    EXPECT_EQ(tree.writes(), 0);
    EXPECT_EQ(tree.dump(root), "Root[Group[P[c0,c1,c2,c3,c4]],Q[A,Z]]");
}

// Range's end is exclusive, so slot 16 is not tried.
INSTANTIATE_TEST_SUITE_P(LinkSlots, MissingSlotTest, ::testing::Range(8, 16));

// Ardune's links are outside data: whatever their shape, a call ends soon,
// within its step budget, without deep recursion, and moves nothing.
class HostileTreeTest : public ItemTreeTest {
  protected:
    // calls() counts the fake's table calls, so the difference bounds the work one setItemPos call
    // did. Every hostile case must also return -1.0.
    void expectQuickRefusal(const char* a, const char* b, double number = 0.0) {
        const int64_t callsBefore = tree.calls();
        EXPECT_EQ(move(a, number, b), -1.0f);
        EXPECT_LE(tree.calls() - callsBefore, HubItemTree::kStepBudget);
        EXPECT_EQ(tree.writes(), 0);
    }
};

// X and Y are each other's parent. Climbing from Y for the root never meets an item without a
// parent.
TEST_F(HostileTreeTest, ParentCycle) {
    const HubValue x = tree.addTopLevel("X");
    const HubValue y = tree.add("Y", x);
    tree.links(x).parent = y;
    tree.setRootSearchStart(y);
    expectQuickRefusal("y", "y");
}

TEST_F(HostileTreeTest, ParentCycleAboveB) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue p = tree.add("P", root);
    tree.add("B", p);
    tree.add("A", root);
    // P's ancestors loop without passing through A: the ancestor check must end.
    const HubValue loop1 = tree.add("L1");
    const HubValue loop2 = tree.add("L2");
    tree.links(loop1).parent = loop2;
    tree.links(loop2).parent = loop1;
    tree.links(p).parent = loop1;
    expectQuickRefusal("a", "p:b");
}

// T1's previous link points at T2, so a walk back through previous siblings can loop. Neither "a"
// nor "b" names anything.
TEST_F(HostileTreeTest, PreviousSiblingCycle) {
    const HubValue t1 = tree.addTopLevel("T1");
    const HubValue t2 = tree.addTopLevel("T2");
    tree.links(t1).previous = t2;
    expectQuickRefusal("a", "b");
}

// N2's next link leads back to N1. A search for "missing" among the root's children therefore
// circles, and must stop within the budget.
TEST_F(HostileTreeTest, NextSiblingCycleInTheSearch) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue n1 = tree.add("N1", root);
    tree.add("N2", root);
    tree.links(tree.item("N2")).next = n1;
    expectQuickRefusal("n1", "missing");
}

// c2's next link loops to c0. A count of 1e300 sends the placement walking toward a chain end that
// never comes. Both items exist, yet the expected result is -1.0.
TEST_F(HostileTreeTest, NextSiblingCycleInTheMove) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue p = tree.add("P", root);
    const HubValue c0 = tree.add("c0", p);
    tree.add("c1", p);
    tree.add("c2", p);
    tree.links(tree.item("c2")).next = c0;
    tree.add("A", root);
    expectQuickRefusal("a", "p:c1", 1e300);
}

// Box claims 0xFFFFFFFF entries but holds only one. The search must not trust that count past its
// budget.
TEST_F(HostileTreeTest, ContainerClaimingEveryEntry) {
    const HubValue root = tree.addTopLevel("Root");
    const HubValue box = tree.addContainer("Box", root);
    tree.addEntry(box, tree.add(nullptr));
    tree.setEntryCount(box, 0xFFFFFFFFu);
    expectQuickRefusal("box:missing", "box:missing");
}

// Deepest sits 100000 levels down and would be found by a search without limits. The budget runs
// out first, so both lookups fail with -1.0.
TEST_F(HostileTreeTest, HundredThousandUnnamedLevels) {
    HubValue level = tree.addTopLevel("Root");
    for (int i = 0; i < 100000; ++i)
        level = tree.add(nullptr, level);
    tree.add("Deepest", level);
    expectQuickRefusal("deepest", "deepest");
}

// 200 unnamed levels stay within the budget. "a" and "p" are found through them, and A lands
// before B.
TEST_F(HostileTreeTest, ReasonableDepthStillWorks) {
    HubValue level = tree.addTopLevel("Root");
    for (int i = 0; i < 200; ++i)
        level = tree.add(nullptr, level);
    const HubValue p = tree.add("P", level);
    tree.add("B", p);
    tree.add("A", level);
    EXPECT_EQ(move("a", 0.0, "p:b"), 0.0f);
    EXPECT_EQ(tree.dump(p), "P[A,B]");
    EXPECT_EQ(tree.checkInvariants(), "");
}

} // namespace
