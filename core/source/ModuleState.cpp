#include "ModuleState.h"

#include "SharedFolders.h"

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

namespace {

// Loading the library builds the folder texts and the empty tables.
struct BuiltAtLoad {
    BuiltAtLoad() {
        rootFolder();
        moduleState();
    }
} builtAtLoad;

} // namespace
