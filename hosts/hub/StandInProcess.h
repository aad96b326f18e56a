// A stand-in program run by a test: started at a path of the test's
// choosing, it stays running, owning the windows it was asked for, until the
// test stops it; it then hands back the messages posted to those windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The first argument of a stand-in started by StandInProcess: it says
// "serve windows" explicitly, whatever else the command line holds.
constexpr const char* kStandInServeMarker = "--qev-serve";

class StandInProcess {
  public:
    StandInProcess() = default;
    ~StandInProcess() { stop(); }
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    // Runs program (a copy of StandInApp.exe or FrontStandIn.exe) as
    //   program --qev-serve NAME RECORD "SPEC"...
    // with window specs such as "top:ardune" or
    // "top:QWidget;iconic;title=Autodesk Maya 2011: untitled" (WindowOwner.h),
    // each quoted; true once its windows exist.
    bool start(const std::string& program, const std::vector<std::string>& specs = {},
               int timeoutMs = 10000);
    uint32_t processId() const { return processId_; }
    bool running() const;

    // Tells it to stop and waits for it (terminating it when late); returns
    // its record: "stopped" and one postedMessageLine per message, or ""
    // when it did not stop by itself.
    std::string stop(int timeoutMs = 10000);

  private:
    void* process_ = nullptr;
    void* stopEvent_ = nullptr;
    uint32_t processId_ = 0;
    std::string recordPath_;
};
