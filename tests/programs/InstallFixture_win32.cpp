#include "InstallFixture.h"

#include "TestFiles.h"

#include <windows.h>

std::string appPath(const std::string& id, const std::string& name) {
    return kAppsFolder + "\\" + id + "\\" + name;
}

bool shipApp(const std::string& id, const std::vector<std::string>& programs) {
    removeTree(kAppsFolder + "\\" + id);
    makeFolders(kAppsFolder + "\\" + id);
    if (!CopyFileA((binFolder() + "shipped\\QevApps\\" + id + "\\Qev_Info.txt").c_str(),
                   appPath(id, "Qev_Info.txt").c_str(), FALSE))
        return false;
    for (const std::string& program : programs)
        if (!installProgram(program, appPath(id, program)))
            return false;
    return true;
}

std::string payloadBytes(const std::string& name) {
    // CRLF, a lone LF, a lone CR, a NUL, 0x1A and 0xFF together, so newline translation or
    // stopping at a NUL or end-of-file byte would change the copy.
    return "-- stand-in for " + name + "\r\nline\nlone CR\r" + std::string("\0\x1a\xff", 3) + "end";
}

void placeFile(const std::string& path, const std::string& bytes) {
    makeFolders(path.substr(0, path.find_last_of('\\')));
    writeBytes(path, bytes);
}
