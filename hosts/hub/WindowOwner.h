// Windows owned on a thread of their own, as Ardune owns its main window:
// the hub stand-in's top-level "Ardune" window, and the decoys that the
// search for it must pass over. Every message posted to them is recorded.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct WindowSpec {
    enum Kind { TopLevel, Child, Owned };
    std::string className;
    Kind kind = TopLevel;
};

// "top:Ardune", "child:Ardune" (a child window) or "owned:Ardune" (a
// top-level window with an owner); false for anything else.
bool parseWindowSpec(const std::string& text, WindowSpec& spec);
std::string windowSpecText(const WindowSpec& spec);

struct PostedMessage {
    size_t window; // index into the specs
    unsigned message;
    uint64_t wParam;
    int64_t lParam;
};

class WindowOwner {
  public:
    WindowOwner() = default;
    ~WindowOwner() { stop(); }
    WindowOwner(const WindowOwner&) = delete;
    WindowOwner& operator=(const WindowOwner&) = delete;

    // Creates the windows on a new thread; false when the thread did not
    // report within the time-out or a window could not be made. Child and
    // owned windows hang below one owner window of class "QevStandInOwner".
    bool start(const std::vector<WindowSpec>& specs, int timeoutMs = 5000);
    // Ends the thread after it has taken every message already posted,
    // destroys the windows and unregisters their classes.
    void stop();

    void* window(size_t index) const;
    std::vector<PostedMessage> messages() const;
    // Waits until at least count messages were recorded; false on time-out.
    bool waitForMessages(size_t count, int timeoutMs) const;

  private:
    void run();
    bool createWindows(const std::vector<WindowSpec>& specs);
    void destroyWindows();
    void record(const void* window, unsigned message, uint64_t wParam, int64_t lParam);

    std::thread thread_;
    unsigned long threadId_ = 0;
    mutable std::mutex mutex_;
    std::vector<void*> windows_;
    void* owner_ = nullptr;
    std::vector<std::string> classes_;
    std::vector<PostedMessage> messages_;
};

// Keys of one recorded message in a stand-in's record file.
std::string postedMessageLine(const PostedMessage& message);
