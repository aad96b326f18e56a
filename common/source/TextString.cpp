/*
 * Implements TextString, which owns one NUL-terminated heap buffer through data_, or holds null; a
 * null text and a zero-length buffer are distinct states. Changes of length build a new buffer
 * through allocCopy and hand it to adopt, which frees the old one, while truncate, toUpper and the
 * char-replacing and dropping members rewrite the buffer in place. Searches share the ScanSet byte
 * tables and caseTable-based comparisons, and every formatting member goes through one 512-byte
 * buffer, so its results are cut to 511 characters.
 */
#include "TextString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

// Indexed by the unsigned byte, so each of the 256 values has an entry; every case-ignoring
// comparison here goes through it.
const unsigned char caseTable[256] = {
#define ROW(b)                                                                                     \
    b + 0, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12,  \
        b + 13, b + 14, b + 15
    ROW(0x00), ROW(0x10), ROW(0x20), ROW(0x30), ROW(0x40), ROW(0x50),
    // 0x60..0x7F: "a".."z" fold to "A".."Z"; 0x60 and 0x7B..0x7F stay.
    0x60, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
    'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, ROW(0x80), ROW(0x90),
    ROW(0xA0), ROW(0xB0), ROW(0xC0), ROW(0xD0), ROW(0xE0), ROW(0xF0)
#undef ROW
};

namespace {

// Always a new buffer of length + 1 bytes, even for length 0, so a zero-length range gives a
// non-null empty text.
char* allocCopy(const char* begin, size_t length) {
    char* buffer = new char[length + 1];
    if (length > 0)
        memcpy(buffer, begin, length);
    buffer[length] = '\0';
    return buffer;
}

char* allocCopy(const char* s) { return s ? allocCopy(s, strlen(s)) : nullptr; }

// A table over the byte values: members true, or (inverted) members false.
struct ScanSet {
    bool hit[256];
    // With a null or empty set every entry is !members: nothing matches, or in the inverted table
    // every byte does, so keepChars with an empty set empties the text.
    ScanSet(const TextString& set, bool members) {
        for (bool& h : hit)
            h = !members;
        if (const char* p = set.text())
            for (; *p; ++p)
                hit[static_cast<unsigned char>(*p)] = members;
    }
    bool operator()(char c) const { return hit[static_cast<unsigned char>(c)]; }
};

// Overwrites every byte whose entry is true with c.
void replaceHits(char* text, const ScanSet& hit, char c) {
    if (!text)
        return;
    for (char* p = text; *p; ++p)
        if (hit(*p))
            *p = c;
}

// Callers make sure both sides hold at least n bytes; n of 0 is always equal.
bool equalBytes(const char* a, const char* b, int n, bool ignoreCase) {
    for (int i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (ignoreCase ? caseTable[x] != caseTable[y] : x != y)
            return false;
    }
    return true;
}

// Null reads as "", and n <= 0 compares up to the terminator; the loop also stops at a common NUL,
// so "ab" against "abc" with n 5 gives -1.
int compareBytes(const char* a, const char* b, int n, bool ignoreCase) {
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (int i = 0; n <= 0 || i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (ignoreCase) {
            x = caseTable[x];
            y = caseTable[y];
        }
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            break;
    }
    return 0;
}

} // namespace

TextString::TextString(const char* s) : data_(allocCopy(s)) {}

TextString::TextString(const TextString& other) : data_(allocCopy(other.data_)) {}

TextString::~TextString() { delete[] data_; }

// set returns at once when the source is this text's own buffer, which covers self-assignment.
TextString& TextString::operator=(const TextString& other) {
    set(other.data_);
    return *this;
}

TextString& TextString::operator=(const char* s) {
    set(s);
    return *this;
}

TextString& TextString::operator=(TextString&& other) noexcept {
    if (this != &other) {
        delete[] data_;
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

void TextString::adopt(char* buffer) {
    delete[] data_;
    data_ = buffer;
}

void TextString::release() { adopt(nullptr); }

void TextString::set(const char* s) {
    if (s == data_)
        return;
    adopt(allocCopy(s));
}

void TextString::fill(int n, char c) {
    release();
    if (n < 1)
        return;
    data_ = new char[static_cast<size_t>(n) + 1];
    memset(data_, c, static_cast<size_t>(n));
    data_[n] = '\0';
}

void TextString::assignRange(const char* begin, const char* end) {
    // Copy before freeing, so a range inside this string's own text is safe.
    char* copy = (begin && end > begin) ? allocCopy(begin, static_cast<size_t>(end - begin)) : nullptr;
    adopt(copy);
}

void TextString::toUpper() {
    if (!data_)
        return;
    for (char* p = data_; *p; ++p)
        *p = static_cast<char>(caseTable[static_cast<unsigned char>(*p)]);
}

int TextString::length() const { return data_ ? static_cast<int>(strlen(data_)) : 0; }

// An empty text finds nothing, but an empty needle in a non-empty text matches at 0, since
// equalBytes over 0 bytes is true; findFrom refuses an empty needle.
int TextString::find(const TextString& needle, bool ignoreCase) const {
    const int n = length();
    const int m = needle.length();
    if (n == 0 || m > n)
        return -1;
    for (int p = 0; p <= n - m; ++p)
        if (equalBytes(data_ + p, needle.data_, m, ignoreCase))
            return p;
    return -1;
}

int TextString::findFirstOf(const TextString& set) const {
    if (isEmpty() || set.isEmpty())
        return -1;
    const ScanSet members(set, true);
    for (int p = 0; data_[p]; ++p)
        if (members(data_[p]))
            return p;
    return -1;
}

int TextString::findLastOf(const TextString& set) const {
    if (isEmpty() || set.isEmpty())
        return -1;
    const ScanSet members(set, true);
    for (int p = length() - 1; p >= 0; --p)
        if (members(data_[p]))
            return p;
    return -1;
}

void TextString::replaceChars(const TextString& set, char c) {
    replaceHits(data_, ScanSet(set, true), c);
}

// Example: "abcdef" with n 2 becomes a new buffer "cdef"; n at or past the length leaves the null
// text.
void TextString::dropFirst(int n) {
    if (n <= 0)
        return;
    const int len = length();
    if (n >= len) {
        release();
        return;
    }
    adopt(allocCopy(data_ + n, static_cast<size_t>(len - n)));
}

bool TextString::startsWith(const TextString& prefix, bool ignoreCase) const {
    const int m = prefix.length();
    if (m > length())
        return false;
    if (m == 0)
        return true;
    return equalBytes(data_, prefix.data_, m, ignoreCase);
}

bool TextString::endsWith(const TextString& suffix, bool ignoreCase) const {
    const int n = length();
    const int m = suffix.length();
    if (m > n)
        return false;
    if (m == 0)
        return true;
    return equalBytes(data_ + (n - m), suffix.data_, m, ignoreCase);
}

// A to of -1 means the end. "abcde" with 1, 3 gives "bc"; from equal to to gives a zero-length
// text, while from at or past the length, or to below from, gives the null text.
TextString TextString::substring(int from, int to) const {
    const int n = length();
    if (to == -1 || to > n)
        to = n;
    if (from >= n)
        return TextString();
    if (from < 0)
        from = 0;
    if (to < from)
        return TextString();
    TextString result;
    result.data_ = allocCopy(data_ + from, static_cast<size_t>(to - from));
    return result;
}

namespace {

// vsnprintf always terminates inside the buffer and cuts what is longer.
void formatInto(char (&buffer)[512], const char* fmt, va_list args) {
    buffer[0] = '\0';
    if (fmt)
        vsnprintf(buffer, sizeof buffer, fmt, args);
}

} // namespace

TextString TextString::format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    formatInto(buffer, fmt, args);
    va_end(args);
    return TextString(buffer);
}

TextString operator+(const TextString& left, const TextString& right) {
    // A non-null left goes through the char* overload, which copies right alone when left is
    // empty, and left alone when right is empty.
    return left.text() ? left.text() + right : TextString(right);
}

TextString operator+(const char* left, const TextString& right) {
    if (!left || !*left)
        return right;
    if (right.isEmpty())
        return TextString(left);
    const size_t a = strlen(left);
    const size_t b = strlen(right.text());
    // Right is copied with its terminator into one new buffer, which the result adopts.
    char* buffer = new char[a + b + 1];
    memcpy(buffer, left, a);
    memcpy(buffer + a, right.text(), b + 1);
    TextString result;
    result.adopt(buffer);
    return result;
}

int compareN(const char* a, const char* b, int n) { return compareBytes(a, b, n, false); }

int compareNoCaseN(const char* a, const char* b, int n) { return compareBytes(a, b, n, true); }

const TextString& emptyString() {
    static const TextString nullText;
    return nullText;
}

// --- Mesh-library extras -------------------------------------------------

bool TextString::operator==(const TextString& other) const {
    // Null equals only null: a null text and a zero-length text compare unequal.
    if (!data_ || !other.data_)
        return data_ == other.data_;
    return strcmp(data_, other.data_) == 0;
}

void TextString::truncate(int n) {
    // Shortens in place by writing a terminator; the buffer keeps its size, and n at or past the
    // length changes nothing.
    if (data_ && n >= 0 && n < length())
        data_[n] = '\0';
}

void TextString::append(const TextString& other) {
    *this = *this + other;
}

void TextString::swap(TextString& other) noexcept {
    char* mine = data_;
    data_ = other.data_;
    other.data_ = mine;
}

int TextString::findFrom(const TextString& needle, int start, bool ignoreCase) const {
    const int n = length();
    const int m = needle.length();
    // Unlike find, an empty needle or a negative start gives -1.
    if (m == 0 || m > n || start < 0)
        return -1;
    for (int p = start; p <= n - m; ++p)
        if (equalBytes(data_ + p, needle.data_, m, ignoreCase))
            return p;
    return -1;
}

int TextString::reverseFind(const TextString& needle, bool ignoreCase) const {
    return reverseFindBefore(needle, length(), ignoreCase);
}

int TextString::reverseFindBefore(const TextString& needle, int pos, bool ignoreCase) const {
    const int n = length();
    const int m = needle.length();
    if (m == 0 || m > n || pos <= 0)
        return -1;
    // Starts at pos or at the last position where the needle fits, whichever is smaller, so a
    // match beginning at pos itself counts: "abcabc" and "bc" give 4 for pos 4 and 1 for pos 3.
    for (int p = pos < n - m ? pos : n - m; p >= 0; --p)
        if (equalBytes(data_ + p, needle.data_, m, ignoreCase))
            return p;
    return -1;
}

// On success start is the first byte after open and end is where close begins, so substring(start,
// end) is the text between; on failure start may already have moved. Example: "a[xy]b" with "[",
// "]", 0, 6 gives start 2, end 4.
bool TextString::findBetween(const TextString& open, const TextString& close, int& start, int& end,
                             bool ignoreCase) const {
    if (isEmpty() || open.isEmpty() || close.isEmpty())
        return false;
    const int n = length();
    if (start < 0)
        start = 0;
    else if (start >= n)
        return false;
    if (end > n)
        end = n;
    else if (start >= end)
        return false;
    start = findFrom(open, start, ignoreCase);
    if (start == -1)
        return false;
    start += open.length();
    if (start >= end)
        return false;
    const int c = findFrom(close, start, ignoreCase);
    if (c == -1 || c + close.length() > end)
        return false;
    end = c;
    return true;
}

// ASCII case and the two slash kinds are ignored, so "c:/a" is a prefix of "C:\A\b"; an empty
// prefix always matches.
bool TextString::startsWithPath(const TextString& prefix) const {
    const int m = prefix.length();
    if (m > length())
        return false;
    for (int i = 0; i < m; ++i) {
        unsigned char a = caseTable[static_cast<unsigned char>(data_[i])];
        unsigned char b = caseTable[static_cast<unsigned char>(prefix.data_[i])];
        if (a == '\\')
            a = '/';
        if (b == '\\')
            b = '/';
        if (a != b)
            return false;
    }
    return true;
}

namespace {

int scanForward(const char* text, int length, int start, const ScanSet& hit) {
    if (start < 0)
        return -1;
    for (int p = start; p < length; ++p)
        if (hit(text[p]))
            return p;
    return -1;
}

// Looks at pos - 1 down to 0, so only before pos; a pos above the length, or of 0 or less, finds
// nothing.
int scanBackward(const char* text, int length, int pos, const ScanSet& hit) {
    if (pos > length)
        return -1;
    for (int p = pos - 1; p >= 0; --p)
        if (hit(text[p]))
            return p;
    return -1;
}

// Keeps the bytes whose entry is false, closing up in order.
void dropHits(char* text, const ScanSet& hit) {
    if (!text)
        return;
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (!hit(*p))
            *out++ = *p;
    *out = '\0';
}

} // namespace

int TextString::findFirstOfFrom(const TextString& set, int start) const {
    return scanForward(data_, length(), start, ScanSet(set, true));
}

int TextString::findLastOfBefore(const TextString& set, int pos) const {
    return scanBackward(data_, length(), pos, ScanSet(set, true));
}

int TextString::findFirstNotOf(const TextString& set) const {
    return findFirstNotOfFrom(set, 0);
}

int TextString::findLastNotOf(const TextString& set) const {
    return findLastNotOfBefore(set, length());
}

int TextString::findFirstNotOfFrom(const TextString& set, int start) const {
    return scanForward(data_, length(), start, ScanSet(set, false));
}

int TextString::findLastNotOfBefore(const TextString& set, int pos) const {
    return scanBackward(data_, length(), pos, ScanSet(set, false));
}

void TextString::removeChars(const TextString& set) {
    dropHits(data_, ScanSet(set, true));
}

void TextString::keepChars(const TextString& set) {
    dropHits(data_, ScanSet(set, false));
}

void TextString::replaceCharsNotIn(const TextString& set, char c) {
    replaceHits(data_, ScanSet(set, false), c);
}

int TextString::toInt() const {
    if (!data_)
        return 0;
    const char* p = data_;
    // No leading blanks are skipped, and reading stops at the first non-digit: "-12ab" gives -12,
    // "x" gives 0.
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint32_t value = 0; // wraps like the 32-bit accumulator it stands for
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    // Negation is done unsigned and overflow wraps, so "4294967297" gives 1.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

TextString TextString::fromInt(int value) {
    return format("%d", value);
}

// The local buffer lets the arguments point into this text's own buffer, which set replaces only
// after formatting.
void TextString::formatInPlace(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    formatInto(text, fmt, args);
    va_end(args);
    set(text);
}

// Negative counts are written in full; otherwise one truncated digit of the next group follows:
// 1234567 gives "1.2m", 45678 gives "45.6k", 999 gives "999".
void TextString::formatCount(int count) {
    if (count < 0) {
        *this = fromInt(count);
        return;
    }
    const int m = count / 1000000;
    int r = count % 1000000;
    const int k = r / 1000;
    r %= 1000;
    if (m > 0)
        formatInPlace("%d.%dm", m, k / 100);
    else if (k > 0)
        formatInPlace("%d.%dk", k, r / 100);
    else
        formatInPlace("%d", r);
}

void TextString::formatDuration(int milliseconds, bool largestOnly) {
    const uint32_t ms = static_cast<uint32_t>(milliseconds);
    // A negative value turns huge as unsigned, so like a day or more it leaves the text unchanged.
    if (ms >= 86400000u)
        return;
    std::string out;
    // The first unit has no leading zero, later ones two digits: 3725000 ms gives "1h02m05s", or
    // "1h" with largestOnly; under one second the text becomes empty.
    auto put = [&out](uint32_t value, char unit) {
        if (value >= 10 || !out.empty())
            out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
        out += unit;
    };
    if (ms >= 3600000u)
        put(ms / 3600000u % 24u, 'h');
    if (ms >= 60000u && (!largestOnly || out.empty()))
        put(ms / 60000u % 60u, 'm');
    if (ms >= 1000u && (!largestOnly || out.empty()))
        put(ms / 1000u % 60u, 's');
    set(out.c_str());
}

// The name after the last slash or backslash, up to its last dot: "C:\a\shot.v2.png" gives
// "shot.v2"; ".cfg" and "dir/" give the null text.
TextString TextString::fileBaseName() const {
    const int n = length();
    int begin = 0;
    for (int p = 0; p < n; ++p)
        if (data_[p] == '/' || data_[p] == '\\')
            begin = p + 1;
    int end = n;
    for (int p = n - 1; p >= begin; --p)
        if (data_[p] == '.') {
            end = p;
            break;
        }
    return end > begin ? substring(begin, end) : TextString();
}

void TextString::stripPathPrefix() {
    if (!data_)
        return;
    // data_[1] is read only when data_[0] is '!', so it lies inside the text; at most one prefix
    // is removed, then one trailing slash or backslash.
    if (data_[0] == '!' && data_[1] == ':')
        dropFirst(2);
    else if (startsWith("file:", true))
        dropFirst(5);
    const int n = length();
    if (n > 0 && (data_[n - 1] == '/' || data_[n - 1] == '\\'))
        data_[n - 1] = '\0';
}

void TextString::incrementTrailingNumber() {
    if (!data_) {
        set("1");
        return;
    }
    std::string text(data_);
    const size_t dot = text.rfind('.');
    const size_t slash = text.find_last_of("/\\");
    size_t end = text.size();
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        end = dot;
    size_t runStart = end;
    // A dot counts only after the last separator. Trailing nines become zeros and the carry moves
    // left: "shot09.png" gives "shot10.png", "99" gives "100", and "a.txt" gains a digit as
    // "a1.txt".
    while (runStart > 0 && text[runStart - 1] == '9')
        text[--runStart] = '0';
    if (runStart == 0)
        text.insert(0, 1, '1');
    else if (text[runStart - 1] >= '0' && text[runStart - 1] <= '8')
        ++text[runStart - 1];
    else
        text.insert(runStart, 1, '1');
    set(text.c_str());
}
