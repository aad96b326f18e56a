// The description files shipped in the install tree, read by the library's
// own parser: every command must be one the library can start, and the
// transfer flags must turn each application's axes without mirroring the
// mesh where the application's handedness matches Ardune's.
#include "AppCommands.h"
#include "AppRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Shipped {
    const char* id;
    const char* name;
    const char* extension;
    const char* editProgram; // "" when the application has no send program
    bool mirrored;           // the mesh changes handedness on the way
};

const Shipped kShipped[] = {
    {"Photoshop", "Photoshop", ".qev", "QevmarkToPhotoshop.exe", false},
    {"Maya", "Maya", ".ma", "QevmarkToMaya.exe", false},
    {"Max", "3ds Max", ".qev", "QevmarkToMax.exe", false},
    {"Cinema4D", "Cinema 4D", ".qev", "QevmarkToCinema4D.exe", true},
    {"Modo", "Modo", ".qev", "", false},
};

QevAppInfo shipped(const char* id) {
    AppInfoFileParser parser;
    const std::string path = std::string(QEV_TREE_DIR) + "/QevApps/" + id + "/Qev_Info.txt";
    EXPECT_TRUE(parser.parseFile(TextString(path.c_str()))) << path;
    return parser.record();
}

// Started by launchFile: a program inside the application's folder whose
// name ends in ".exe" exactly, so no blank may stand before the quote.
void expectStartable(const TextString& command, const char* id, const char* key) {
    const CommandParts parts = splitCommand(command);
    const std::string program = parts.program.text();
    EXPECT_TRUE(isProgramNameInsideFolder(parts.program)) << id << " " << key;
    ASSERT_GE(program.size(), 4u) << id << " " << key;
    EXPECT_EQ(program.substr(program.size() - 4), ".exe") << id << " " << key;
}

TEST(ShippedDescriptions, NameStartableCommandsAndMatchingFlags) {
    for (const Shipped& s : kShipped) {
        const QevAppInfo app = shipped(s.id);
        EXPECT_STREQ(app.name.text(), s.name) << s.id;
        EXPECT_STREQ(app.extension.text(), s.extension) << s.id;
        EXPECT_EQ(app.version, 1) << s.id;
        expectStartable(app.locateCommand, s.id, "LOCATE_COMMAND");
        expectStartable(app.initCommand, s.id, "INIT_COMMAND");
        EXPECT_STREQ(app.editCommand.isEmpty() ? "" : app.editCommand.text(), s.editProgram)
            << s.id;
        if (*s.editProgram)
            expectStartable(app.editCommand, s.id, "EDIT_COMMAND");

        QevAppInfo copy = app;
        const IOPrefs prefs = ioPrefsFor(&copy);
        EXPECT_EQ(prefs.exportMirrored, s.mirrored) << s.id;
        EXPECT_EQ(prefs.importMirrored, s.mirrored) << s.id;
    }
}

// The sender to Photoshop turns the mesh itself, so the library must not.
TEST(ShippedDescriptions, PhotoshopLeavesTheMeshToItsSender) {
    EXPECT_EQ(shipped("Photoshop").flags & 0xFFu, 0u);
}

} // namespace
