#include "DiskServer.h"

#include <sys/stat.h>
#include <sys/types.h>

bool MVDiskServer::fileExists(const TextString& path) {
    if (path.isEmpty())
        return false;
    struct stat status;
    if (stat(path.text(), &status) != 0)
        return false;
    return (status.st_mode & S_IFMT) == S_IFREG;
}
