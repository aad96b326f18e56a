/*
 * Samples the system's process list on a background thread every few milliseconds and keeps one
 * record per run of a watched executable. The constructor fixes the clock origin and starts the
 * thread. Under the mutex, poll adds newly seen matches with an open handle and a start time, and
 * sample raises peak memory and marks the end once the handle is signalled. runs, runsOf and
 * waitForEnd copy the records under the same mutex from other threads. The destructor joins the
 * thread before closing the handles, so no poll can use a closed handle.
 */
#include "ProcessWatch_win32.h"

#include <psapi.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPollMs = 5;

std::string fileNameOf(const char* path) {
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

ProcessWatch::ProcessWatch(std::vector<std::string> names) : names_(std::move(names)) {
    // These are set before the thread starts, because poll calls nowMs for start times.
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&origin_);
    thread_ = std::thread([this] {
        while (!stopping_) {
            poll();
            Sleep(kPollMs);
        }
    });
}

ProcessWatch::~ProcessWatch() {
    stopping_ = true;
    thread_.join();
    for (Tracked& tracked : tracked_)
        CloseHandle(tracked.process);
}

double ProcessWatch::nowMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Counter ticks since construction are scaled to milliseconds: 30000 ticks at a frequency of
    // 10000000 give 3 ms.
    return double(now.QuadPart - origin_.QuadPart) * 1000.0 / double(frequency_.QuadPart);
}

void ProcessWatch::poll() {
    // There is room for 1024 ids, and the returned byte count trims the vector. Processes beyond
    // that room are not seen in this poll.
    std::vector<DWORD> ids(1024);
    DWORD bytes = 0;
    if (!EnumProcesses(ids.data(), DWORD(ids.size() * sizeof(DWORD)), &bytes))
        return;
    ids.resize(bytes / sizeof(DWORD));
    std::lock_guard<std::mutex> lock(mutex_);
    for (DWORD id : ids) {
        // An id whose earlier record has ended is not skipped here, so it can be tracked again as
        // a new run.
        if (id == GetCurrentProcessId() ||
            std::find(ignored_.begin(), ignored_.end(), id) != ignored_.end() ||
            std::any_of(tracked_.begin(), tracked_.end(),
                        [&](const Tracked& t) { return t.run.processId == id && t.run.endMs < 0; }))
            continue;
        HANDLE process = OpenProcess(
            PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, id);
        // The fallback lacks memory-reading rights: sample then cannot raise peakWorkingSet, but
        // it can still see the end.
        if (!process)
            process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
        char image[MAX_PATH] = "";
        DWORD size = MAX_PATH;
        const bool named = process && QueryFullProcessImageNameA(process, 0, image, &size);
        const std::string name = named ? fileNameOf(image) : "";
        const bool watched = std::any_of(names_.begin(), names_.end(),
                                         [&](const std::string& n) { return sameName(n, name); });
        if (!watched) {
            if (process)
                CloseHandle(process);
            // Only ids whose name was read are remembered, so an unreadable id is tried again on
            // the next poll.
            if (named)
                ignored_.push_back(id);
            continue;
        }
        Tracked tracked;
        tracked.run.name = name;
        tracked.run.processId = id;
        tracked.run.startMs = nowMs();
        tracked.process = process;
        tracked_.push_back(tracked);
    }
    for (Tracked& tracked : tracked_)
        if (tracked.run.endMs < 0)
            sample(tracked);
}

void ProcessWatch::sample(Tracked& tracked) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(tracked.process, &counters, sizeof counters))
        tracked.run.peakWorkingSet =
            std::max<uint64_t>(tracked.run.peakWorkingSet, counters.PeakWorkingSetSize);
    // A zero timeout only tests for the end. endMs is set once, and poll then stops sampling the
    // record.
    if (WaitForSingleObject(tracked.process, 0) != WAIT_OBJECT_0)
        return;
    tracked.run.endMs = nowMs();
}

std::vector<WatchedRun> ProcessWatch::runs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WatchedRun> all;
    for (const Tracked& tracked : tracked_)
        all.push_back(tracked.run);
    return all;
}

std::vector<WatchedRun> ProcessWatch::runsOf(const std::string& name) const {
    std::vector<WatchedRun> of;
    // runs copies under the lock, so this filtering holds none.
    for (const WatchedRun& run : runs())
        if (sameName(run.name, name))
            of.push_back(run);
    return of;
}

bool ProcessWatch::waitForEnd(const std::string& name, int timeoutMs) const {
    // Any ended run counts, including one that ended before the wait began.
    for (int waited = 0;; waited += 20) {
        for (const WatchedRun& run : runsOf(name))
            if (run.endMs >= 0)
                return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(20);
    }
}
