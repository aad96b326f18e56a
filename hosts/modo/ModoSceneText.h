// A scene as text, one line per item, mesh, polygon and map, for the host
// program's output and for reading a failed test.
#pragma once

#include "ModoScene.h"

#include <string>

std::string describeScene(const ModoScene& scene);
