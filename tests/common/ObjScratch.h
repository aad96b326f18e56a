// A scratch folder of its own for each OBJ test, removed when the test
// ends: other checkouts may run these tests on the same machine at the same
// time, and some of the files are large.
#pragma once

#include "TestFiles.h"

#include <filesystem>
#include <random>
#include <string>

class ObjScratch {
  public:
    explicit ObjScratch(const std::string& name)
        : path_(makeScratchFolder(name + "-" + std::to_string(std::random_device()()))) {}
    ~ObjScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ObjScratch(const ObjScratch&) = delete;
    ObjScratch& operator=(const ObjScratch&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
