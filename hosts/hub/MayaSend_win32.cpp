#include "MayaSend_win32.h"

#include "HubLibrary.h"
#include "ProcessWatch_win32.h"
#include "StandInProcess.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The file name the watch tracks: a send counts only once a process with this name has been seen
// to end.
const char* const kSender = "QevmarkToMaya.exe";
const std::string kScriptArguments =
    "-script \"C:\\Users\\Public\\Marovek\\QevApps\\Maya\\QevmarkToMaya.mel\"";
const int kTimeoutMs = 30000;

void printLine(const char* what, double ms, const std::string& result) {
    // The label is padded to 28 columns and the time is rounded to whole milliseconds, so lines
    // align. The flush puts each line out before the next wait begins.
    printf("[Maya] %-28s %6.0f ms  %s\n", what, ms, result.c_str());
    fflush(stdout);
}

// Ardune's send command for Maya; true once the sender has run to its end.
bool send(const HubLibrary& hub, int app, ProcessWatch& watch) {
    // A negative library result counts as failure and skips the wait. Otherwise waitForEnd polls
    // for up to kTimeoutMs.
    return hub.call("CallQevAppCommand", "EDIT_COMMAND", app) >= 0.0f &&
           watch.waitForEnd(kSender, kTimeoutMs);
}

// The sender restores Maya asynchronously, so Maya's own thread may not have
// done it yet when the sender ends: wait a while for it.
bool becomesRestored(const char* className, const char* title) {
    // Polls every 20 ms: the look at waited 5000 is the last, so the window is checked 251 times
    // in all.
    for (int waited = 0;; waited += 20) {
        HWND window = FindWindowA(className, title);
        if (window && !IsIconic(window))
            return true;
        if (waited >= 5000)
            return false;
        Sleep(20);
    }
}

bool sendWithMayaRunning(const HubLibrary& hub, int app, const std::string& maya) {
    StandInProcess running;
    if (!running.start(maya,
                       {"top:QWidget;iconic;title=Autodesk Maya 2011: untitled",
                        "top:QevReceiver;title=Qev Maya Event Receiver Window",
                        "child:QevReceiverRow;parent=1", "child:QevReceiverButton;parent=2"})) {
        printLine("send, Maya running", 0, "FAILED: the stand-in Maya did not start");
        return false;
    }
    // The watch must exist before the send, so the sender's start falls within its polls.
    ProcessWatch watch({kSender});
    const bool sent = send(hub, app, watch);
    // The time is taken before the restore wait, so the printed figure covers the send alone.
    const double ms = watch.nowMs();
    const bool restored = sent && becomesRestored("QWidget", "Autodesk Maya 2011: untitled");
    const std::string record = running.stop();
    const std::string click = "posted: window=3 message=0x20";
    // Both posted messages must appear, built by appending 1 and 2 to one prefix. Their order in
    // the record is not checked.
    const bool clicked = record.find(click + "1 wparam=0x0 lparam=0x100030") != std::string::npos &&
                         record.find(click + "2 wparam=0x0 lparam=0x100030") != std::string::npos;
    const bool ok = sent && clicked && restored;
    printLine("send, Maya running", ms,
              ok ? "receiver clicked (button down and up at 48,16); Maya's window restored"
                 : "FAILED: " + std::string(!sent      ? "QevmarkToMaya did not run to its end"
                                            : !clicked ? "the receiver was not clicked"
                                                       : "Maya's window stayed minimised"));
    return ok;
}

bool sendWithMayaStopped(const HubLibrary& hub, int app, const std::string& maya) {
    // A record left from an earlier run is deleted first, so it cannot pass the check.
    const std::string recordPath = maya + ".record.txt";
    DeleteFileA(recordPath.c_str());
    ProcessWatch watch({kSender});
    const bool sent = send(hub, app, watch);
    // On a failed send the record stays empty, so valueIn returns "" and the comparison fails.
    const std::string record = sent ? readWhole(recordPath, kTimeoutMs) : "";
    const bool started = valueIn(record, "args") == kScriptArguments;
    printLine("send, Maya stopped", watch.nowMs(),
              started ? "Maya started with its script: maya.exe " + kScriptArguments
                      : "FAILED: Maya was not started with its script");
    return started;
}

} // namespace

std::string valueIn(const std::string& record, const std::string& key) {
    // The key must follow a newline. For record "x\nargs=-a\n" and key "args", at is 1 and start
    // is 1+4+2=7, so the value is "-a". With no newline after a value, substr takes the rest.
    const size_t at = record.find("\n" + key + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 2;
    return record.substr(start, record.find('\n', start) - start);
}

std::string readWhole(const std::string& path, int timeoutMs) {
    // Retries every 50 ms, so a 30000 ms limit allows 600 attempts. The first successful open is
    // read to its end.
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        FILE* file = fopen(path.c_str(), "rb");
        if (file) {
            std::string bytes;
            char block[4096];
            size_t n = 0;
            while ((n = fread(block, 1, sizeof block, file)) > 0)
                bytes.append(block, n);
            fclose(file);
            return bytes;
        }
        Sleep(50);
    }
    return "";
}

int sendToMayaTwice(int argc, char** argv) {
    // argv[1] is not checked here. Exit code 2 marks bad usage and 1 marks a failed check.
    if (argc != 4 || strcmp(argv[2], "--maya") != 0) {
        fprintf(stderr, "usage: Ardune.exe --send-maya --maya <path>\n");
        return 2;
    }
    HubLibrary hub("C:\\Users\\Public\\Marovek\\Qevmark\\QevDLL.dll");
    if (!hub.loaded()) {
        printLine("load QevDLL.dll", 0, "FAILED");
        return 1;
    }
    hub.call("InitializeQev", executableFolder().c_str());
    const int app = static_cast<int>(hub.call("FindQevApp", "Maya"));
    if (app < 0) {
        printLine("FindQevApp(Maya)", 0, "FAILED: Maya is not in the tree");
        return 1;
    }
    const bool running = sendWithMayaRunning(hub, app, argv[3]);
    const bool stopped = sendWithMayaStopped(hub, app, argv[3]);
    return running && stopped ? 0 : 1;
}
