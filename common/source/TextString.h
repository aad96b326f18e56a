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

    // --- Mesh-library extras ---------------------------------------------
    void makeEmpty() { release(); }
    // Two null texts are equal; the null text and "" are not.
    bool operator==(const TextString& other) const;
    bool operator!=(const TextString& other) const { return !(*this == other); }
    // Ends the text at n when 0 <= n < length; the buffer stays.
    void truncate(int n);
    void append(const TextString& other);
    char* buffer() const { return data_; }
    void swap(TextString& other) noexcept;
    char charAt(int index) const { return data_ ? data_[index] : '\0'; }
    int objectSize() const { return static_cast<int>(sizeof(TextString)); }
    // The bytes the buffer holds (length + 1), 0 for the null text.
    int dataSize() const { return data_ ? length() + 1 : 0; }

    // Searches; -1 when the needle is empty, longer than the text, or absent.
    // A negative start, or a pos beyond the length, finds nothing.
    int findFrom(const TextString& needle, int start, bool ignoreCase) const;
    int reverseFind(const TextString& needle, bool ignoreCase) const;
    int reverseFindBefore(const TextString& needle, int pos, bool ignoreCase) const;
    // The text enclosed by open and close inside [start, end); on success
    // start..end is that text. Both are updated step by step, also on failure.
    bool findBetween(const TextString& open, const TextString& close, int& start, int& end,
                     bool ignoreCase) const;
    // Case-blind prefix test where a backslash and "/" are the same byte.
    bool startsWithPath(const TextString& prefix) const;

    // Character-set scans; every byte value 0..255 can be a member.
    int findFirstOfFrom(const TextString& set, int start) const;
    int findLastOfBefore(const TextString& set, int pos) const;
    int findFirstNotOf(const TextString& set) const;
    int findLastNotOf(const TextString& set) const;
    int findFirstNotOfFrom(const TextString& set, int start) const;
    int findLastNotOfBefore(const TextString& set, int pos) const;
    void removeChars(const TextString& set);
    void keepChars(const TextString& set);
    void replaceCharsNotIn(const TextString& set, char c);

    // Optional sign then decimal digits, no blanks skipped; wraps in 32 bits.
    int toInt() const;
    static TextString fromInt(int value);
    // Same rules as format(): at most 511 characters, cut when longer.
    void formatInPlace(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // 999, 1.0k, 12.3k, 1.2m: the decimal is cut, not rounded. A negative
    // count is written whole.
    void formatCount(int count);
    // 1h02m03s, or only the largest unit; a day or more leaves the text as
    // it was.
    void formatDuration(int milliseconds, bool largestOnly);

    // The file name without folder and extension; the null text when
    // nothing is left.
    TextString fileBaseName() const;
    // Drops a leading "!:" or "file:" and one trailing separator.
    void stripPathPrefix();
    // name -> name1, a9.txt -> a10.txt, 99 -> 100.
    void incrementTrailingNumber();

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
