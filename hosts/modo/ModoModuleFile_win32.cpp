/*
 * Loads a plug-in library with LoadLibraryA, finds exports with GetProcAddress, and frees the
 * library when the object is destroyed. entry looks up the module's create export through export_,
 * which gives null when the library failed to load.
 */
#include "ModoModuleFile.h"

#include <windows.h>

namespace {

// A name with any slash or backslash is used as given. A bare name is joined to the executable's
// folder, so "C:\bin\host.exe" and "p.dll" give "C:\bin\p.dll".
std::string fullPath(const std::string& file) {
    if (file.find_first_of("\\/") != std::string::npos)
        return file;
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    // The cut keeps the folder's trailing separator.
    return folder.substr(0, folder.find_last_of("\\/") + 1) + file;
}

} // namespace

ModoModuleFile::ModoModuleFile(const std::string& file)
    : module_(LoadLibraryA(fullPath(file).c_str())) {}

ModoModuleFile::~ModoModuleFile() {
    if (module_)
        FreeLibrary(static_cast<HMODULE>(module_));
}

void* ModoModuleFile::export_(const char* name) const {
    if (!module_)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
}

LxModuleEntry ModoModuleFile::entry() const {
    return reinterpret_cast<LxModuleEntry>(export_("_ILxModule_Create"));
}
