// Names for the temporary file that a whole-file write makes beside its
// target. The name is never longer than the target's own name (and at most 8
// characters), so every target that a plain write reaches, even at the path
// limit, can be written this way. It starts with "~" or a digit and goes on
// with [0-9a-z], so it is never a Windows device name (CON, NUL, COM1, ...),
// and never ends in a dot or a blank.
//
// Standalone: it needs nothing of the common library, so the Modo plug-in,
// which does not link it, uses the same naming.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace tempname {

constexpr size_t kMaxLength = 8;
constexpr char kFirstCharacters[] = "~0123456789";
constexpr size_t kFirstCount = sizeof kFirstCharacters - 1;
constexpr char kOtherCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t kOtherCount = sizeof kOtherCharacters - 1;
// Enough for every first character once, so that beside a target of one
// character a single free name is always found.
constexpr int kAttempts = 16;
static_assert(kAttempts >= static_cast<int>(kFirstCount), "every first character is tried");

inline uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Different on every call, in this process and from any other: a counter
// (threads writing at once each get their own value), the process id and
// the clocks.
inline uint64_t freshSeed() {
    static std::atomic<uint64_t> counter{0};
#ifdef _WIN32
    const uint64_t process = static_cast<uint64_t>(_getpid());
#else
    const uint64_t process = static_cast<uint64_t>(getpid());
#endif
    const uint64_t wall =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const uint64_t steady =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t seed = mix(counter.fetch_add(1, std::memory_order_relaxed));
    seed = mix(seed ^ (process << 32) ^ reinterpret_cast<uintptr_t>(&counter));
    return mix(seed ^ wall ^ (steady << 17));
}

inline bool isSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Where the target's own name starts: after its last separator, or after a
// drive ("C:name").
inline size_t nameStart(const std::string& path) {
    size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1]))
        --start;
#ifdef _WIN32
    if (start == 0 && path.size() >= 2 && path[1] == ':')
        start = 2;
#endif
    return start;
}

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a and b, from position start on, are the same name (ASCII case
// ignored, as Windows does).
inline bool sameName(const std::string& a, const std::string& b, size_t start) {
    if (a.size() != b.size())
        return false;
    for (size_t i = start; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// The attempt-th candidate beside target for one seed: a path in the
// target's folder, "" when the target has no name of its own. Attempts
// take the first characters in turn; the others come from the seed.
inline std::string candidate(const std::string& target, uint64_t seed, int attempt) {
    const size_t start = nameStart(target);
    const size_t targetLength = target.size() - start;
    if (targetLength == 0)
        return std::string();
    const size_t length = targetLength < kMaxLength ? targetLength : kMaxLength;
    const size_t first = (seed % kFirstCount + static_cast<size_t>(attempt)) % kFirstCount;
    std::string name(length, kFirstCharacters[first]);
    uint64_t bits = mix(seed + static_cast<uint64_t>(attempt));
    for (size_t i = 1; i < length; ++i) {
        name[i] = kOtherCharacters[bits % kOtherCount];
        bits /= kOtherCount;
    }
    return target.substr(0, start) + name;
}

// Creates a new file beside target with create(path), which must never open
// an existing file (it returns null when the name is taken); other names are
// tried a bounded number of times. The file, with its path in temporary, or
// null.
template <typename Create>
auto createBeside(const std::string& target, Create create, std::string& temporary)
    -> decltype(create("")) {
    temporary.clear();
    const uint64_t seed = freshSeed();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string path = candidate(target, seed, attempt);
        if (path.empty())
            return nullptr;
        // The target itself is never taken for the temporary file.
        if (sameName(path, target, nameStart(target)))
            continue;
        if (auto file = create(path.c_str())) {
            temporary = path;
            return file;
        }
    }
    return nullptr;
}

} // namespace tempname
