// What the core library reads of Ardune's interface items: the item record
// and the name record that its table functions hand out. Words are pointer
// sized, as in HubContext.h; the 32-bit layout is Ardune's ABI and is pinned
// below. Written from what the library relies on; Ardune's own header could
// replace this one.
#pragma once

#include "HubContext.h"

#include <cstddef>
#include <cstdint>

// Ardune's name for an item: holds a name when hasName is not 0, and the
// name is then the NUL-terminated text that starts at `text`. The record is
// Ardune's memory: the text is read in place, never copied.
struct HubNameRecord {
    HubValue reserved[4];
    HubValue hasName; // byte 0x10 in the 32-bit layout
    char text[1];     // byte 0x14: the first byte of the name
};

// Kind of an item whose children are listed through its container (table 7)
// rather than through its first-child and next-sibling links.
constexpr uint16_t kHubContainerKind = 1007;

struct HubItemRecord {
    HubValue reserved0[4];
    uint16_t kind; // byte 0x10
    uint16_t reserved1;
    HubValue reserved2[9];
    const HubNameRecord* name; // byte 0x38, null for none
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(HubItemRecord, kind) == 0x10, "item kind at 0x10");
static_assert(offsetof(HubItemRecord, name) == 0x38, "name record at 0x38");
static_assert(offsetof(HubNameRecord, hasName) == 0x10, "has-name word at 0x10");
static_assert(offsetof(HubNameRecord, text) == 0x14, "name text at 0x14");
#endif
