// Natively the plug-in is linked in: its entry is called directly.
#include "ModoFixture.h"

LxModuleEntry qevioEntry() {
    return &_ILxModule_Create;
}
