// How the running program was started, as the launch stand-ins record it:
//   cmdline=<the whole command line>
//   cwd=<the working folder>
//   show=<the show mode it was given, -1 when none>
#pragma once

#include <windows.h>

#include <string>

inline std::string launchRecord() {
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    return std::string("cmdline=") + GetCommandLineA() + "\n" + "cwd=" + cwd + "\n" +
           "show=" + std::to_string(show) + "\n";
}
