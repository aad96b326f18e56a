// Photoshop's reading of a plug-in's resources: the property list (PiPL)
// and the scripting terminology (aete). The parsers are strict: any byte
// out of place (a short read, a length that is no multiple of four,
// padding that is not NUL, bytes after the end) throws
// std::runtime_error saying where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PiplProperty {
    uint32_t vendor = 0;
    uint32_t key = 0;
    uint32_t id = 0;
    std::string data; // as stored, padding included
};

struct Pipl {
    uint16_t reserved = 0;
    uint32_t version = 0;
    std::vector<PiplProperty> properties;
};

Pipl parsePipl(const std::string& bytes);

// Readers of a property's data; each throws when the data does not hold
// exactly that value and its NUL padding.
std::string piplPascalText(const std::string& data);
std::string piplCText(const std::string& data);
uint32_t piplNumber(const std::string& data);

struct PiplTerminology {
    uint32_t version = 0;
    uint32_t eventClass = 0;
    uint32_t eventCode = 0;
    uint16_t resourceId = 0;
    std::string uniqueText;
};
PiplTerminology piplTerminology(const std::string& data);

struct AeteParameter {
    std::string name;
    uint32_t keyword = 0;
    uint32_t type = 0;
    std::string description;
    uint16_t flags = 0;
};

struct AeteEvent {
    std::string name;
    std::string description;
    uint32_t eventClass = 0;
    uint32_t eventCode = 0;
    uint32_t replyType = 0;
    std::string replyDescription;
    uint16_t replyFlags = 0;
    uint32_t directType = 0;
    std::string directDescription;
    uint16_t directFlags = 0;
    std::vector<AeteParameter> parameters;
};

struct AeteSuite {
    std::string name;
    std::string description;
    uint32_t code = 0;
    uint16_t level = 0;
    uint16_t version = 0;
    std::vector<AeteEvent> events;
    // Classes, comparison operators and enumerations: this host reads only
    // terminologies without them, so these counts are always 0.
    uint16_t classes = 0;
    uint16_t comparisons = 0;
    uint16_t enumerations = 0;
};

struct Aete {
    uint16_t reserved = 0;
    uint8_t major = 0;
    uint8_t minor = 0;
    uint16_t language = 0;
    uint16_t script = 0;
    std::vector<AeteSuite> suites;
};

Aete parseAete(const std::string& bytes);

// 'abcd' shown as the four characters.
std::string fourCharText(uint32_t code);
