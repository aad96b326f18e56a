// What the stand-in Photoshop takes from "Load3DMesh.jsx": the 3D layers it
// makes, each a layer name and the OBJ file it loads, in script order.
// OS-free.
#pragma once

#include <string>
#include <vector>

struct ScriptLayer {
    std::string name;
    std::string objPath;
};

// Every `var layerName = "..."` line followed by its
// `actionlist.putPath( new File( "..." ) )` line gives one layer, the
// backslash escapes undone. A name without a path makes no layer (Photoshop
// would add none), nor does a string literal that never closes.
std::vector<ScriptLayer> parseLoad3DMeshScript(const std::string& script);

// The whole script file (at most maxBytes); false when it is missing,
// unreadable or larger.
bool readScriptFile(const std::string& path, std::string& script,
                    size_t maxBytes = size_t(16) << 20);
