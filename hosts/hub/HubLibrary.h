// The hub stand-in's view of QevDLL: loads it with LoadLibrary and calls its
// exports by name through the HubEntryPoint signature, as Ardune does.
#pragma once

#include "GuardedBuffer.h"
#include "HubEntryPoint.h"

#include <string>

class HubLibrary {
public:
    // Loads the DLL from the folder of the running executable unless a full
    // path is given.
    explicit HubLibrary(const std::string& dll = "QevDLL.dll");
    ~HubLibrary();
    HubLibrary(const HubLibrary&) = delete;
    HubLibrary& operator=(const HubLibrary&) = delete;

    bool loaded() const { return module_ != nullptr; }
    HubEntryPoint entry(const char* name) const;

    // Calls an export; a missing export is a test failure (NaN result).
    float call(const char* name, const char* text = nullptr, double number = 0.0,
               GuardedBuffer* buffer1 = nullptr, GuardedBuffer* buffer2 = nullptr,
               HubContext* context = nullptr) const;

private:
    void* module_ = nullptr;
};

// Folder of the running executable, with a trailing backslash.
std::string executableFolder();
