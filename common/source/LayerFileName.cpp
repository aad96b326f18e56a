#include "LayerFileName.h"

#include <cstring>
#include <string>

namespace {

bool isForbidden(unsigned char c) {
    return c < 0x20 || strchr("<>:\"/\\|?*", c) != nullptr;
}

// The name's part before its first '.', without trailing blanks, is what
// Windows compares with its device names.
bool isDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(caseTable[static_cast<unsigned char>(c)]);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (base == device)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

TextString layerFileName(const TextString& layerName) {
    std::string name = layerName.text() ? layerName.text() : "";
    for (char& c : name)
        if (isForbidden(static_cast<unsigned char>(c)))
            c = '_';
    if (name == "." || name == "..")
        return TextString("");
    // Windows drops trailing dots and blanks from a file name, and the
    // object list's readers trim blanks from an entry: either way "Head "
    // would not come back as the name that was written.
    for (auto c = name.rbegin(); c != name.rend() && (*c == ' ' || *c == '.'); ++c)
        *c = '_';
    if (isDeviceName(name))
        name.insert(0, 1, '_');
    return TextString(name.c_str());
}
