// The application table: one record per target application folder under
// "QevApps", filled from its description file "Qev_Info.txt", and the
// transfer flags that Ardune latches through GetQevAppIOPrefs.
#pragma once

#include "InfoFileParser.h"
#include "TextString.h"

#include <cstdint>
#include <vector>

constexpr int kMaxApps = 32;
constexpr const char* kAppInfoFile = "Qev_Info.txt";

struct QevAppInfo {
    TextString id; // the folder name
    TextString name;
    TextString extension;
    TextString tamplate;
    TextString locateCommand;
    TextString initCommand;
    TextString editCommand;
    int32_t version = 1;
    uint32_t flags = 0; // one bit per boolean keyword, bits 26 to 31 unused

    void reset() { *this = QevAppInfo(); }
};

// Transfer flag bits; 0 to 7 drive the library's own mesh rewrites.
enum QevAppFlag : uint32_t {
    kImportFlipX = 1u << 0,
    kImportFlipY = 1u << 1,
    kImportFlipZ = 1u << 2,
    kExportFlipX = 1u << 3,
    kExportFlipY = 1u << 4,
    kExportFlipZ = 1u << 5,
    kImportSwitchYZ = 1u << 6,
    kExportSwitchYZ = 1u << 7,
};
constexpr int kFlagKeywordCount = 26;
// The boolean keywords in bit order.
extern const char* const kFlagKeywords[kFlagKeywordCount];

// Fills one record from a description file: the 33 keywords registered in
// the order that lets "NORMAL_MAP_FLIP_XY" be tried before "NORMAL_MAP_FLIP_X".
class AppInfoFileParser {
  public:
    AppInfoFileParser();
    // Resets the record, then parses; a file that cannot be read leaves the
    // defaults (and gives false).
    bool parseFile(const TextString& path);
    void parseBytes(const char* data, size_t size);
    const QevAppInfo& record() const { return record_; }

  private:
    InfoFileParser parser_;
    QevAppInfo record_;
};

// The table for the counted folder names, in order: each record parsed from
// <appsFolder>/<name>/Qev_Info.txt, its id the folder name.
std::vector<QevAppInfo> loadAppTable(const TextString& appsFolder,
                                     const std::vector<TextString>& names);

// The first application whose id equals id, ASCII case ignored over the
// whole length; -1 when none does.
int findAppById(const std::vector<QevAppInfo>& table, const TextString& id);

// The application that a number argument names, or null (HubBuffers.h's
// index rules).
const QevAppInfo* appForNumber(const std::vector<QevAppInfo>& table, double number);

// What GetQevAppIOPrefs latches and writes for one application (null for an
// index outside the table).
struct IOPrefs {
    uint32_t latchedFlags = 0;
    bool importMirrored = false;
    bool exportMirrored = false;
    int32_t lowWord = 0;  // written at byte 0
    int32_t highWord = 0; // written at byte 8
};
IOPrefs ioPrefsFor(const QevAppInfo* app);

// Bytes 0..3 and 8..11 of the buffer; nothing unless it holds both.
constexpr int kIOPrefsBytes = 12;
bool writeIOPrefs(const IOPrefs& prefs, char* buffer, int size);
