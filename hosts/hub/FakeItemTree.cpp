/*
 * Stands in for the host's item tree behind the context block that the core library calls through.
 * The constructor fills every slot of every table with a trap, then puts real functions in the
 * slots the library may use, and points the context's table block at those slot rows. Those
 * functions, in Access, find the tree through one global pointer, tell items, handles and
 * containers apart by number range, and log every call, misuse and link write. Tests build shapes
 * with add and its kin, hand context() to the library, then read dump, checkInvariants and the
 * logs.
 */
#include "FakeItemTree.h"

#include <cstring>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Set by the constructor and cleared by the destructor; every table function reaches the tree
// through it.
FakeItemTree* activeTree = nullptr;

// Beyond this many links a dump or a check stops: hostile trees hold cycles.
constexpr int kFollowLimit = 1 << 20;

// The buffer is zero-initialised, so the text is always NUL-terminated and the other record fields
// start at 0. For "Box" the size is the text offset plus 4 bytes.
std::unique_ptr<unsigned char[]> makeNameRecord(const char* name, bool hasName) {
    const size_t length = name ? strlen(name) : 0;
    const size_t size = offsetof(HubNameRecord, text) + length + 1;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]());
    auto* record = reinterpret_cast<HubNameRecord*>(bytes.get());
    record->hasName = hasName ? 1 : 0;
    if (length)
        memcpy(bytes.get() + offsetof(HubNameRecord, text), name, length);
    return bytes;
}

HubValue pointerValue(const void* p) {
    return reinterpret_cast<HubValue>(p);
}

} // namespace

// The table functions: each finds the active tree and checks that it was
// given a value of the kind it takes.
struct FakeItemTree::Access {
    static FakeItemTree& tree() { return *activeTree; }

    // One function per table and slot; it logs "table T slot S (a, b)" and returns 0, so any slot
    // the library was not meant to call shows up in trapCalls().
    template <int Table, int Slot> static HubValue HUB_FASTCALL trap(HubValue a, HubValue b) {
        tree().traps_.push_back("table " + std::to_string(Table) + " slot " + std::to_string(Slot) +
                                " (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return 0;
    }
    // Expands over slot numbers 0..kSlotsPerTable-1, giving each slot its own trap instance.
    template <int Table, size_t... Slots>
    static void fillTraps(HubFunctionSlot* slots, std::index_sequence<Slots...>) {
        ((slots[Slots] = reinterpret_cast<HubFunctionSlot>(&trap<Table, static_cast<int>(Slots)>)),
         ...);
    }
    // Expands over the table numbers, filling each row of slots with its traps.
    template <size_t... Tables>
    static void fillAllTraps(HubFunctionSlot (*slots)[kSlotsPerTable],
                             std::index_sequence<Tables...>) {
        (fillTraps<static_cast<int>(Tables)>(slots[Tables],
                                             std::make_index_sequence<kSlotsPerTable>()),
         ...);
    }

    // Counts the call; a value that named no item of the kind is a misuse.
    static Item* counted(Item* item, HubValue value, const char* what) {
        // Every lookup counts as a call, whether or not the value named an item.
        ++tree().calls_;
        if (!item)
            tree().misuses_.push_back(std::string(what) + " given " + std::to_string(value));
        return item;
    }
    static Item* byHandle(HubValue handle, const char* what) {
        return counted(tree().fromHandle(handle), handle, what);
    }
    static Item* byItem(HubValue value, const char* what) {
        return counted(tree().find(value), value, what);
    }
    // 0 is allowed, so a link can be cleared; anything else must be an item value, not a handle or
    // container.
    static bool isItemOrNone(HubValue value, const char* what) {
        if (value == 0 || tree().find(value))
            return true;
        tree().misuses_.push_back(std::string(what) + " set to " + std::to_string(value));
        return false;
    }

    // Handles are items shifted into the handle range at the same offset: item 0x10000020 (third
    // made) gives handle 0x20000020.
    static HubValue HUB_FASTCALL handleOf(HubValue item) {
        Item* i = byItem(item, "handle");
        return i ? kHandleBase + (item - kItemBase) : 0;
    }
    // Takes a handle, not an item value; an item value here is below the handle range's matching
    // offset and is logged as a misuse.
    template <HubValue Links::*Link> static HubValue HUB_FASTCALL getLink(HubValue handle) {
        Item* i = byHandle(handle, "link getter");
        return i ? i->links.*Link : 0;
    }
    // Writes only when the handle resolves and the new value is an item or 0; writes_ counts just
    // those. It returns 0 either way.
    template <HubValue Links::*Link>
    static HubValue HUB_FASTCALL setLink(HubValue handle, HubValue value) {
        Item* i = byHandle(handle, "link setter");
        if (i && isItemOrNone(value, "link")) {
            i->links.*Link = value;
            ++tree().writes_;
        }
        return 0;
    }
    // Returns the address of the item's own record inside the deque; 0 after dropRecord.
    static HubValue HUB_FASTCALL record(HubValue item) {
        Item* i = byItem(item, "record");
        return i && i->hasRecord ? pointerValue(&i->record) : 0;
    }
    // fallbackRecord is only made for NameAt::Fallback, so for other items this returns 0.
    static HubValue HUB_FASTCALL fallbackName(HubValue item) {
        Item* i = byItem(item, "fallback name");
        return i ? pointerValue(i->fallbackRecord.get()) : 0;
    }
    // No lookup: the window value is returned even for a misuse, which is only logged.
    static HubValue HUB_FASTCALL windowOf(HubValue item) {
        ++tree().calls_;
        if (item != tree().context_.currentItem)
            tree().misuses_.push_back("window of a non-current item " + std::to_string(item));
        return kWindowValue;
    }
    // Returns start_ (the first item made unless set) whatever window value it got.
    static HubValue HUB_FASTCALL rootSearchStart(HubValue window) {
        ++tree().calls_;
        if (window != kWindowValue)
            tree().misuses_.push_back("root search from " + std::to_string(window));
        return tree().start_;
    }
    // Returns 0 for items not made by addContainer, since their container field stays 0.
    static HubValue HUB_FASTCALL containerOf(HubValue item) {
        Item* i = byItem(item, "container");
        return i ? i->container : 0;
    }
    // A value in the container range must also match the container stored at that index, so an
    // ordinary item's offset moved into this range is rejected. Item index 3's container is
    // 0x30000030.
    static Item* byContainer(HubValue container) {
        ++tree().calls_;
        if (container >= kContainerBase && (container - kContainerBase) % kStride == 0) {
            const size_t index = (container - kContainerBase) / kStride;
            if (index < tree().items_.size() && tree().items_[index].container == container)
                return &tree().items_[index];
        }
        tree().misuses_.push_back("container given " + std::to_string(container));
        return nullptr;
    }
    // A count set with setEntryCount overrides the real number of entries, so a test can report
    // more or fewer than entryAt will give.
    static HubValue HUB_FASTCALL entryCount(HubValue container) {
        Item* i = byContainer(container);
        if (!i)
            return 0;
        return i->countSet ? i->entryCount : static_cast<HubValue>(i->entries.size());
    }
    // Bounded by the real entries, not by the reported count: an index past them gives 0 without a
    // misuse.
    static HubValue HUB_FASTCALL entryAt(HubValue container, HubValue index) {
        Item* i = byContainer(container);
        return i && index < i->entries.size() ? i->entries[index] : 0;
    }
};

// A second live tree would redirect the global away from the first, so construction throws
// instead.
FakeItemTree::FakeItemTree() {
    if (activeTree)
        throw std::logic_error("one fake item tree at a time");
    activeTree = this;
    // Traps go in first; the put calls below then overwrite only the slots the library may call.
    Access::fillAllTraps(slots_, std::make_index_sequence<kHubTableCount>());
    auto put = [this](int table, int slot, auto fn) {
        slots_[table][slot] = reinterpret_cast<HubFunctionSlot>(fn);
    };
    put(1, 0, &Access::handleOf);
    put(0, 8, &Access::getLink<&Links::parent>);
    put(0, 9, &Access::setLink<&Links::parent>);
    put(0, 10, &Access::getLink<&Links::first>);
    put(0, 11, &Access::setLink<&Links::first>);
    put(0, 12, &Access::getLink<&Links::next>);
    put(0, 13, &Access::setLink<&Links::next>);
    put(0, 14, &Access::getLink<&Links::previous>);
    put(0, 15, &Access::setLink<&Links::previous>);
    put(1, 4, &Access::record);
    put(1, 6, &Access::fallbackName);
    put(2, 16, &Access::windowOf);
    put(6, 0, &Access::rootSearchStart);
    put(7, 1, &Access::containerOf);
    put(7, 6, &Access::entryCount);
    put(7, 7, &Access::entryAt);
    // Each table in the block is a row of slots_, so clearSlot hits one function while clearTable
    // removes a whole table.
    for (int t = 0; t < kHubTableCount; ++t)
        block_[t] = slots_[t];
    context_.tables = block_;
}

FakeItemTree::~FakeItemTree() {
    activeTree = nullptr;
}

// Values below kItemBase or off the stride (such as 0x10000015) name nothing; 0 falls here too.
FakeItemTree::Item* FakeItemTree::find(HubValue item) const {
    if (item < kItemBase || (item - kItemBase) % kStride != 0)
        return nullptr;
    const size_t index = (item - kItemBase) / kStride;
    return index < items_.size() ? const_cast<Item*>(&items_[index]) : nullptr;
}

// Undoes the shift of handleOf and looks up the item at the same offset.
FakeItemTree::Item* FakeItemTree::fromHandle(HubValue handle) const {
    if (handle < kHandleBase)
        return nullptr;
    return find(handle - kHandleBase + kItemBase);
}

FakeItemTree::Item& FakeItemTree::get(HubValue item) {
    Item* i = find(item);
    if (!i)
        throw std::invalid_argument("not an item of this tree");
    return *i;
}

// A null name forces Nowhere. For Fallback the own name record is made with hasName 0 and the name
// goes into a separate fallback record; for Nowhere the record's name pointer is null.
void FakeItemTree::setLabel(Item& item, const char* name, NameAt at) {
    item.name = name ? name : "";
    if (!name)
        at = NameAt::Nowhere;
    item.nameRecord = makeNameRecord(name, at == NameAt::Record);
    item.record.name = reinterpret_cast<const HubNameRecord*>(item.nameRecord.get());
    if (at == NameAt::Fallback)
        item.fallbackRecord = makeNameRecord(name, true);
    if (at == NameAt::Nowhere)
        item.record.name = nullptr;
}

// The value is taken before emplace_back, so it is the new item's index times the stride. The
// deque keeps earlier items in place on growth, so record addresses handed to the library stay
// valid.
HubValue FakeItemTree::add(const char* name, HubValue parent, NameAt at) {
    const HubValue value = kItemBase + items_.size() * kStride;
    items_.emplace_back();
    setLabel(items_.back(), name, at);
    if (items_.size() == 1) {
        context_.currentItem = value;
        start_ = value;
    }
    // The new child goes to the end of the parent's sibling chain, found by walking next links;
    // get throws if any link on the way names no item.
    if (parent) {
        Item& p = get(parent);
        items_.back().links.parent = parent;
        if (!p.links.first) {
            p.links.first = value;
        } else {
            HubValue last = p.links.first;
            while (get(last).links.next)
                last = get(last).links.next;
            get(last).links.next = value;
            items_.back().links.previous = last;
        }
    }
    return value;
}

// Top-level items keep parent 0 and are chained only among themselves through next and previous.
HubValue FakeItemTree::addTopLevel(const char* name) {
    const HubValue value = add(name);
    if (lastTopLevel_) {
        get(lastTopLevel_).links.next = value;
        get(value).links.previous = lastTopLevel_;
    }
    lastTopLevel_ = value;
    return value;
}

// The container value sits at the item's offset in the container range, which byContainer checks
// against.
HubValue FakeItemTree::addContainer(const char* name, HubValue parent) {
    const HubValue value = add(name, parent);
    Item& item = get(value);
    item.record.kind = kHubContainerKind;
    item.container = kContainerBase + (value - kItemBase);
    return value;
}

void FakeItemTree::addEntry(HubValue container, HubValue entry) {
    get(container).entries.push_back(entry);
}

void FakeItemTree::setEntryCount(HubValue container, uint32_t count) {
    get(container).entryCount = count;
    get(container).countSet = true;
}

void FakeItemTree::dropRecord(HubValue item) {
    get(item).hasRecord = false;
}

void FakeItemTree::useNameRecord(HubValue item, const HubNameRecord* record) {
    get(item).record.name = record;
}

FakeItemTree::Links& FakeItemTree::links(HubValue item) {
    return get(item).links;
}

// Linear search; the first item made with that name wins.
HubValue FakeItemTree::item(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name == name)
            return kItemBase + i * kStride;
    return 0;
}

// Non-items show as "?value"; unnamed items as "#n", where n is the order of making (the third
// item is "#2").
std::string FakeItemTree::label(HubValue item) const {
    const Item* i = find(item);
    if (!i)
        return "?" + std::to_string(item);
    if (!i->name.empty())
        return i->name;
    return "#" + std::to_string((item - kItemBase) / kStride);
}

std::string FakeItemTree::dump(HubValue item) const {
    return dumpAt(item, 0);
}

// Gives forms like "A[B,C[D]]". Depth over 1000 or a repeated sibling shows "[...]" or "..."
// instead of recursing forever.
std::string FakeItemTree::dumpAt(HubValue item, int depth) const {
    std::string out = label(item);
    const Item* i = find(item);
    if (!i || !i->links.first)
        return out;
    if (depth > 1000)
        return out + "[...]";
    out += "[";
    int followed = 0;
    std::set<HubValue> seen;
    // The next sibling is looked up each step, so a link to a non-item ends the chain.
    for (HubValue c = i->links.first; c; c = find(c) ? find(c)->links.next : 0) {
        if (!seen.insert(c).second || ++followed > kFollowLimit) {
            out += "...";
            break;
        }
        if (c != i->links.first)
            out += ",";
        out += dumpAt(c, depth + 1);
    }
    return out + "]";
}

// Checks every item in order of making; each broken rule adds a "label: what" line.
std::string FakeItemTree::checkInvariants() const {
    std::string problems;
    auto report = [&](HubValue item, const std::string& what) {
        problems += label(item) + ": " + what + "\n";
    };
    std::set<HubValue> chained;
    for (size_t n = 0; n < items_.size(); ++n) {
        const HubValue x = kItemBase + n * kStride;
        const Links& l = items_[n].links;
        if (l.next && (!find(l.next) || find(l.next)->links.previous != x))
            report(x, "next does not point back");
        if (l.previous && (!find(l.previous) || find(l.previous)->links.next != x))
            report(x, "previous does not point forward");
        if (l.first) {
            const Item* first = find(l.first);
            if (!first || first->links.previous)
                report(x, "first child has a previous sibling");
            std::set<HubValue> seen;
            for (HubValue c = l.first; c; c = find(c) ? find(c)->links.next : 0) {
                if (!seen.insert(c).second) {
                    report(x, "child chain loops");
                    break;
                }
                // chained spans all parents, so an item listed under two parents is reported once
                // it is met again.
                if (!chained.insert(c).second)
                    report(c, "in two chains");
                if (!find(c) || find(c)->links.parent != x)
                    report(c, "child of " + label(x) + " names another parent");
            }
        }
        if (l.parent) {
            const Item* p = find(l.parent);
            bool listed = false;
            int followed = 0;
            // The walk is bounded by kFollowLimit, so a looping sibling chain cannot keep it
            // running.
            for (HubValue c = p ? p->links.first : 0; c && !listed && followed < kFollowLimit;
                 c = find(c) ? find(c)->links.next : 0, ++followed)
                listed = c == x;
            if (!listed)
                report(x, "not in its parent's chain");
        }
    }
    // Parent cycles, in one pass: each walk up stops at an item already
    // known to reach the top.
    std::vector<char> state(items_.size(), 0); // 0 unknown, 1 on this walk, 2 reaches the top
    // A walk stops at an item whose state is not 0, or at a parent that is no item. Reaching a
    // state-1 item means the walk looped; the report names the item where the walk began. Items of
    // that walk are then marked 2 and end later walks at once.
    for (size_t n = 0; n < items_.size(); ++n) {
        std::vector<size_t> walk;
        size_t at = n;
        bool cycle = false;
        while (state[at] == 0) {
            state[at] = 1;
            walk.push_back(at);
            const HubValue parent = items_[at].links.parent;
            if (!find(parent))
                break;
            at = static_cast<size_t>((parent - kItemBase) / kStride);
            cycle = state[at] == 1;
        }
        for (size_t w : walk)
            state[w] = 2;
        if (cycle)
            report(kItemBase + n * kStride, "is its own ancestor");
    }
    return problems;
}
