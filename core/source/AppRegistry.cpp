/*
 * Fills application records from description files through a keyword table. The constructor
 * registers one setter per keyword with InfoFileParser, and each setter writes into the QevAppInfo
 * passed to it as a void pointer. The flag setters are generated at compile time, one per bit.
 * loadAppTable reuses a single parser and resets its record before each file. ioPrefsFor derives
 * the mirror parity and the two words that writeIOPrefs stores.
 */
#include "AppRegistry.h"

#include "ConfigFile.h"
#include "HubBuffers.h"

#include <array>
#include <utility>

const char* const kFlagKeywords[kFlagKeywordCount] = {
    "IMPORT_FLIP_X",       "IMPORT_FLIP_Y",        "IMPORT_FLIP_Z",     "EXPORT_FLIP_X",
    "EXPORT_FLIP_Y",       "EXPORT_FLIP_Z",        "IMPORT_SWITCH_YZ",  "EXPORT_SWITCH_YZ",
    "IMPORT_FLIP_NORMALS", "EXPORT_FLIP_NORMALS",  "IMPORT_POLYGROUPS", "IMPORT_MAT_AS_GROUPS",
    "GROUP_NSIDED_POLYS",  "NORMAL_MAP_FLIP_X",    "NORMAL_MAP_FLIP_Y", "NORMAL_MAP_FLIP_Z",
    "NORMAL_MAP_FLIP_XY",  "NORMAL_MAP_FLIP_VERT", "IMPORT_MFLIP_X",    "IMPORT_MFLIP_Y",
    "IMPORT_MFLIP_Z",      "IMPORT_MSWITCH_YZ",    "EXPORT_MFLIP_X",    "EXPORT_MFLIP_Y",
    "EXPORT_MFLIP_Z",      "EXPORT_MSWITCH_YZ",
};

namespace {

// There is one instantiation per text field, so each setter fits InfoSetter's plain function
// signature while writing a different member.
template <TextString QevAppInfo::*Field> void setText(const char* value, void* target) {
    if (target)
        static_cast<QevAppInfo*>(target)->*Field = stripInfoQuotes(value);
}

// A version that is not a number (NaN included) keeps the one before.
void setVersion(const char* value, void* target) {
    float number = 0.0f;
    // Only NaN fails number == number.
    if (target && scanNumber(value, number) && number == number)
        static_cast<QevAppInfo*>(target)->version = truncateToInt(number);
}

// If a keyword appears more than once, the last value wins, because any word that is not true
// clears the bit again.
template <size_t Bit> void setFlag(const char* value, void* target) {
    if (!target)
        return;
    uint32_t& flags = static_cast<QevAppInfo*>(target)->flags;
    if (isTrueWord(value))
        flags |= 1u << Bit;
    else
        flags &= ~(1u << Bit);
}

template <size_t... Bits>
constexpr std::array<InfoSetter, sizeof...(Bits)> flagSetters(std::index_sequence<Bits...>) {
    // This expands to setFlag<0> through setFlag<25>, so entry i of the array sets bit i.
    return {{&setFlag<Bits>...}};
}

constexpr auto kFlagSetters = flagSetters(std::make_index_sequence<kFlagKeywordCount>());

bool oddParity(uint32_t bits) {
    bool odd = false;
    // Each pass clears the lowest set bit, so odd flips once per set bit. Example: FLIP_X together
    // with SWITCH_YZ sets two bits, which is even parity and so not mirrored.
    for (; bits; bits &= bits - 1)
        odd = !odd;
    return odd;
}

} // namespace

AppInfoFileParser::AppInfoFileParser() {
    parser_.add("NAME", &setText<&QevAppInfo::name>);
    parser_.add("QEV_VERSION", &setVersion);
    parser_.add("EXTENSION", &setText<&QevAppInfo::extension>);
    parser_.add("TAMPLATE", &setText<&QevAppInfo::tamplate>);
    parser_.add("LOCATE_COMMAND", &setText<&QevAppInfo::locateCommand>);
    parser_.add("INIT_COMMAND", &setText<&QevAppInfo::initCommand>);
    parser_.add("EDIT_COMMAND", &setText<&QevAppInfo::editCommand>);
    // Keyword i is paired with setter i, which ties each word in kFlagKeywords to its bit.
    for (int bit = 0; bit < kFlagKeywordCount; ++bit)
        parser_.add(kFlagKeywords[bit], kFlagSetters[static_cast<size_t>(bit)]);
}

bool AppInfoFileParser::parseFile(const TextString& path) {
    // The parser is reused across files, so without this reset a keyword missing from one file
    // would keep the previous application's value.
    record_.reset();
    return parser_.parse(path, &record_);
}

void AppInfoFileParser::parseBytes(const char* data, size_t size) {
    record_.reset();
    parser_.parseBytes(data, size, &record_);
}

std::vector<QevAppInfo> loadAppTable(const TextString& appsFolder,
                                     const std::vector<TextString>& names) {
    std::vector<QevAppInfo> table;
    table.reserve(names.size());
    AppInfoFileParser parser;
    for (const TextString& name : names) {
        // The parse result is ignored: a file that cannot be read still adds a default record, so
        // each name gets a row at its own index.
        parser.parseFile(appsFolder + "/" + name + "/" + kAppInfoFile);
        table.push_back(parser.record());
        // The id is set after the copy, so it always equals the folder name whatever the file
        // contains.
        table.back().id = name;
    }
    return table;
}

int findAppById(const std::vector<QevAppInfo>& table, const TextString& id) {
    // A null id matches nothing, not even a record whose id is null.
    if (id.text() == nullptr)
        return -1;
    for (size_t i = 0; i < table.size(); ++i)
        if (compareNoCaseN(table[i].id.text(), id.text(), 0) == 0)
            return static_cast<int>(i);
    return -1;
}

const QevAppInfo* appForNumber(const std::vector<QevAppInfo>& table, double number) {
    int index = 0;
    if (!indexFromNumber(number, static_cast<int>(table.size()), index))
        return nullptr;
    return &table[static_cast<size_t>(index)];
}

IOPrefs ioPrefsFor(const QevAppInfo* app) {
    IOPrefs prefs;
    // A null app gives all zero flags, so every field of prefs stays zero or false.
    const uint32_t flags = app ? app->flags : 0;
    prefs.latchedFlags = flags;
    prefs.importMirrored =
        oddParity(flags & (kImportFlipX | kImportFlipY | kImportFlipZ | kImportSwitchYZ));
    prefs.exportMirrored =
        oddParity(flags & (kExportFlipX | kExportFlipY | kExportFlipZ | kExportSwitchYZ));
    uint32_t written = flags;
    // The library applies bits 0 to 7 to its own mesh files itself.
    if (app && compareNoCaseN(app->extension.text(), ".Qev", 0) == 0)
        written &= ~0xFFu;
    prefs.lowWord = static_cast<int32_t>(written & 0xFFFFu);
    // Example: flags 0x00012345 give lowWord 0x2345 and highWord 0x0001. Bits only reach up to 25,
    // so highWord stays below 1024.
    prefs.highWord = static_cast<int32_t>(written >> 16);
    return prefs;
}

bool writeIOPrefs(const IOPrefs& prefs, char* buffer, int size) {
    // Checking the size first ensures that either both words are written or neither is. Bytes 4 to
    // 7 are left untouched.
    if (!buffer || size < kIOPrefsBytes)
        return false;
    writeInt32At(buffer, size, 0, prefs.lowWord);
    writeInt32At(buffer, size, 8, prefs.highWord);
    return true;
}
