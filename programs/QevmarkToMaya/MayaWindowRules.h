// Which windows of a running Maya the sender talks to, decided on texts
// alone: the receiver window that Maya's start-up script creates, and Maya's
// main window among the top-level windows of Maya's process.
#pragma once

// The receiver's title, whole, ASCII case ignored.
bool isReceiverTitle(const char* title);

// A main-window candidate's class: "QWidget" (whole) or anything starting
// with "AfxFrameOrView", ASCII case ignored.
bool isMayaMainWindowClass(const char* className);

// What a candidate's title makes of it, first fitting rule first.
enum class MayaTitleRule {
    Pass,        // "Autodesk Maya " without a version of 4+ digits and a ':'
                 // after it, or no "maya" at all
    TakeAndStop, // "Autodesk Maya 2011: scene", or exactly "Maya"
    TakeLatest,  // "maya" in any other case: a later one replaces it
    TakeIfNone,  // "maya" somewhere inside: only when nothing was taken
};
MayaTitleRule classifyMayaTitle(const char* title);

// The choice over the candidates in enumeration order. Window is whatever
// handle the caller enumerates.
template <typename Window> struct MayaMainWindowChoice {
    Window chosen{};
    bool any = false;

    // Returns false when the enumeration must stop.
    bool offer(Window window, const char* title) {
        switch (classifyMayaTitle(title)) {
        case MayaTitleRule::TakeAndStop:
            take(window);
            return false;
        case MayaTitleRule::TakeLatest:
            take(window);
            break;
        case MayaTitleRule::TakeIfNone:
            if (!any)
                take(window);
            break;
        case MayaTitleRule::Pass:
            break;
        }
        return true;
    }

  private:
    void take(Window window) {
        chosen = window;
        any = true;
    }
};
