// The search for Ardune's main window over real windows: only a top-level
// window whose class is exactly "Ardune" is taken.
#include "ProcessServer.h"
#include "WindowOwner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string className(void* window) {
    char name[256] = "";
    GetClassNameA(static_cast<HWND>(window), name, sizeof name);
    return name;
}

// Offers one window to the callback the way the enumeration does.
bool offered(void* window, HWND& result) {
    return hubWindowEnumProc(static_cast<HWND>(window), reinterpret_cast<LPARAM>(&result)) != FALSE;
}

TEST(HubWindowSearch, ClassInAnotherCaseIsNotTaken) {
    // Alone: a class name differs from "Ardune" only in case while no
    // "Ardune" class exists.
    WindowOwner decoy;
    ASSERT_TRUE(decoy.start({{"ardune", WindowSpec::TopLevel}}));
    ASSERT_EQ(className(decoy.window(0)), "ardune");
    EXPECT_EQ(findHubWindow(), nullptr);
    HWND result = nullptr;
    EXPECT_TRUE(offered(decoy.window(0), result));
    EXPECT_EQ(result, nullptr);
}

TEST(HubWindowSearch, OnlyATopLevelWindowWithoutParentIsTaken) {
    WindowOwner decoys;
    ASSERT_TRUE(decoys.start({{"ArduneX", WindowSpec::TopLevel},
                              {"Ardune", WindowSpec::Child},
                              {"Ardune", WindowSpec::Owned},
                              {"Ardun", WindowSpec::TopLevel}}));
    EXPECT_EQ(findHubWindow(), nullptr);
    for (size_t i = 0; i < 4; ++i) {
        HWND result = nullptr;
        EXPECT_TRUE(offered(decoys.window(i), result)) << i;
        EXPECT_EQ(result, nullptr) << i;
    }

    WindowOwner hub;
    ASSERT_TRUE(hub.start({{"Ardune", WindowSpec::TopLevel}}));
    EXPECT_EQ(findHubWindow(), hub.window(0));
    HWND result = nullptr;
    EXPECT_FALSE(offered(hub.window(0), result));
    EXPECT_EQ(result, hub.window(0));
    hub.stop();
    EXPECT_EQ(findHubWindow(), nullptr);
}

} // namespace
