/*
 * Walks Ardune's item tree only through its tables of function pointers. Every call spends one
 * step from a budget, and once that budget runs out (exhausted_), calls return 0 and searches
 * report failure. attachHubContext must run first: it binds the tables and climbs to the root.
 * findHubItem then resolves colon-separated name paths, and hubItemIndex and moveHubItem read and
 * rewrite the sibling links. setItemPos combines these to move one item next to another.
 */
#include "HubItemTree.h"

#include <cmath>
#include <cstring>

namespace {

// Table 0 holds the links of an item's handle: each getter is followed by
// its setter.
enum LinkSlot : int {
    // Each value is a getter slot; setLink calls slot + 1 as the matching setter.
    kParent = 8,
    kFirstChild = 10,
    kNextSibling = 12,
    kPreviousSibling = 14,
};

// The name equals the first headLength bytes of the path, ASCII case
// ignored. Reads at most headLength + 1 bytes of Ardune's name, so a name
// that lacks its NUL is never followed beyond what the comparison needs.
bool nameMatches(const char* name, const char* head, int headLength) {
    if (headLength == 0)
        return name[0] == '\0';
    // The check on name[headLength] rejects longer names. Example: the head "Body" from "Body:Arm"
    // does not match the name "Body2".
    return compareNoCaseN(name, head, headLength) == 0 && name[headLength] == '\0';
}

} // namespace

void HubItemTree::bindHubTables(HubFunctionTable* block) {
    // A null block clears every table, so every later call returns 0.
    for (int t = 0; t < kHubTableCount; ++t)
        tables_[t] = block ? block[t] : nullptr;
}

bool HubItemTree::spendStep() {
    if (relinking_)
        return true; // a started move always completes: its calls are few and fixed
    // Once exhausted, the tree stays exhausted for its whole life, since nothing here refills
    // stepsLeft_.
    if (exhausted_ || stepsLeft_ <= 0) {
        exhausted_ = true;
        return false;
    }
    --stepsLeft_;
    return true;
}

// A missing table or slot counts as a call that returned 0.
HubValue HubItemTree::call(int table, int slot, HubValue a) {
    // The step is spent before the table checks, so a call to a missing slot still uses up budget.
    if (!spendStep() || !tables_[table] || !tables_[table][slot])
        return 0;
    return reinterpret_cast<HubFunction1>(tables_[table][slot])(a);
}

HubValue HubItemTree::call(int table, int slot, HubValue a, HubValue b) {
    if (!spendStep() || !tables_[table] || !tables_[table][slot])
        return 0;
    return reinterpret_cast<HubFunction2>(tables_[table][slot])(a, b);
}

HubValue HubItemTree::link(int getSlot, HubValue item) {
    return call(0, getSlot, handle(item));
}

void HubItemTree::setLink(int getSlot, HubValue item, HubValue value) {
    call(0, getSlot + 1, handle(item), value);
}

uint16_t HubItemTree::kind(HubValue item) {
    const auto* record = reinterpret_cast<const HubItemRecord*>(call(1, 4, item));
    return record ? record->kind : 0;
}

bool HubItemTree::attachHubContext(const HubContext* context) {
    bindHubTables(context ? context->tables : nullptr);
    current_ = context ? context->currentItem : 0;
    root_ = 0;
    // Table 2 slot 16 is checked before any call, so a context without it fails without spending a
    // step.
    if (!current_ || !tables_[2] || !tables_[2][16])
        return false;
    const HubValue x = call(2, 16, current_);
    if (x) {
        const HubValue start = call(6, 0, x);
        if (start)
            root_ = hubRootItem(start);
    }
    // If the budget ran out during the climb, the item reached may not be the real root, so it is
    // discarded.
    if (exhausted_)
        root_ = 0;
    return root_ != 0;
}

HubValue HubItemTree::hubRootItem(HubValue x) {
    // The loop climbs parents, and where an item has none it walks back through previous siblings,
    // so it ends at the first top-level item. An item that is its own parent also ends the climb.
    while (!exhausted_) {
        const HubValue p = link(kParent, x);
        if (p) {
            if (p == x)
                break;
            x = p;
        } else {
            const HubValue q = link(kPreviousSibling, x);
            if (!q)
                break;
            x = q;
        }
    }
    return exhausted_ ? 0 : x;
}

const char* HubItemTree::hubItemName(HubValue item) {
    const auto* record = reinterpret_cast<const HubItemRecord*>(call(1, 4, item));
    if (record && record->name && record->name->hasName)
        return record->name->text;
    // When the record carries no name, table 1 slot 6 supplies a second name record.
    const auto* fallback = reinterpret_cast<const HubNameRecord*>(call(1, 6, item));
    if (fallback && fallback->hasName)
        return fallback->text;
    return nullptr;
}

HubValue HubItemTree::findHubItem(HubValue start, const TextString& path) {
    const char* text = path.text() ? path.text() : "";
    // A null path has length 0, so it resolves to start itself.
    const HubValue found = findIn(start, text, path.length(), 0);
    return exhausted_ ? 0 : found;
}

HubValue HubItemTree::findInChild(HubValue child, const char* path, int length, int headLength,
                                  int depth) {
    const char* name = hubItemName(child);
    if (name && nameMatches(name, path, headLength)) {
        // Example: "Body:Arm" has length 8 and headLength 4, so restStart is 5 and the search
        // continues with "Arm" of length 3. When the head is the whole path, the rest is empty and
        // findIn returns the child.
        const int restStart = headLength < length ? headLength + 1 : length;
        if (HubValue found = findIn(child, path + restStart, length - restStart, depth + 1))
            return found;
    }
    // Unnamed children are passed through with the whole path, as if their own children sat at
    // this level.
    if (!name || name[0] == '\0')
        return findIn(child, path, length, depth + 1);
    return 0;
}

HubValue HubItemTree::findIn(HubValue start, const char* path, int length, int depth) {
    if (length == 0)
        return start;
    // Too deep a path marks the budget exhausted, so the whole search fails rather than returning
    // a partial match.
    if (depth >= kMaxDepth) {
        exhausted_ = true;
        return 0;
    }
    const void* colon = memchr(path, ':', static_cast<size_t>(length));
    const int headLength =
        colon ? static_cast<int>(static_cast<const char*>(colon) - path) : length;

    if (kind(start) == kHubContainerKind) {
        const HubValue container = call(7, 1, start);
        // Ardune's count is a 32-bit value.
        const uint32_t count = static_cast<uint32_t>(call(7, 6, container));
        for (uint32_t i = 0; i < count && !exhausted_; ++i) {
            const HubValue child = call(7, 7, container, i);
            // Only children without a parent link are searched here; the others are reached
            // through their parent's own links.
            if (!child || hubItemParent(child))
                continue; // listed here but placed elsewhere
            if (HubValue found = findInChild(child, path, length, headLength, depth))
                return found;
        }
        return 0;
    }
    // Items that are not containers list their children through first-child and next-sibling
    // links.
    for (HubValue child = link(kFirstChild, start); child && !exhausted_;
         child = link(kNextSibling, child)) {
        if (HubValue found = findInChild(child, path, length, headLength, depth))
            return found;
    }
    return 0;
}

HubValue HubItemTree::hubItemParent(HubValue item) {
    return item ? link(kParent, item) : 0;
}

int64_t HubItemTree::hubItemIndex(HubValue item) {
    const HubValue parent = hubItemParent(item);
    if (!parent)
        return -1;
    int64_t index = 0;
    // An item missing from its parent's chain, or a budget that runs out during the walk, gives
    // -1.
    for (HubValue c = link(kFirstChild, parent); c && !exhausted_; c = link(kNextSibling, c)) {
        if (c == item)
            return index;
        ++index;
    }
    return -1;
}

bool HubItemTree::detachHubItem(HubValue x) {
    const HubValue p = link(kParent, x);
    const HubValue v = link(kPreviousSibling, x);
    const HubValue n = link(kNextSibling, x);
    // An item with no links at all is already detached, so nothing is changed.
    if (!p && !v && !n)
        return false;
    // The parent's first-child link is repaired before x's own links are cleared.
    if (p && link(kFirstChild, p) == x)
        setLink(kFirstChild, p, n);
    if (v)
        setLink(kNextSibling, v, n);
    if (n)
        setLink(kPreviousSibling, n, v);
    setLink(kParent, x, 0);
    setLink(kPreviousSibling, x, 0);
    setLink(kNextSibling, x, 0);
    return true;
}

// Every getter and setter of the links and the handle: with one missing a
// relinking would stop half way and leave Ardune's tree torn.
bool HubItemTree::canRelink() const {
    // This covers table 0 slots 8 to 15, every link getter and setter, plus table 1 slot 0.
    if (!tables_[0] || !tables_[1] || !tables_[1][0])
        return false;
    for (int slot = kParent; slot <= kPreviousSibling + 1; ++slot)
        if (!tables_[0][slot])
            return false;
    return true;
}

// Ends at an item that is its own parent, as the root search does: Ardune
// may mark its top item so.
bool HubItemTree::isSelfOrAncestor(HubValue a, HubValue p) {
    for (HubValue x = p; x && !exhausted_;) {
        if (x == a)
            return true;
        const HubValue up = link(kParent, x);
        if (up == x)
            break;
        x = up;
    }
    return false;
}

bool HubItemTree::moveHubItem(HubValue a, HubValue p, int64_t k) {
    // The ancestor test refuses a move that would place a under itself and so form a cycle.
    if (!a || !p || !canRelink() || isSelfOrAncestor(a, p) || exhausted_)
        return false;
    const HubValue first = link(kFirstChild, p);
    HubValue prev = 0, cur = 0;
    // k selects a position in p's chain as it stands with a still in it: a lands between the
    // children at positions k - 1 and k. Example: for children c0, c1, c2 and k 2, prev ends at c1
    // and cur at c2. A k past the end leaves cur null and appends a.
    if (first && k > 0) {
        // Walk p's chain before a is taken out of it.
        prev = first;
        cur = link(kNextSibling, first);
        for (; k > 1 && cur && !exhausted_; --k) {
            prev = cur;
            cur = link(kNextSibling, cur);
        }
        // When a is already prev or cur, the neighbours found by the walk would shift once a is
        // removed, so the move is refused and nothing changes.
        if (a == prev || a == cur)
            return false;
    } else if (first && a == first) {
        return false;
    }
    if (exhausted_)
        return false;

    // Setting relinking_ exempts these calls from the budget, so the fixed sequence of setters
    // always completes. canRelink has already confirmed that every slot exists.
    relinking_ = true;
    detachHubItem(a);
    setLink(kParent, a, p);
    if (!first) {
        setLink(kFirstChild, p, a);
    } else if (k <= 0) {
        setLink(kNextSibling, a, first);
        setLink(kFirstChild, p, a);
        setLink(kPreviousSibling, first, a);
    } else {
        setLink(kPreviousSibling, a, prev);
        setLink(kNextSibling, a, cur);
        setLink(kNextSibling, prev, a);
        if (cur)
            setLink(kPreviousSibling, cur, a);
    }
    relinking_ = false;
    return true;
}

bool itemOffsetFromNumber(double number, int32_t& offset) {
    if (std::isnan(number))
        return false;
    // Adding 0.2 away from zero before truncating pulls values near the next integer up to it.
    // Example: 2.9 becomes 3.1 and gives 3, while 2.7 becomes 2.9 and gives 2.
    const double d = number >= 0.0 ? number + 0.2 : number - 0.2;
    // Compared before converting: no value outside the int range is converted.
    if (d >= 2147483647.0)
        offset = INT32_MAX;
    else if (d <= -2147483648.0)
        offset = INT32_MIN;
    else
        offset = static_cast<int32_t>(d);
    return true;
}

// Moves item A to sit beside item B under B's parent, at B's index plus the offset. It returns -1
// when the tree, A or B's parent cannot be reached or the budget runs out, and 0 otherwise,
// including for a NaN offset.
float setItemPos(const TextString& pathA, double number, const TextString& pathB,
                 const HubContext* context) {
    HubItemTree tree;
    if (!tree.attachHubContext(context))
        return -1.0f;
    const HubValue a = tree.findHubItem(tree.root(), pathA);
    const HubValue b = tree.findHubItem(tree.root(), pathB);
    const HubValue parent = tree.hubItemParent(b);
    if (tree.exhausted() || !a || !parent)
        return -1.0f;
    int32_t offset = 0;
    if (!itemOffsetFromNumber(number, offset))
        return 0.0f;
    // The index is 64-bit, so adding a saturated 32-bit offset cannot overflow.
    const int64_t index = tree.hubItemIndex(b);
    if (tree.exhausted())
        return -1.0f;
    if (index < 0)
        return 0.0f; // B's parent does not list it: no position to go by
    // A refused move is not reported; only exhaustion changes the result.
    tree.moveHubItem(a, parent, index + offset);
    return tree.exhausted() ? -1.0f : 0.0f;
}
