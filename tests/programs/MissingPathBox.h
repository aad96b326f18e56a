// What every launcher does when its application's path is missing: for each
// settings file (null: none at all) it shows exactly this box, with no
// owner, ends with exit code 1 and starts nothing.
#pragma once

#include "LaunchFixture.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void expectMissingPathBox(const std::string& program, const std::string& folder,
                                 const std::string& configFile,
                                 const std::vector<const char*>& configs,
                                 const std::string& caption, const std::string& text,
                                 const std::string& application) {
    for (const char* config : configs) {
        removeTree(configFile);
        if (config)
            writeBytes(configFile, config);
        int exitCode = -1;
        const SeenDialog box = runExpectingDialog(program, folder, exitCode);
        const char* name = config ? config : "no settings file";
        EXPECT_TRUE(box.found) << name;
        EXPECT_EQ(box.title, caption) << name;
        EXPECT_EQ(box.text, text) << name;
        EXPECT_EQ(exitCode, 1) << name;
    }
    EXPECT_TRUE(noLaunchRecord(application));
}
