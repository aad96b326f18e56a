// Ardune's main window as the hub stand-in owns it: a top-level window of
// class "Ardune" on a thread of its own. A second Ardune started with a
// script hands its launch over to this window (WM_COPYDATA), as a running
// Ardune takes the scripts given to a new instance; every activation of the
// window is counted.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The dwData of a handed-over launch.
constexpr ULONG_PTR kArduneLaunchData = 0x41445331; // "ADS1"

class ArduneWindow {
  public:
    ArduneWindow() = default;
    ~ArduneWindow() { stop(); }
    ArduneWindow(const ArduneWindow&) = delete;
    ArduneWindow& operator=(const ArduneWindow&) = delete;

    // False when the window could not be made within a few seconds.
    bool start();
    void stop();

    // The launch records handed over so far, in arrival order.
    std::vector<std::string> launches() const;
    int activations() const;

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::thread thread_;
    DWORD threadId_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> launches_;
    int activations_ = 0;
};

// Run in a second Ardune: hands this process's launch record to the running
// Ardune's window. False when no such window answers.
bool handLaunchToRunningArdune();
