// Which of a running Maya's windows the sender takes: the receiver by its
// title, the main window by its class and the title rules, on texts alone.
#include "MayaWindowRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MayaWindowRules, TitleRules) {
    struct Case {
        const char* title;
        MayaTitleRule rule;
    } cases[] = {
        {"Autodesk Maya 2011: untitled", MayaTitleRule::TakeAndStop},
        {"autodesk MAYA 2011x64: C:/scenes/a.mb", MayaTitleRule::TakeAndStop},
        {"Autodesk Maya 20110 - scene:", MayaTitleRule::TakeAndStop},
        // Two digits, no ':' after the digits, no digits: passed over, and
        // the later rules are not tried although "maya" is in the title.
        {"Autodesk Maya 85: scene", MayaTitleRule::Pass},
        {"Autodesk Maya 2011", MayaTitleRule::Pass},
        {"Autodesk Maya : 2011", MayaTitleRule::Pass},
        {"Autodesk Maya", MayaTitleRule::TakeIfNone}, // no blank: not rule a
        {"Maya", MayaTitleRule::TakeAndStop},
        {"MAYA", MayaTitleRule::TakeLatest},
        {"maya", MayaTitleRule::TakeLatest},
        {"My maya scene", MayaTitleRule::TakeIfNone},
        {" Maya", MayaTitleRule::TakeIfNone},
        {"Mya", MayaTitleRule::Pass},
        {"", MayaTitleRule::Pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyMayaTitle(c.title), c.rule) << '"' << c.title << '"';
}

// The titles offered in enumeration order; the index taken (-1: none) and
// how many were looked at before the enumeration stopped.
struct Choice {
    int chosen;
    size_t offered;
};
Choice choose(const std::vector<const char*>& titles) {
    MayaMainWindowChoice<int> choice;
    size_t offered = 0;
    for (size_t i = 0; i < titles.size(); ++i) {
        ++offered;
        if (!choice.offer(static_cast<int>(i), titles[i]))
            break;
    }
    return {choice.any ? choice.chosen : -1, offered};
}

TEST(MayaWindowRules, ChoiceOverTheEnumeration) {
    struct Case {
        std::vector<const char*> titles;
        int chosen;
        size_t offered;
    } cases[] = {
        {{"Script Editor maya", "Autodesk Maya 2011: untitled", "Maya"}, 1, 2},
        {{"maya", "Maya", "MAYA"}, 1, 2},
        {{"MAYA", "Outliner", "maya"}, 2, 3},
        // Rule c replaces a window of rule d; rule d never replaces.
        {{"my maya scene", "MAYA", "other maya view"}, 1, 3},
        {{"my maya scene", "other maya view"}, 0, 2},
        {{"Autodesk Maya 85: scene", "Autodesk Maya 2011"}, -1, 2},
        {{"Outliner", "Graph Editor"}, -1, 2},
        {{}, -1, 0},
    };
    for (const Case& c : cases) {
        const Choice got = choose(c.titles);
        EXPECT_EQ(got.chosen, c.chosen) << c.titles.size() << " titles";
        EXPECT_EQ(got.offered, c.offered) << c.titles.size() << " titles";
    }
}

TEST(MayaWindowRules, MainWindowClasses) {
    for (const char* yes : {"QWidget", "qwidget", "QWIDGET", "AfxFrameOrView90", "afxframeorview",
                            "AfxFrameOrView80u"})
        EXPECT_TRUE(isMayaMainWindowClass(yes)) << yes;
    for (const char* no : {"QWidgetX", "QWidge", "", "AfxFrameOrVie", "XAfxFrameOrView90",
                           "QWidgetWindow", "Qt5QWindowIcon"})
        EXPECT_FALSE(isMayaMainWindowClass(no)) << no;
}

TEST(MayaWindowRules, ReceiverTitleWholeIgnoringCase) {
    for (const char* yes : {"Qev Maya Event Receiver Window", "QEV MAYA EVENT RECEIVER WINDOW",
                            "qev maya event receiver window"})
        EXPECT_TRUE(isReceiverTitle(yes)) << yes;
    for (const char* no : {"Qev Maya Event Receiver Window ", "Qev Maya Event Receiver",
                           " Qev Maya Event Receiver Window", "", "Maya"})
        EXPECT_FALSE(isReceiverTitle(no)) << no;
}

} // namespace
