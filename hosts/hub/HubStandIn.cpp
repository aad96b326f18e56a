// The hub stand-in: drives QevDLL.dll the way Ardune does and prints what
// every call returned. Run by the README's main command under Wine.
#include "HubLibrary.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void report(const char* call, float result, const std::string& detail = "") {
    printf("  %-44s -> %6.1f%s%s\n", call, static_cast<double>(result), detail.empty() ? "" : "  ",
           detail.c_str());
}

} // namespace

int main(int argc, char** argv) {
    HubLibrary hub(argc > 1 ? argv[1] : "QevDLL.dll");
    if (!hub.loaded()) {
        fprintf(stderr, "hub stand-in: QevDLL.dll could not be loaded\n");
        return 1;
    }
    const std::string root = "C:\\Users\\Public\\Marovek";
    const std::string sample = root + "\\Qevmark\\hub-stand-in.txt";
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "\\Qevmark").c_str(), nullptr);

    printf("hub stand-in: QevDLL.dll loaded, calling its exports\n");
    report("PrintInLog(\"hello\")", hub.call("PrintInLog", "hello"));
    report("DeclareMacroActivated()", hub.call("DeclareMacroActivated"));
    report(("QevClearFile(" + sample + ")").c_str(), hub.call("QevClearFile", sample.c_str()));
    report("IsQevFilePathValid(empty file)", hub.call("IsQevFilePathValid", sample.c_str()));
    FILE* file = fopen(sample.c_str(), "ab");
    if (file) {
        fputs("x", file);
        fclose(file);
    }
    report("IsQevFilePathValid(one-byte file)", hub.call("IsQevFilePathValid", sample.c_str()));
    report("IsAppPathValid(the file)", hub.call("IsAppPathValid", sample.c_str()));
    report("IsAppPathValid(its folder)", hub.call("IsAppPathValid", (root + "\\Qevmark").c_str()));
    report("QevDeleteFile(the file)", hub.call("QevDeleteFile", sample.c_str()));
    report("QevDeleteFile(the file again)", hub.call("QevDeleteFile", sample.c_str()));
    return 0;
}
