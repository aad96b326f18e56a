// The plug-in module file as Modo holds it: loaded from its path, its entry
// found by name, unloaded when this object goes (after every host object
// that used it).
#pragma once

#include "ModoHost.h"

#include <string>

class ModoModuleFile {
  public:
    // A bare file name is taken from the folder of the running executable.
    explicit ModoModuleFile(const std::string& file);
    ~ModoModuleFile();
    ModoModuleFile(const ModoModuleFile&) = delete;
    ModoModuleFile& operator=(const ModoModuleFile&) = delete;

    bool loaded() const { return module_ != nullptr; }
    // "_ILxModule_Create", null when missing.
    LxModuleEntry entry() const;
    void* export_(const char* name) const;

  private:
    void* module_ = nullptr;
};
