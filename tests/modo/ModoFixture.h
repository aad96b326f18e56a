// The plug-in as Modo meets it, through the Modo test host: in the Windows
// build the real qevio.lx loaded from the build folder, natively the same
// code linked in. Each test gets a fresh host and scratch folder.
#pragma once

#include "ModoHost.h"
#include "QevFileBuilder.h"

#include <gtest/gtest.h>

#include <string>

// The module entry of the plug-in under test.
LxModuleEntry qevioEntry();

class ModoTest : public ::testing::Test {
  protected:
    ModoHost host{qevioEntry()};
    ModoScene scene;
    std::string folder;

    void SetUp() override;
    // Writes bytes as a file of the scratch folder; its path.
    std::string file(const std::string& name, const std::string& bytes);
    // Loads bytes through the host into scene.
    LxResult load(const std::string& bytes);
    // Adds a mesh of one triangle to scene and selects it.
    void selectTriangle();
};

// A block with its size field as written and the given extra value.
std::string qevBlock(int32_t tag, int32_t count, const std::string& payload, float extra = 0.0f);
// A block whose size field says size, whatever the payload holds.
std::string qevRawBlock(int32_t tag, int32_t size, int32_t count, const std::string& payload,
                        float extra = 0.0f);
std::string qevHeader(const char* magic = "Qevb");
std::string qevEnd();
// A text and its NUL.
std::string qevText(const std::string& text);
