// The texture look-up on any bytes: it reads only inside the file, never a
// byte twice nor backwards, and finds what a plain walk over the whole
// buffer finds.
#include "QevTexturePath.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int64_t int32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

// True when the bytes are a mesh file; path is the last texture's text.
bool reference(const std::string& bytes, std::string& path) {
    path.clear();
    if (bytes.size() < 32 || bytes.compare(0, 4, "Qevb") != 0)
        return false;
    size_t at = 32;
    while (bytes.size() - at >= 16) {
        const int64_t tag = int32At(bytes, at), size = int32At(bytes, at + 4);
        if (tag == 0 || size < 16 || size > static_cast<int64_t>(bytes.size() - at))
            break;
        if (tag == 45001)
            path = std::string(bytes.data() + at + 16, static_cast<size_t>(size) - 16).c_str();
        at += static_cast<size_t>(size);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int64_t readUpTo = 0;
    auto readAt = [&](int64_t offset, void* out, size_t count) {
        if (offset < readUpTo || offset < 0 || static_cast<uint64_t>(offset) + count > size)
            abort();
        memcpy(out, data + offset, count);
        readUpTo = offset + static_cast<int64_t>(count);
        return true;
    };
    std::string path, expected;
    const bool isMesh = findQevTexturePath(readAt, static_cast<int64_t>(size), path);
    if (isMesh != reference(bytes, expected) || path != expected)
        abort();
    return 0;
}
