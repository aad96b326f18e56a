// Started by Ardune's side without parameters: gives the object that comes
// to Ardune a free name in the current project and writes it back as the
// object path. It reports only through that file (and its exit code).
#include "Clock.h"
#include "DiskServer.h"
#include "ObjectPathNaming.h"
#include "SharedFolders.h"
#include "SmallFiles.h"
#include "TargetAppSettings.h"

#include <windows.h>

namespace {

constexpr int kRetryIntervalMs = 10;
// A folder that is missing or read-only never frees up: give up after this.
constexpr int64_t kWriteRetryLimitMs = 5000;

int nameObject() {
    // Ardune ends the project folder with a LF, which is no part of the path.
    const TextString project = readProjectFolder(hubProjectPathFile());
    TextString object;
    readTextFile(hubObjectPathFile(), object);
    const TextString result = nameObjectPath(project, object, MVDiskServer::fileExists);

    const int64_t start = clockMs();
    while (!writeTextFile(hubObjectPathFile(), result)) {
        if (clockMs() - start >= kWriteRetryLimitMs)
            return 1;
        sleepMs(kRetryIntervalMs);
    }
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return nameObject();
    } catch (...) {
        return 1;
    }
}
