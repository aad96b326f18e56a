// Windows owned on a thread of their own, as Ardune owns its main window:
// the hub stand-in's top-level "Ardune" window, the decoys that the search
// for it must pass over, and the windows of stand-in applications. Every
// message posted to them is recorded, and, apart, every message sent to them
// from another thread or process.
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
    std::string title;   // the class name when empty
    int parent = -1;     // child or owned: index of an earlier spec; -1: the owner window
    bool iconic = false; // made minimised
    bool hung = false;   // its thread stops taking messages once every window exists
};

// "KIND:CLASS[;OPTION]..." with KIND "top", "child" (a child window) or
// "owned" (a top-level window with an owner), and the options "parent=N"
// (below spec N instead of the owner window), "iconic", "hung" and
// "title=TEXT" (last: the title runs to the end, blanks and all). False for
// anything else, or a parent that is not an earlier spec.
bool parseWindowSpec(const std::string& text, WindowSpec& spec);
bool parseWindowSpecs(const std::vector<std::string>& texts, std::vector<WindowSpec>& specs);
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

    // Creates the windows on a new thread (hung ones on a thread of their
    // own); false when a thread did not report within the time-out or a
    // window could not be made. Child and owned windows without a parent
    // spec hang below one owner window of class "QevStandInOwner".
    bool start(const std::vector<WindowSpec>& specs, int timeoutMs = 5000);
    // Ends the threads after they have taken every message already posted or
    // sent (a hung thread takes its backlog then), destroys the windows and
    // unregisters their classes.
    void stop();

    void* window(size_t index) const;
    // Posted messages, in the order they were taken.
    std::vector<PostedMessage> messages() const;
    // Messages sent from other threads or processes, in order.
    std::vector<PostedMessage> sentMessages() const;
    // Waits until at least count messages were posted; false on time-out.
    bool waitForMessages(size_t count, int timeoutMs) const;

  private:
    friend struct WindowOwnerAccess;
    void run();
    bool createWindows(const std::vector<WindowSpec>& specs);
    void* createWindow(const WindowSpec& spec);
    void destroyWindows();
    void record(const void* window, unsigned message, uint64_t wParam, int64_t lParam, bool sent);

    std::thread thread_;
    unsigned long threadId_ = 0;
    std::thread hungThread_;
    unsigned long hungThreadId_ = 0;
    void* resumeHung_ = nullptr; // event: the hung thread may take messages again
    mutable std::mutex mutex_;
    std::vector<void*> windows_;
    std::vector<void*> hungWindows_;
    void* owner_ = nullptr;
    std::vector<std::string> classes_;
    std::vector<PostedMessage> messages_;
    std::vector<PostedMessage> sent_;
};

// Keys of one recorded message in a stand-in's record file.
std::string postedMessageLine(const PostedMessage& message);
