/*
 * Creates one folder level with _mkdir; an empty path fails.
 */
#include "TargetAppSettings.h"

#include <direct.h>

bool makeOneFolder(const TextString& path) {
    return !path.isEmpty() && _mkdir(path.text()) == 0;
}
