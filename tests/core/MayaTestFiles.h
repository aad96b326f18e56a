// Running a Maya ASCII rewrite on a scene given as text, in a scratch file.
#pragma once

#include <string>

struct MayaRewritten {
    bool result;
    std::string bytes; // the file afterwards
};

MayaRewritten importRewrite(const std::string& scene, bool mirrored = true);
MayaRewritten exportRewrite(const std::string& scene, bool mirrored = false, float angle = 30.0f);

// The path of a scratch copy of the scene, for tests that need the file.
std::string mayaScratchFile(const std::string& scene, const std::string& name = "scene.ma");
