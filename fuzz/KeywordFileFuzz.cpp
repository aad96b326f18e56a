// Description files: any bytes parse into an application record without a
// fault, and only the 26 flag bits can be set.
#include "AppRegistry.h"
#include "InfoFileParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppInfoFileParser parser;
    parser.parseBytes(reinterpret_cast<const char*>(data), size);
    const QevAppInfo& app = parser.record();
    if (app.flags >> kFlagKeywordCount)
        abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    stripInfoQuotes(text.c_str());
    return 0;
}
