/*
 * Loads the plug-in module with the Win32 loader and finds its exports by name, while resource
 * reading maps the file as data only, so no module code runs and a module of the other bitness can
 * still be read.
 */
#include "PluginLibrary.h"

#include <windows.h>

namespace {

std::string fullPath(const std::string& file) {
    // A name with no slash or backslash is joined to the host folder; any other path, relative
    // ones included, is used as given.
    return file.find_first_of("\\/") == std::string::npos ? hostFolder() + file : file;
}

} // namespace

std::string hostFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

PluginLibrary::PluginLibrary(const std::string& file) : path_(fullPath(file)) {
    reload();
}

void PluginLibrary::reload() {
    // Freeing first drops this object's reference, so the load that follows does not just add a
    // count to a module still mapped.
    unload();
    module_ = LoadLibraryA(path_.c_str());
}

PsAutomationEntry PluginLibrary::entry(const char* name) const {
    if (!module_)
        return nullptr;
    return reinterpret_cast<PsAutomationEntry>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name)));
}

void PluginLibrary::unload() {
    if (module_)
        FreeLibrary(static_cast<HMODULE>(module_));
    module_ = nullptr;
}

std::string readModuleResource(const std::string& file, const char* type, int id) {
    HMODULE module = LoadLibraryExA(fullPath(file).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return "";
    std::string bytes;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type)) {
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        // The bytes are copied before FreeLibrary, since the locked pointer refers into the
        // mapping it releases.
        if (data)
            bytes.assign(static_cast<const char*>(data), size);
    }
    FreeLibrary(module);
    return bytes;
}
