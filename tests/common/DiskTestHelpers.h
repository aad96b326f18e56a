// Small helpers of the disk utility tests.
#pragma once

#include "DiskServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string testName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// A list of texts as comparable strings; a null text reads as "".
inline std::vector<std::string> strings(const TextList& list) {
    std::vector<std::string> out;
    for (const TextString& s : list)
        out.emplace_back(s.text() ? s.text() : "");
    return out;
}
