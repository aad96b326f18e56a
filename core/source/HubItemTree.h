// Ardune's interface items, reached only through Ardune's function tables:
// finding an item by its colon-separated path and relinking it among the
// children of another item's parent. No operating-system call.
//
// Ardune's links are outside data: a cycle of parents or siblings, a
// container that claims 0xFFFFFFFF entries or an absurdly deep nesting must
// not hang or overflow Ardune's thread. Every table call spends one step of
// a budget per call of SetItemPos, and the search descends a bounded number
// of levels; when either runs out the search has found nothing and no move
// starts.
#pragma once

#include "HubContext.h"
#include "HubItems.h"
#include "TextString.h"

#include <cstdint>

class HubItemTree {
  public:
    // Generous for an interface of tens of thousands of items.
    static constexpr int64_t kStepBudget = int64_t(1) << 21;
    static constexpr int kMaxDepth = 256;

    // Copies the nine table pointers of the block; a null block binds none.
    void bindHubTables(HubFunctionTable* block);
    // Binds the context's tables and finds the root from its current item.
    bool attachHubContext(const HubContext* context);
    HubValue root() const { return root_; }

    // The first item of the top level that holds x.
    HubValue hubRootItem(HubValue x);
    // The item's name in Ardune's memory (read in place), or null for none.
    const char* hubItemName(HubValue item);
    // Depth first, first hit; unnamed levels are transparent. An empty path
    // names the start item itself.
    HubValue findHubItem(HubValue start, const TextString& path);
    HubValue hubItemParent(HubValue item);
    // Position in the parent's chain from 0; -1 when it has none or the
    // chain does not hold it.
    int64_t hubItemIndex(HubValue item);
    bool detachHubItem(HubValue x);
    // Puts a among p's children between those at k - 1 and k. Refuses (false,
    // nothing changed) when a would end up under itself or a descendant,
    // when a slot the relinking needs is missing, or when a stays in place.
    bool moveHubItem(HubValue a, HubValue p, int64_t k);

    // True once the step budget or the depth cap ran out: every result since
    // is void.
    bool exhausted() const { return exhausted_; }

  private:
    HubValue call(int table, int slot, HubValue a);
    HubValue call(int table, int slot, HubValue a, HubValue b);
    bool spendStep();
    HubValue handle(HubValue item) { return call(1, 0, item); }
    HubValue link(int getSlot, HubValue item);
    void setLink(int getSlot, HubValue item, HubValue value);
    uint16_t kind(HubValue item);
    bool canRelink() const;
    bool isSelfOrAncestor(HubValue a, HubValue p);
    HubValue findIn(HubValue start, const char* path, int length, int depth);
    HubValue findInChild(HubValue child, const char* path, int length, int headLength, int depth);

    HubFunctionTable tables_[kHubTableCount] = {};
    HubValue current_ = 0;
    HubValue root_ = 0;
    int64_t stepsLeft_ = kStepBudget;
    bool exhausted_ = false;
    bool relinking_ = false;
};

// The whole of SetItemPos: 0.0 when A and B's parent were found (whether or
// not A moved), -1.0 otherwise.
float setItemPos(const TextString& pathA, double number, const TextString& pathB,
                 const HubContext* context);

// The number as an offset from B: number +/- 0.2 truncated toward zero,
// clamped to the int range. False for NaN.
bool itemOffsetFromNumber(double number, int32_t& offset);
