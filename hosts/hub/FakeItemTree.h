// A stand-in for Ardune's interface item tree, reached the way the core
// library reaches Ardune's: through a context block whose nine function
// tables hold exactly the slots that the library may call. Every other slot
// of every table is a trap that records its call.
//
// Items, handles and containers are different number ranges, so a handle
// passed where an item belongs (or the reverse) is caught as a misuse.
// Records are real memory in the HubItems.h layout. One tree is active at a
// time: the table functions are plain functions and find it through a
// global.
#pragma once

#include "HubContext.h"
#include "HubItems.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class FakeItemTree {
  public:
    static constexpr int kSlotsPerTable = 32;
    static constexpr HubValue kItemBase = 0x10000000;
    static constexpr HubValue kHandleBase = 0x20000000;
    static constexpr HubValue kContainerBase = 0x30000000;
    static constexpr HubValue kStride = 0x10;
    // What table 2 slot 16 gives for the current item.
    static constexpr HubValue kWindowValue = 0x40000000;

    // Where an item's name is found: in its own record's name record, only
    // in the fallback record (the own name record exists but holds no
    // name), or nowhere.
    enum class NameAt { Record, Fallback, Nowhere };

    FakeItemTree();
    ~FakeItemTree();
    FakeItemTree(const FakeItemTree&) = delete;
    FakeItemTree& operator=(const FakeItemTree&) = delete;

    // A new item, last child of parent; parent 0 leaves it unlinked. A null
    // name is NameAt::Nowhere. The first item made is the current item and
    // the start of the root search until told otherwise.
    HubValue add(const char* name, HubValue parent = 0, NameAt at = NameAt::Record);
    // A new item placed after the last one added this way at the top level.
    HubValue addTopLevel(const char* name);
    // A kind-1007 item whose children are listed through its container.
    HubValue addContainer(const char* name, HubValue parent);
    void addEntry(HubValue container, HubValue entry);
    // What the container reports as its number of entries.
    void setEntryCount(HubValue container, uint32_t count);
    // The item's record gives no record at all (table 1 slot 4 returns 0).
    void dropRecord(HubValue item);
    // The item's own name record is this memory (the test owns it).
    void useNameRecord(HubValue item, const HubNameRecord* record);

    struct Links {
        HubValue parent = 0, first = 0, next = 0, previous = 0;
    };
    // Direct access, for hostile shapes (cycles) that no move could make.
    Links& links(HubValue item);

    void setCurrentItem(HubValue item) { context_.currentItem = item; }
    // The item that table 6 slot 0 gives for the window value.
    void setRootSearchStart(HubValue item) { start_ = item; }
    void clearSlot(int table, int slot) { slots_[table][slot] = nullptr; }
    void clearTable(int table) { block_[table] = nullptr; }
    HubContext* context() { return &context_; }

    // The item named so (first made), 0 for none.
    HubValue item(const std::string& name) const;
    // "Name[child,child[...],...]"; unnamed items show as "#n" (n: order of
    // making). Follows at most a bounded number of links.
    std::string dump(HubValue item) const;
    // Every broken link, one per line; empty when the tree is sound.
    std::string checkInvariants() const;

    // Calls made: traps, misuses (a value of the wrong kind), writes.
    const std::vector<std::string>& trapCalls() const { return traps_; }
    const std::vector<std::string>& misuses() const { return misuses_; }
    int writes() const { return writes_; }
    int64_t calls() const { return calls_; }

    // Table functions (called through the tables only).
    struct Access;

  private:
    struct Item {
        std::string name;
        Links links;
        HubItemRecord record{};
        std::unique_ptr<unsigned char[]> nameRecord;
        std::unique_ptr<unsigned char[]> fallbackRecord;
        bool hasRecord = true;
        HubValue container = 0;
        std::vector<HubValue> entries;
        uint32_t entryCount = 0;
        bool countSet = false;
    };

    Item* find(HubValue item) const;
    Item* fromHandle(HubValue handle) const;
    Item& get(HubValue item);
    void setLabel(Item& item, const char* name, NameAt at);
    std::string label(HubValue item) const;
    std::string dumpAt(HubValue item, int depth) const;

    std::deque<Item> items_;
    HubValue lastTopLevel_ = 0;
    HubValue start_ = 0;
    HubFunctionSlot slots_[kHubTableCount][kSlotsPerTable] = {};
    HubFunctionTable block_[kHubTableCount] = {};
    HubContext context_{};
    std::vector<std::string> traps_;
    mutable std::vector<std::string> misuses_;
    int writes_ = 0;
    int64_t calls_ = 0;
};
