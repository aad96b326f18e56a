// The plug-in loaded by the Photoshop host, in a fresh default project
// folder, with the files a 3D layer's export gives.
#pragma once

#include "PhotoshopHost.h"
#include "PluginLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern const std::string kProjectFolder; // with a trailing backslash
extern const std::string kLogFile;
extern const std::string kCaller;
extern const std::string kDoIt;

// A textured quad as Photoshop exports it.
ExportFiles quadExport(const std::string& name);

class PluginTest : public ::testing::Test {
  protected:
    // The host outlives the module, which gives its suites back at unload.
    PhotoshopHost host;
    PluginLibrary plugin{QEV_PLUGIN_FILE};
    std::string startFolder;

    void SetUp() override;
    void TearDown() override;

    // Runs an entry as Photoshop does; "Do It" from "PS Photoshop" by default.
    PsError run(const char* entry = "QevPluginMain", const char* caller = kCaller.c_str(),
                const char* selector = kDoIt.c_str());
};

// The log's messages, without their time prefix; a line without the prefix
// is returned whole with "!" in front.
std::vector<std::string> logMessages();
