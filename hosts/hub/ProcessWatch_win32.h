// Watches the programs of the round trip from outside, as a task manager
// does: when each one ran, how long, and the most memory it held.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct WatchedRun {
    std::string name; // the executable's file name
    DWORD processId = 0;
    // On the watch's clock (since the watch started), as first and last seen
    // by its polls a few milliseconds apart; endMs is -1 while it runs.
    double startMs = -1;
    double endMs = -1;
    uint64_t peakWorkingSet = 0; // 0 when never measured
};

class ProcessWatch {
  public:
    // Watches every process whose file name is one of names (ASCII case
    // ignored), except this one.
    explicit ProcessWatch(std::vector<std::string> names);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    double nowMs() const;
    std::vector<WatchedRun> runs() const;
    // The runs of one program, in the order they were seen.
    std::vector<WatchedRun> runsOf(const std::string& name) const;
    // Waits until a run of name has been seen to end; false on time-out.
    bool waitForEnd(const std::string& name, int timeoutMs) const;

  private:
    struct Tracked {
        WatchedRun run;
        HANDLE process = nullptr;
    };
    void poll();
    void sample(Tracked& tracked);

    std::vector<std::string> names_;
    LARGE_INTEGER frequency_{}, origin_{};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Tracked> tracked_;
    std::vector<DWORD> ignored_;
    std::thread thread_;
};
