#include <share.h>

#include <cstdio>

// Wine enforces these explicit modes (it does not emulate _SH_SECURE).
FILE* openBinaryShared(const char* path, const char* binaryMode, bool denyAll) {
    return _fsopen(path, binaryMode, denyAll ? _SH_DENYRW : _SH_DENYWR);
}
