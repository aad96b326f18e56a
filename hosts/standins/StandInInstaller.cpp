// A stand-in installer for the install protocol. Copied into an
// application's folder under any name and started as its init command, it
// records how it was started and then answers through "Qev_InstallLog.txt"
// in its own folder the way a real installer can, as "<own path>.plan.txt"
// says (key=value lines ended by LF, every key optional):
//   delay=MS        wait this long before touching the log (default 0)
//   log=empty       success: an empty log (the default)
//   log=message     failure: the log holds `message`, appearing whole
//   log=none        never write a log
//   message=TEXT    the message; \n, \r and \\ stand for LF, CR and '\'
//   emptyFirst=MS   with log=message: create the log empty and close it,
//                   then write the message into it this much later
//   heldFirst=MS    with log=message: create the log empty and keep it
//                   open, sharing nothing, for this long while writing
// The record "<own path>.record.txt" holds cmdline=, cwd= and show= lines
// like RecordLaunch's, written before the log; "<own path>.done.txt" holds
// its exit code once it is about to end.
#include "LaunchRecord.h"
#include "TestFiles.h"
#include "WinTestSupport.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

int planMs(const std::string& plan, const std::string& key) {
    const std::string value = recordValue(plan, key);
    return atoi(value.c_str());
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

HANDLE createAlone(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool writeRecord(const std::string& self) {
    return writeFileWhole(self + ".record.txt", launchRecord());
}

// The message in a log that some reader may see empty first.
bool writeMessageLate(const std::string& log, const std::string& message, int emptyMs, int heldMs) {
    HANDLE file = createAlone(log);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (emptyMs > 0) {
        CloseHandle(file);
        Sleep(static_cast<DWORD>(emptyMs));
        file = CreateFileA(log.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
    } else {
        Sleep(static_cast<DWORD>(heldMs));
    }
    const bool ok = writeAll(file, message);
    CloseHandle(file);
    return ok;
}

bool answer(const std::string& log, const std::string& plan) {
    const std::string kind = recordValue(plan, "log");
    if (kind == "none")
        return true;
    if (kind.empty() || kind == "empty") {
        HANDLE file = createAlone(log);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(file);
        return true;
    }
    const std::string message = unescape(recordValue(plan, "message"));
    const int emptyMs = planMs(plan, "emptyFirst");
    const int heldMs = planMs(plan, "heldFirst");
    if (emptyMs > 0 || heldMs > 0)
        return writeMessageLate(log, message, emptyMs, heldMs);
    return writeFileWhole(log, message);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string self = ownExePath();
    if (!writeRecord(self))
        return 2;
    const std::string plan = readBytes(self + ".plan.txt");
    Sleep(static_cast<DWORD>(planMs(plan, "delay")));
    const std::string log = self.substr(0, self.find_last_of('\\') + 1) + "Qev_InstallLog.txt";
    const int code = answer(log, plan) ? 0 : 3;
    writeFileWhole(self + ".done.txt", std::to_string(code));
    return code;
}
