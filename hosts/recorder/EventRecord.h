// The event record of a stand-in that plays an application: one line per
// event, the whole file rewritten on every event so that a driver polling
// it never reads half a line; with the measures those lines carry.
#pragma once

#include "AtomicFile.h"
#include "Clock.h"

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <mutex>
#include <string>

class EventRecord {
  public:
    void open(const std::string& path) { path_ = path; }

    // One event, one line: a line end inside a value would split it. Safe
    // from any thread.
    void add(std::string line) {
        for (char& c : line)
            if (c == '\r' || c == '\n' || c == '\0')
                c = ' ';
        std::lock_guard<std::mutex> lock(mutex_);
        text_ += line + "\n";
        // A reader that holds the record open makes the replace fail: try
        // again for a while, or the waiting driver would never see this line.
        for (int attempt = 0; attempt < 100; ++attempt) {
            AtomicFileWriter file(TextString(path_.c_str()));
            if (file.write(text_.data(), text_.size()) && file.commit())
                return;
            Sleep(20);
        }
    }

  private:
    std::mutex mutex_;
    std::string path_;
    std::string text_;
};

// Milliseconds since start on the monotonic clock, as text.
inline std::string msSince(int64_t start) {
    return std::to_string(clockMs() - start);
}

inline uint64_t peakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
               ? counters.PeakWorkingSetSize
               : 0;
}
