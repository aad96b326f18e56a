// The plug-in's resources as Photoshop reads them, in both builds: the
// property list that tells what the plug-in is and where its code starts,
// and the terminology that names its action for scripts.
#include "PluginLibrary.h"
#include "PluginResources.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Collects the property keys in order so the layout can be matched as one list.
std::vector<uint32_t> keysOf(const Pipl& pipl) {
    std::vector<uint32_t> keys;
    for (const PiplProperty& property : pipl.properties)
        keys.push_back(property.key);
    return keys;
}

// Reads PiPL resource 16000 from the module and checks its header, key order and each value.
// codeKey is the one key that differs between the 64-bit and 32-bit builds.
void expectPipl(const std::string& file, uint32_t codeKey) {
    const Pipl pipl = parsePipl(readModuleResource(file, "PiPL", 16000));
    EXPECT_EQ(pipl.reserved, 1);
    EXPECT_EQ(pipl.version, 0u);
    // ASSERT stops here on a mismatch, because the checks below index properties by the positions
    // in this key order.
    ASSERT_THAT(keysOf(pipl), ElementsAre('kind', 'name', 'catg', 'vers', codeKey, 'enbl', 'hstm'));
    for (const PiplProperty& property : pipl.properties) {
        EXPECT_EQ(property.vendor, uint32_t('8BIM')) << fourCharText(property.key);
        EXPECT_EQ(property.id, 0u) << fourCharText(property.key);
    }
    // Indices 0 to 6 follow the key order asserted above; each value is read with the decoder
    // matching its storage.
    EXPECT_EQ(piplNumber(pipl.properties[0].data), uint32_t('8LIZ'));
    EXPECT_EQ(piplPascalText(pipl.properties[1].data), "QevPlugIn...");
    EXPECT_EQ(piplPascalText(pipl.properties[2].data), "AdobeSDK");
    EXPECT_EQ(piplNumber(pipl.properties[3].data), 0x00010000u);
    EXPECT_EQ(piplCText(pipl.properties[4].data), "QevPluginMain");
    EXPECT_EQ(piplCText(pipl.properties[5].data), "true");
    const PiplTerminology terminology = piplTerminology(pipl.properties[6].data);
    EXPECT_EQ(terminology.version, 0u);
    EXPECT_EQ(terminology.eventClass, uint32_t('AuFi'));
    EXPECT_EQ(terminology.eventCode, uint32_t('AuFi'));
    // This resourceId equals the id under which expectAete reads the aete resource.
    EXPECT_EQ(terminology.resourceId, 16000);
    EXPECT_EQ(terminology.uniqueText, "adc931a0-cfe2-11d5-98bf-00b0d0204936");
}

// Expects exactly one suite with exactly one event and no parameters, whose event class and code
// match the PiPL terminology.
void expectAete(const std::string& file) {
    const Aete aete = parseAete(readModuleResource(file, "aete", 16000));
    EXPECT_EQ(aete.reserved, 1);
    EXPECT_EQ(aete.major, 1);
    EXPECT_EQ(aete.minor, 0);
    EXPECT_EQ(aete.language, 0);
    EXPECT_EQ(aete.script, 0);
    ASSERT_EQ(aete.suites.size(), 1u);
    const AeteSuite& suite = aete.suites[0];
    EXPECT_EQ(suite.name, "Testing");
    EXPECT_EQ(suite.description, "Adobe example plug-ins");
    EXPECT_EQ(suite.code, uint32_t('AuFi'));
    EXPECT_EQ(suite.level, 1);
    EXPECT_EQ(suite.version, 1);
    // Summing the three counts checks all of them in one expectation; none may be non-zero.
    EXPECT_EQ(suite.classes + suite.comparisons + suite.enumerations, 0);
    ASSERT_EQ(suite.events.size(), 1u);
    const AeteEvent& event = suite.events[0];
    EXPECT_EQ(event.name, "Qev Plugin");
    EXPECT_EQ(event.description, "No comment");
    EXPECT_EQ(event.eventClass, uint32_t('AuFi'));
    EXPECT_EQ(event.eventCode, uint32_t('AuFi'));
    EXPECT_EQ(event.replyType, uint32_t('null'));
    EXPECT_EQ(event.replyDescription, "");
    EXPECT_EQ(event.replyFlags, 0);
    EXPECT_EQ(event.directType, uint32_t('#ImR'));
    EXPECT_EQ(event.directDescription, "");
    EXPECT_EQ(event.directFlags, 0xB000);
    EXPECT_THAT(event.parameters, IsEmpty());
}

TEST(PluginResources, SixtyFourBitPlugIn) {
    expectPipl(QEV_PLUGIN_FILE, '8664');
    expectAete(QEV_PLUGIN_FILE);
    // The code property names an entry the module really exports.
    PluginLibrary plugin(QEV_PLUGIN_FILE);
    // Loads the module so the name read from the code property is checked against its real
    // exports.
    EXPECT_NE(plugin.entry("QevPluginMain"), nullptr);
}

TEST(PluginResources, ThirtyTwoBitPlugIn) {
    // Checked first so that a missing 32-bit module fails with a message naming the build script,
    // not inside the parser.
    ASSERT_FALSE(readModuleResource(QEV_X86_PLUGIN_FILE, "PiPL", 16000).empty())
        << QEV_X86_PLUGIN_FILE << " (built by scripts/build.sh)";
    expectPipl(QEV_X86_PLUGIN_FILE, 'wx86');
    expectAete(QEV_X86_PLUGIN_FILE);
}

// The checks above mean something only if a stray byte fails them.
TEST(PluginResources, ReadersRefuseAStrayByte) {
    const std::string pipl = readModuleResource(QEV_PLUGIN_FILE, "PiPL", 16000);
    const std::string aete = readModuleResource(QEV_PLUGIN_FILE, "aete", 16000);
    ASSERT_FALSE(pipl.empty());
    ASSERT_FALSE(aete.empty());
    // Dropping the last byte or appending a zero must both throw, so the parsers must consume the
    // data exactly to its end.
    EXPECT_THROW(parsePipl(pipl.substr(0, pipl.size() - 1)), std::runtime_error);
    EXPECT_THROW(parsePipl(pipl + '\0'), std::runtime_error);
    EXPECT_THROW(parseAete(aete.substr(0, aete.size() - 1)), std::runtime_error);
    EXPECT_THROW(parseAete(aete + '\0'), std::runtime_error);
    // A count of 3 and "abc" leave a non-zero byte ahead of the zeros; the reader must refuse that
    // stray byte.
    EXPECT_THROW(piplPascalText(std::string("\x03"
                                            "abc"
                                            "\x01",
                                            4 + 1) +
                                std::string(3, '\0')),
                 std::runtime_error);
    // The explicit length 8 keeps the embedded zeros and the trailing x after the terminator,
    // which must be refused.
    EXPECT_THROW(piplCText(std::string("true\0\0\0x", 8)), std::runtime_error);
}

} // namespace
