/*
 * Reads PiPL and aete resource bytes into plain structs. A Reader walks a byte string
 * little-endian from its start; every parser and property reader builds one over its input and
 * ends by checking that nothing is left over. Any fault is thrown by Reader::fail with the offset
 * reached. Property data keeps its padding as stored, so the text and number readers check that
 * padding themselves.
 */
#include "PluginResources.h"

#include <stdexcept>

namespace {

// Little-endian reads over the resource bytes, every one bounds-checked.
class Reader {
  public:
    // Holds a reference, not a copy: the string must outlive the Reader.
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    uint8_t byte() {
        need(1);
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    uint16_t u16() {
        const uint16_t low = byte();
        // low is read before the second byte() call, so the first byte in the data is the low one:
        // bytes 34 12 give 0x1234.
        return static_cast<uint16_t>(low | byte() << 8);
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | static_cast<uint32_t>(u16()) << 16;
    }
    std::string take(size_t n) {
        need(n);
        std::string part = bytes_.substr(pos_, n);
        pos_ += n;
        return part;
    }
    std::string pascal() {
        const size_t n = byte();
        return take(n);
    }
    // Skips to an even offset; the skipped byte must be NUL.
    void alignWord() {
        if (pos_ % 2 != 0 && byte() != 0)
            fail("padding is not NUL");
    }
    void expectEnd() const {
        if (pos_ != bytes_.size())
            fail(std::to_string(bytes_.size() - pos_) + " bytes after the end");
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at offset " + std::to_string(pos_));
    }

  private:
    void need(size_t n) const {
        // Written as a subtraction from the size, which never underflows because pos_ never passes
        // it, so a huge n cannot wrap around.
        if (n > bytes_.size() - pos_)
            fail("data ends early");
    }
    const std::string& bytes_;
    size_t pos_ = 0;
};

// from and size are offsets within the same data, counting the bytes read before the padding; size
// - from bytes are read.
void expectNulPadding(Reader& reader, size_t from, size_t size) {
    for (size_t i = from; i < size; ++i)
        if (reader.byte() != 0)
            reader.fail("padding is not NUL");
}

// A text ended by its NUL that, with its padding, fills the data exactly.
std::string cTextAt(Reader& reader, size_t used, size_t size) {
    std::string text;
    for (;;) {
        // used counts every byte of the data read so far, fields before the text included, so the
        // NUL must come before size.
        if (used >= size)
            reader.fail("text has no NUL");
        const char c = static_cast<char>(reader.byte());
        ++used;
        if (c == '\0')
            break;
        text += c;
    }
    expectNulPadding(reader, used, size);
    reader.expectEnd();
    return text;
}

void expectPadded(const std::string& data, size_t used) {
    // Example: used 5 passes only for a size of 8, where three padding bytes follow; sizes 4 or 12
    // throw.
    if (data.size() % 4 != 0 || data.size() < used || data.size() - used >= 4)
        throw std::runtime_error("data of " + std::to_string(data.size()) + " bytes is not " +
                                 std::to_string(used) + " bytes padded to four");
}

AeteParameter readParameter(Reader& reader) {
    AeteParameter parameter;
    parameter.name = reader.pascal();
    reader.alignWord();
    parameter.keyword = reader.u32();
    parameter.type = reader.u32();
    parameter.description = reader.pascal();
    reader.alignWord();
    parameter.flags = reader.u16();
    return parameter;
}

AeteEvent readEvent(Reader& reader) {
    AeteEvent event;
    event.name = reader.pascal();
    event.description = reader.pascal();
    reader.alignWord();
    event.eventClass = reader.u32();
    event.eventCode = reader.u32();
    event.replyType = reader.u32();
    event.replyDescription = reader.pascal();
    reader.alignWord();
    event.replyFlags = reader.u16();
    event.directType = reader.u32();
    event.directDescription = reader.pascal();
    reader.alignWord();
    event.directFlags = reader.u16();
    for (uint16_t n = reader.u16(); n > 0; --n)
        event.parameters.push_back(readParameter(reader));
    return event;
}

AeteSuite readSuite(Reader& reader) {
    AeteSuite suite;
    suite.name = reader.pascal();
    suite.description = reader.pascal();
    reader.alignWord();
    suite.code = reader.u32();
    suite.level = reader.u16();
    suite.version = reader.u16();
    for (uint16_t n = reader.u16(); n > 0; --n)
        suite.events.push_back(readEvent(reader));
    suite.classes = reader.u16();
    suite.comparisons = reader.u16();
    suite.enumerations = reader.u16();
    // The entries these counts announce are not stepped over, so nothing after them could be read
    // in place; nonzero counts stop the parse.
    if (suite.classes || suite.comparisons || suite.enumerations)
        reader.fail("classes, comparison operators or enumerations are not read by this host");
    return suite;
}

} // namespace

Pipl parsePipl(const std::string& bytes) {
    Reader reader(bytes);
    Pipl pipl;
    pipl.reserved = reader.u16();
    pipl.version = reader.u32();
    for (uint32_t n = reader.u32(); n > 0; --n) {
        PiplProperty property;
        property.vendor = reader.u32();
        property.key = reader.u32();
        property.id = reader.u32();
        const uint32_t length = reader.u32();
        if (length % 4 != 0)
            reader.fail("property length " + std::to_string(length) + " is no multiple of four");
        property.data = reader.take(length);
        pipl.properties.push_back(property);
    }
    reader.expectEnd();
    return pipl;
}

std::string piplPascalText(const std::string& data) {
    Reader reader(data);
    const std::string text = reader.pascal();
    expectPadded(data, 1 + text.size());
    // Example: a text of 5 characters uses 6 bytes, so the data must be 8 bytes with two NULs
    // after it.
    expectNulPadding(reader, 1 + text.size(), data.size());
    reader.expectEnd();
    return text;
}

std::string piplCText(const std::string& data) {
    Reader reader(data);
    // used starts at 0 because the text is the whole data, with no fields before it.
    const std::string text = cTextAt(reader, 0, data.size());
    expectPadded(data, text.size() + 1);
    return text;
}

uint32_t piplNumber(const std::string& data) {
    Reader reader(data);
    const uint32_t value = reader.u32();
    reader.expectEnd();
    return value;
}

PiplTerminology piplTerminology(const std::string& data) {
    Reader reader(data);
    PiplTerminology terminology;
    terminology.version = reader.u32();
    terminology.eventClass = reader.u32();
    terminology.eventCode = reader.u32();
    terminology.resourceId = reader.u16();
    // The version, class, code and resource id take 4 + 4 + 4 + 2 = 14 bytes before the text; a
    // text "ab" then ends at 17, so the data must be 20 bytes with three NULs.
    terminology.uniqueText = cTextAt(reader, 14, data.size());
    expectPadded(data, 14 + terminology.uniqueText.size() + 1);
    return terminology;
}

Aete parseAete(const std::string& bytes) {
    Reader reader(bytes);
    Aete aete;
    aete.reserved = reader.u16();
    aete.major = reader.byte();
    aete.minor = reader.byte();
    aete.language = reader.u16();
    aete.script = reader.u16();
    for (uint16_t n = reader.u16(); n > 0; --n)
        aete.suites.push_back(readSuite(reader));
    reader.expectEnd();
    return aete;
}

std::string fourCharText(uint32_t code) {
    std::string text;
    // The top byte comes first: 0x41424344 gives "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>(code >> shift & 0xFF);
    return text;
}
