/*
 * Pulls layer names and OBJ paths out of a Load3DMesh script line by line, and reads such a script
 * into memory within a size limit. A name line is kept until the next path line, which turns the
 * pair into a layer. CR LF yields an empty line between the two ends, which matches neither
 * prefix. readScriptFile returns false with an empty script on a read error or when the file
 * passes maxBytes.
 */
#include "StandInScript.h"

#include "FileOpen.h"

#include <cstdio>

namespace {

// Whether the line, after its leading blanks, starts with prefix.
bool startsWith(const std::string& line, const std::string& prefix) {
    const size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.compare(start, prefix.size(), prefix) == 0;
}

// The string literal that opens with the prefix's last character, escapes
// undone; false when it does not close.
bool literalAfter(const std::string& line, const std::string& prefix, std::string& value) {
    value.clear();
    // Callers reach this only after startsWith found the prefix after leading blanks, so find does
    // not return npos here.
    for (size_t i = line.find(prefix) + prefix.size(); i < line.size(); ++i) {
        char c = line[i];
        if (c == '"')
            return true;
        if (c == '\\') {
            if (++i == line.size())
                return false;
            // A backslash keeps the next character as it is: a\"b gives a"b.
            c = line[i];
        }
        value += c;
    }
    return false;
}

} // namespace

std::vector<ScriptLayer> parseLoad3DMeshScript(const std::string& script) {
    static const std::string kName = "var layerName = \"";
    static const std::string kPath = "actionlist.putPath( new File( \"";
    std::vector<ScriptLayer> layers;
    std::string name, value;
    bool haveName = false;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = script.size();
        const std::string line = script.substr(start, end - start);
        start = end + 1;
        if (startsWith(line, kName)) {
            // A second name line before any path replaces the first; an unclosed one clears
            // haveName.
            haveName = literalAfter(line, kName, name);
        } else if (startsWith(line, kPath)) {
            if (haveName && literalAfter(line, kPath, value))
                layers.push_back({name, value});
            haveName = false;
        }
    }
    return layers;
}

bool readScriptFile(const std::string& path, std::string& script, size_t maxBytes) {
    script.clear();
    FILE* file = openShared(path.c_str(), "rb");
    if (!file)
        return false;
    char block[65536];
    bool ok = true;
    for (;;) {
        const size_t got = fread(block, 1, sizeof block, file);
        if (got == 0) {
            ok = !ferror(file);
            break;
        }
        // The check comes before the append, so script never grows past maxBytes.
        if (script.size() + got > maxBytes) {
            ok = false;
            break;
        }
        script.append(block, got);
    }
    fclose(file);
    if (!ok)
        script.clear();
    return ok;
}
