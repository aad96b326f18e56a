// The object list reader's line splitting on any bytes: the lines must not
// depend on how the file arrives in blocks, and must equal text-mode decoding
// followed by a split at every CR or LF.
#include "DiskServer.h"
#include "TextMode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> strings(const TextList& list) {
    std::vector<std::string> out;
    for (const TextString& s : list)
        out.emplace_back(s.text() ? s.text() : "");
    return out;
}

std::vector<std::string> reference(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes.resize(decodeTextModeBytes(&bytes[0], bytes.size()));
    std::vector<std::string> lines;
    std::string current;
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            lines.push_back(current.c_str()); // a line ends at its first NUL
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current.c_str());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    TextList whole;
    LineSplitter all(whole);
    all.feed(bytes, size);
    all.finish();

    // Blocks of 1 to 8 bytes, sized by the data itself.
    TextList pieces;
    LineSplitter split(pieces);
    for (size_t at = 0; at < size;) {
        const size_t n = std::min<size_t>(size - at, 1 + data[at] % 8);
        split.feed(bytes + at, n);
        at += n;
    }
    split.finish();

    const std::vector<std::string> expected = reference(data, size);
    if (strings(whole) != expected || strings(pieces) != expected)
        abort();
    return 0;
}
