// The commands that the side script inside 3ds Max reads from "comA2M.dat".
// OS-free.
#pragma once

#include <string>
#include <vector>

// "[importobj][<entry>][<obj path>]", whole: never cut at a fixed length, so
// a long path reaches 3ds Max as it is.
std::string importCommand(const std::string& entry, const std::string& objPath);

// The command file's bytes: the commands back to back, each ended by one NUL;
// no header, count or line end.
std::string commandFileBytes(const std::vector<std::string>& commands);
