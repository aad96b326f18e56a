// TextString: the one text type of the product. An owned, exactly sized,
// NUL-terminated byte buffer with value semantics, or no buffer at all.
//
// Two states have length 0: the null text (no buffer) and the owned empty
// text (a one-byte buffer holding NUL). text() tells them apart.
#pragma once

#include <cstdint>

// Maps "a".."z" to "A".."Z" and every other byte to itself.
extern const unsigned char caseTable[256];

class TextString {
public:
    TextString() = default;
    TextString(const char* s);
    TextString(const TextString& other);
    TextString(TextString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    ~TextString();

    TextString& operator=(const TextString& other);
    TextString& operator=(const char* s);
    TextString& operator=(TextString&& other) noexcept;

    void release();
    // Replaces the text; the new buffer is made before the old one is freed,
    // so s may point into this string's own text.
    void set(const char* s);
    // n < 1 gives the null text.
    void fill(int n, char c);
    // Copies [begin, end); a null begin or end <= begin gives the null text.
    void assignRange(const char* begin, const char* end);
    void toUpper();

    const char* text() const { return data_; }
    int length() const;
    bool isEmpty() const { return data_ == nullptr || data_[0] == '\0'; }

    int find(const TextString& needle, bool ignoreCase) const;
    int findFirstOf(const TextString& set) const;
    int findLastOf(const TextString& set) const;
    void replaceChars(const TextString& set, char c);
    void dropFirst(int n);
    bool startsWith(const TextString& prefix, bool ignoreCase) const;
    bool endsWith(const TextString& suffix, bool ignoreCase) const;
    // to = -1 or beyond the end means the end. from >= length gives the null
    // text; from and to are clamped so that nothing outside the text is read.
    TextString substring(int from, int to) const;

    // printf-style formatting into 512 bytes: at most 511 characters, cut
    // with a terminating NUL when longer. The format is a literal of the
    // caller's; outside text only ever travels as a "%s" argument.
    static TextString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

private:
    friend TextString operator+(const char* left, const TextString& right);
    // Takes ownership of a heap buffer made with new[].
    void adopt(char* buffer);
    char* data_ = nullptr;
};

TextString operator+(const TextString& left, const TextString& right);
TextString operator+(const char* left, const TextString& right);

// Byte comparisons up to and including the first NUL, at most n bytes
// (n <= 0: no limit). Null counts as "". 0 when equal, else -1 or 1.
int compareN(const char* a, const char* b, int n);
int compareNoCaseN(const char* a, const char* b, int n);

// The module-wide null text.
const TextString& emptyString();
