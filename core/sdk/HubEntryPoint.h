// The one signature of every function that the core library exports to
// Ardune. 32-bit cdecl: all arguments on the stack, removed by the caller,
// the float result on the x87 stack.
#pragma once

#include "HubContext.h"

#if defined(_WIN32) && !defined(_WIN64)
#define HUB_CDECL __cdecl
#else
#define HUB_CDECL
#endif

typedef float(HUB_CDECL* HubEntryPoint)(const char* text, double number, char* buffer1,
                                        int size1, char* buffer2, int size2,
                                        HubContext* context);

// Declares (and, followed by a body, defines) one export with that signature.
#define QEV_HUB_EXPORT(name)                                                                      \
    extern "C" float HUB_CDECL name(const char* text, double number, char* buffer1, int size1,   \
                                    char* buffer2, int size2, HubContext* context)
