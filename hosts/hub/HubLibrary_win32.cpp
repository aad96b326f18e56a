/*
 * Loads a DLL and calls its exports by name with the shared entry-point signature, passing guarded
 * buffers as pointer and size pairs.
 */
#include "HubLibrary.h"

#include <windows.h>

#include <cmath>

// A null module gives the running executable's path; keeping up to the last separator leaves the
// trailing backslash.
std::string executableFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

HubLibrary::HubLibrary(const std::string& dll) {
    // A name with no separator is taken from the executable's folder; anything else is used as
    // given.
    const std::string path = dll.find_first_of("\\/") == std::string::npos
                                 ? executableFolder() + dll
                                 : dll;
    module_ = LoadLibraryA(path.c_str());
}

HubLibrary::~HubLibrary() {
    if (module_)
        FreeLibrary(static_cast<HMODULE>(module_));
}

HubEntryPoint HubLibrary::entry(const char* name) const {
    if (!module_)
        return nullptr;
    // The cast goes through void* because GetProcAddress returns a generic function pointer.
    return reinterpret_cast<HubEntryPoint>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name)));
}

float HubLibrary::call(const char* name, const char* text, double number, GuardedBuffer* buffer1,
                       GuardedBuffer* buffer2, HubContext* context) const {
    HubEntryPoint function = entry(name);
    // A missing export or unloaded DLL yields NaN, which compares unequal to every expected
    // result.
    if (!function)
        return std::nanf("");
    // Absent buffers are passed as a null pointer with size 0.
    return function(text, number, buffer1 ? buffer1->data() : nullptr,
                    buffer1 ? buffer1->size() : 0, buffer2 ? buffer2->data() : nullptr,
                    buffer2 ? buffer2->size() : 0, context);
}
