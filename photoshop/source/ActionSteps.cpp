// MINIMAL STAND-INS for shared routines (see ActionSteps.h).
#include "ActionSteps.h"

#include "DiskServer.h"
#include "FileOpen.h"
#include "TextMode.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

// Empty until startActionLog sets it.
TextString g_logPath;
// The log clock starts at static initialization and restarts in startActionLog, so each line's
// seconds count from the log's start.
std::chrono::steady_clock::time_point g_logStart = std::chrono::steady_clock::now();
bool g_returnToHub = false;

} // namespace

TextString projectFolder() {
    return TextString("C:\\Users\\Public\\Marovek\\QevProjects\\Default");
}

TextString projectFile(const TextString& name) {
    return projectFolder() + "\\" + name;
}

void startActionLog() {
    g_logPath = projectFile("Qev_PhotoshopPlugin.txt");
    g_logStart = std::chrono::steady_clock::now();
    // Opening with "w" truncates the file, and it is closed at once, so the log starts empty; a
    // file that cannot be opened is left as it is.
    if (FILE* file = openShared(g_logPath.text(), "w"))
        fclose(file);
}

void actionLog(const char* format, ...) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - g_logStart).count();
    char line[2048];
    // The prefix shows tenths of a second, e.g. 12.34 seconds gives "12.3s: ".
    int used = snprintf(line, sizeof line, "%.1fs: ", seconds);
    // When the prefix fails or fills the buffer, it is dropped and the message starts at the
    // buffer's start.
    if (used < 0 || used >= static_cast<int>(sizeof line))
        used = 0;
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts a message that does not fit the rest of the 2048 bytes and still ends it with
    // a NUL.
    vsnprintf(line + used, sizeof line - static_cast<size_t>(used), format, arguments);
    va_end(arguments);
    std::string bytes;
    appendTextModeBytes(bytes, line, strlen(line));
    appendTextModeBytes(bytes, "\n", 1);
    // The file is reopened for each line and closed after it, so fclose flushes every line before
    // actionLog returns.
    if (FILE* file = openShared(g_logPath.text(), "a")) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}

const TextString& actionLogPath() {
    return g_logPath;
}

bool isFolder(const TextString& path) {
    struct stat status;
    // An empty path is never a folder; otherwise stat must succeed and the file type bits must be
    // those of a directory.
    return !path.isEmpty() && stat(path.text(), &status) == 0 &&
           (status.st_mode & S_IFMT) == S_IFDIR;
}

void detectReturnToHub(const TextString& objFileName) {
    // The name is the OBJ path plus the suffix, e.g. "mesh.obj" checks "mesh.obj.prevAD2PS.obj".
    g_returnToHub = MVDiskServer::fileExists(objFileName + ".prevAD2PS.obj");
}

void loadPhotoshopSettings() {}

bool exportObjectsToHub(const ObjectNames& entries) {
    // Each entry is a path without extension, e.g. "mesh" needs "mesh.obj".
    for (const TextString& entry : entries)
        if (!MVDiskServer::fileExists(entry + ".obj"))
            return false;
    // An empty list gives false.
    return !entries.empty();
}
