// The plug-in module as Photoshop holds it: loaded from a file, its entries
// found by name, unloaded at the end. Its resources can also be read from a
// module file of either bitness without running its code.
#pragma once

#include "PsPluginBasics.h"

#include <string>

class PluginLibrary {
  public:
    // A bare file name is taken from the folder of the running executable.
    explicit PluginLibrary(const std::string& file);
    ~PluginLibrary() { unload(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return module_ != nullptr; }
    // Null when the module is not loaded or has no such export.
    PsAutomationEntry entry(const char* name) const;
    void unload();
    // Unloads and loads the module again: a fresh start, as after a restart
    // of Photoshop.
    void reload();

  private:
    std::string path_;
    void* module_ = nullptr;
};

// The bytes of a resource (type and numeric id); empty when the file or the
// resource is missing.
std::string readModuleResource(const std::string& file, const char* type, int id);

// The folder of the running executable, with a trailing backslash.
std::string hostFolder();
