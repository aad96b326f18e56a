// The Modo test host as a program: loads a plug-in module and recognizes or
// loads a file with it, as Modo does when a file is opened.
//   ModoHost MODULE recognize FILE
//   ModoHost MODULE load FILE
// Prints the result code, the module's log and the scene built; the exit
// code is 0 when the call succeeded, 1 when it failed, 2 on wrong usage.
#include "ModoHost.h"
#include "ModoModuleFile.h"
#include "ModoSceneText.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: ModoHost MODULE recognize|load FILE\n");
        return 2;
    }
    const std::string command = argv[2];
    ModoModuleFile file(argv[1]);
    if (!file.entry()) {
        printf("no module entry in %s\n", argv[1]);
        return 1;
    }
    LxResult result = kLxFailed;
    ModoScene scene;
    {
        ModoHost host(file.entry());
        if (command == "recognize") {
            std::string type;
            result = host.recognize(argv[3], &type);
            printf("recognize 0x%08X %s\n", result, type.c_str());
        } else if (command == "load") {
            result = host.load(argv[3], scene);
            printf("load 0x%08X\n", result);
        } else {
            return 2;
        }
        for (const std::string& line : host.logLines())
            printf("log %s\n", line.c_str());
    }
    fputs(describeScene(scene).c_str(), stdout);
    fflush(stdout);
    return lxFailed(result) ? 1 : 0;
}
