// What the core library needs of Ardune: the context block that Ardune
// passes as the last argument of every export. Only the item-moving export
// reads it. Written from Ardune's documented layout; Ardune's own header
// could replace this one.
#pragma once

#include <cstddef>
#include <cstdint>

// Items, handles and containers are Ardune's opaque values; 0 means none.
typedef uintptr_t HubValue;

// One of Ardune's function tables: an array of function pointers. Every
// function takes one or two values in registers (fastcall on 32-bit
// Windows) and returns one value.
#if defined(_WIN32) && !defined(_WIN64)
#define HUB_FASTCALL __fastcall
#else
#define HUB_FASTCALL
#endif
typedef HubValue(HUB_FASTCALL* HubFunction1)(HubValue);
typedef HubValue(HUB_FASTCALL* HubFunction2)(HubValue, HubValue);
typedef void* HubFunctionSlot;
typedef HubFunctionSlot* HubFunctionTable;

constexpr int kHubTableCount = 9;

struct HubContext {
    HubValue reserved0[2];
    HubValue currentItem;          // byte 0x08 in the 32-bit layout
    HubValue reserved1[5];
    HubFunctionTable* tables;      // byte 0x20: nine table pointers
};

#if defined(_WIN32) && !defined(_WIN64)
// Ardune is a 32-bit process: these offsets are its ABI.
static_assert(offsetof(HubContext, currentItem) == 0x08, "current item at 0x08");
static_assert(offsetof(HubContext, tables) == 0x20, "table block at 0x20");
#endif
