/*
 * Formats the 3ds Max import commands and joins them into the command file's bytes.
 */
#include "MaxCommands.h"

std::string importCommand(const std::string& entry, const std::string& objPath) {
    return "[importobj][" + entry + "][" + objPath + "]";
}

// {"ab", "c"} gives "ab\0c\0"; an empty list gives an empty string.
std::string commandFileBytes(const std::vector<std::string>& commands) {
    std::string bytes;
    for (const std::string& command : commands) {
        bytes += command;
        bytes += '\0';
    }
    return bytes;
}
