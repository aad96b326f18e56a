// Under Wine the real module is loaded from the build folder, once for the
// test process, and stays loaded as in Modo.
#include "ModoFixture.h"
#include "ModoModuleFile.h"

LxModuleEntry qevioEntry() {
    static ModoModuleFile module("qevio.lx");
    return module.entry();
}
