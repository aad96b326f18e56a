/*
 * Turns Ardune's raw buffers into settings keys and values and back. prefKey trims the key,
 * prefValueText turns typed buffer bytes into value text for a write, and storePrefValue turns
 * read text back into typed bytes. readPref and writePref join these to readConfigValue and
 * writeConfigValue.
 */
#include "SettingsPrefs.h"

#include "ConfigFile.h"
#include "HubBuffers.h"

#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

TextString prefKey(const char* buffer, int size) {
    const TextString raw = bufferText(buffer, size);
    const char* begin = raw.text();
    // A buffer with no text is returned unchanged.
    if (!begin)
        return raw;
    const char* end = begin + raw.length();
    // Trims from both ends, so " K\t" becomes "K".
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    TextString key;
    key.assignRange(begin, end);
    return key;
}

bool isWritableKey(const TextString& key) {
    return !key.isEmpty() && strchr(key.text(), '=') == nullptr;
}

bool readInt32From(const char* buffer, int size, int32_t& value) {
    if (!buffer || size < 4)
        return false;
    uint32_t bits = 0;
    // Builds the value from byte 3 down to byte 0, so bytes 01 00 00 00 give 1 on any host byte
    // order.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(buffer[i]);
    value = static_cast<int32_t>(bits);
    return true;
}

bool readFloatFrom(const char* buffer, int size, float& value) {
    int32_t bits;
    if (!readInt32From(buffer, size, bits))
        return false;
    // Copies the bits rather than converting the number, so bytes 00 00 80 3F give 1.0f.
    memcpy(&value, &bits, sizeof value);
    return true;
}

bool prefValueText(PrefType type, const char* buffer, int size, TextString& value) {
    int32_t number = 0;
    float real = 0.0f;
    switch (type) {
    case PrefType::String:
        value = bufferText(buffer, size);
        return true;
    case PrefType::Bool:
        if (!readInt32From(buffer, size, number))
            return false;
        // Any nonzero int counts as true, so 2 is stored as "TRUE".
        value = number != 0 ? "TRUE" : "FALSE";
        return true;
    case PrefType::Int:
        if (!readInt32From(buffer, size, number))
            return false;
        value = TextString::fromInt(number);
        return true;
    case PrefType::Float:
        if (!readFloatFrom(buffer, size, real))
            return false;
        // "%f" writes six decimals, so 1.5f becomes "1.500000".
        value = TextString::format("%f", static_cast<double>(real));
        return true;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

void storePrefValue(PrefType type, const TextString& value, char* buffer, int size) {
    // This early return covers the String case too, so an empty value never overwrites buffer2.
    if (value.isEmpty())
        return;
    float number = 0.0f;
    switch (type) {
    case PrefType::String:
        returnText(value, buffer, size);
        break;
    case PrefType::Bool:
        // Only what isTrueWord accepts stores 1; any other non-empty text stores 0.
        writeInt32At(buffer, size, 0, isTrueWord(value) ? 1 : 0);
        break;
    case PrefType::Int:
        // A value that holds no number is not stored as some made-up 0.
        if (scanNumber(value, number))
            writeInt32At(buffer, size, 0, truncateToInt(number));
        break;
    case PrefType::Float:
        if (scanNumber(value, number))
            writeFloatAt(buffer, size, 0, number);
        break;
    }
}

float readPref(PrefType type, const char* file, const char* buffer1, int size1, char* buffer2,
               int size2) {
    // Both inputs are copied before buffer2 is written: Ardune may pass one
    // buffer as both.
    const TextString path = argumentText(file);
    const TextString key = prefKey(buffer1, size1);
    bool found = false;
    const TextString value = readConfigValue(path, key, &found);
    // A missing key returns 0.0 and leaves buffer2 as it was.
    if (!found)
        return 0.0f;
    storePrefValue(type, value, buffer2, size2);
    return 1.0f;
}

float writePref(PrefType type, const char* file, const char* buffer1, int size1,
                const char* buffer2, int size2) {
    const TextString path = argumentText(file);
    const TextString key = prefKey(buffer1, size1);
    TextString value;
    // A refused key or a buffer2 without a readable number returns before the file is touched.
    if (!isWritableKey(key) || !prefValueText(type, buffer2, size2, value))
        return 0.0f;
    bool found = false;
    if (!writeConfigValue(path, key, value, &found))
        return 0.0f;
    // found reports whether the key was already present, not whether the write happened.
    return found ? 1.0f : 0.0f;
}
