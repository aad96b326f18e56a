// What the core library keeps between Ardune's calls. Only the exports touch
// it, one call at a time on Ardune's thread, so it takes no lock. The folder
// texts are the shared ones (SharedFolders.h), built when the library loads;
// the signal window keeps its own record (SignalWindow.h).
#pragma once

#include "AppRegistry.h"
#include "TextString.h"

#include <cstdint>
#include <vector>

struct ModuleState {
    std::vector<QevAppInfo> appTable; // at most kMaxApps, in folder order
    std::vector<TextString> objectList;
    uint32_t ioFlags = 0; // latched by GetQevAppIOPrefs
    bool importMirrored = false;
    bool exportMirrored = false;
    double exportScale = 0.0;
    double exportOffset[3] = {0.0, 0.0, 0.0}; // x, y, z
};

ModuleState& moduleState();
