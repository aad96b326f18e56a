/* Photoshop's movable memory blocks, which descriptors refer to. Only the
 * operations the plug-in calls are declared. */
#ifndef PS_HANDLE_SUITE_H
#define PS_HANDLE_SUITE_H

#include "PsPluginBasics.h"

typedef struct PsHandleData* PsHandle;

#define kPsHandleSuite "Photoshop Handle Suite for Plug-ins"
#define kPsHandleSuiteVersion 2

typedef struct PsHandleSuite {
    /* A block of size bytes, or null when there is no memory. */
    PsHandle(PS_API* New)(int32_t size);
    void(PS_API* Dispose)(PsHandle handle);
    /* Locks (lock nonzero) or unlocks the block; while locked, *address is
     * where its bytes are (null when it has none). */
    void(PS_API* SetLock)(PsHandle handle, PsBool lock, char** address, PsBool* oldLock);
} PsHandleSuite;

#endif
