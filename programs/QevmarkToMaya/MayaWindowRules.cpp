/*
 * Holds the text tests behind the Maya sender's window choice. classifyMayaTitle tries its rules
 * in a fixed order, and the first one that fits decides.
 */
#include "MayaWindowRules.h"

#include "TextString.h"

#include <cstring>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "Autodesk Maya " then at least four digits, with a ':' somewhere after them.
bool hasVersionAndScene(const char* afterPrefix) {
    // Counts the digits right after the prefix. "2011: scene" has four digits and a later ':', so
    // it passes. "11: x" and "2011 scene" fail.
    const char* p = afterPrefix;
    while (isDigit(*p))
        ++p;
    return p - afterPrefix >= 4 && strchr(p, ':') != nullptr;
}

} // namespace

bool isReceiverTitle(const char* title) {
    return compareNoCaseN(title, "Qev Maya Event Receiver Window", 0) == 0;
}

bool isMayaMainWindowClass(const char* className) {
    return compareNoCaseN(className, "QWidget", 0) == 0 ||
           TextString(className).startsWith("AfxFrameOrView", true);
}

MayaTitleRule classifyMayaTitle(const char* title) {
    const TextString text(title);
    const TextString autodesk("Autodesk Maya ");
    if (text.startsWith(autodesk, true))
        return hasVersionAndScene(title + autodesk.length()) ? MayaTitleRule::TakeAndStop
                                                             : MayaTitleRule::Pass;
    // Exact "Maya" is tested before the case-ignoring test, so it stops the search instead of
    // being open to replacement by a later window.
    if (text == "Maya")
        return MayaTitleRule::TakeAndStop;
    if (compareNoCaseN(title, "maya", 0) == 0)
        return MayaTitleRule::TakeLatest;
    // find gives a negative position when "maya" is absent.
    if (text.find("maya", true) >= 0)
        return MayaTitleRule::TakeIfNone;
    return MayaTitleRule::Pass;
}
