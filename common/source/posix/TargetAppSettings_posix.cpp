/*
 * Creates one folder level; fails when it exists or its parent is missing.
 */
#include "TargetAppSettings.h"

#include <sys/stat.h>
#include <sys/types.h>

bool makeOneFolder(const TextString& path) {
    return !path.isEmpty() && mkdir(path.text(), 0777) == 0;
}
