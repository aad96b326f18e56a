// Keyword files (the applications' "Qev_Info.txt"): one keyword per line
// followed by its value. Each registered keyword is bound to a setter that
// stores the value into a target record; the newest registered keyword is
// tried first, so a keyword that starts another must be registered first.
#pragma once

#include "TextString.h"

#include <cstddef>

// Stores value (valid only during the call) into target; does nothing when
// target is null.
typedef void (*InfoSetter)(const char* value, void* target);

struct InfoKey {
    TextString keyword;
    InfoSetter setter = nullptr;
    InfoKey* next = nullptr;

    // Whether the keyword (ASCII case ignored) starts the trimmed line. The
    // setter then gets the rest after tabs, blanks, ":" and "=", or "" when
    // the line is just the keyword; keyword and separators only call nothing.
    bool match(const char* line, void* target) const;
};

// A singly linked list of keywords, newest first; owns its nodes.
struct InfoKeyList {
    InfoKey* head = nullptr;

    void init() { head = nullptr; }
    void add(const TextString& keyword, InfoSetter setter);
    void free();
};

class InfoFileParser {
  public:
    InfoFileParser() { keys_.init(); }
    ~InfoFileParser() { keys_.free(); }
    InfoFileParser(const InfoFileParser&) = delete;
    InfoFileParser& operator=(const InfoFileParser&) = delete;

    void add(const TextString& keyword, InfoSetter setter) { keys_.add(keyword, setter); }

    // Feeds every line of the file to the keywords. False, with nothing set,
    // for an empty path or a file that does not open or is empty.
    bool parse(const TextString& path, void* target) const;
    // The same over bytes in memory; a NUL byte ends the data.
    void parseBytes(const char* data, size_t size, void* target) const;

  private:
    void offer(const char* line, void* target) const;
    InfoKeyList keys_;
};

// Value cleaning for text settings: drops a leading double quote and then,
// for a value of two bytes or more, a trailing one. Null or empty after that
// gives the null text.
TextString stripInfoQuotes(const char* value);
