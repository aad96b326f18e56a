#include "TextString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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

char* allocCopy(const char* begin, size_t length) {
    char* buffer = new char[length + 1];
    if (length > 0)
        memcpy(buffer, begin, length);
    buffer[length] = '\0';
    return buffer;
}

char* allocCopy(const char* s) { return s ? allocCopy(s, strlen(s)) : nullptr; }

// Membership table over the unsigned byte values of a set.
struct ByteSet {
    bool member[256] = {};
    explicit ByteSet(const TextString& set) {
        if (const char* p = set.text())
            for (; *p; ++p)
                member[static_cast<unsigned char>(*p)] = true;
    }
    bool has(char c) const { return member[static_cast<unsigned char>(c)]; }
};

bool equalBytes(const char* a, const char* b, int n, bool ignoreCase) {
    for (int i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (ignoreCase ? caseTable[x] != caseTable[y] : x != y)
            return false;
    }
    return true;
}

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
    ByteSet members(set);
    for (int p = 0; data_[p]; ++p)
        if (members.has(data_[p]))
            return p;
    return -1;
}

int TextString::findLastOf(const TextString& set) const {
    if (isEmpty() || set.isEmpty())
        return -1;
    ByteSet members(set);
    for (int p = length() - 1; p >= 0; --p)
        if (members.has(data_[p]))
            return p;
    return -1;
}

void TextString::replaceChars(const TextString& set, char c) {
    if (!data_)
        return;
    ByteSet members(set);
    for (char* p = data_; *p; ++p)
        if (members.has(*p))
            *p = c;
}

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

TextString TextString::format(const char* fmt, ...) {
    char buffer[512];
    buffer[0] = '\0';
    va_list args;
    va_start(args, fmt);
    // vsnprintf always terminates inside the buffer and cuts what is longer.
    if (fmt)
        vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return TextString(buffer);
}

TextString operator+(const TextString& left, const TextString& right) {
    return left.text() ? left.text() + right : TextString(right);
}

TextString operator+(const char* left, const TextString& right) {
    if (!left || !*left)
        return right;
    if (right.isEmpty())
        return TextString(left);
    const size_t a = strlen(left);
    const size_t b = strlen(right.text());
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
