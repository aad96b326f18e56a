/*
 * Checks the hub and apps path texts, surroundWith, readProjectFolder and MVDiskServer's directory
 * calls against fixed cases, using files written into scratch folders. readProjectFolder goes
 * through the small-file reader, so that reader's byte limit and its refusal of CRLF show up here
 * as an empty result.
 */
#include "DiskServer.h"
// Target-application settings: the path builders, quoting, and how the
// project folder is read from the bytes Ardune writes. Runs in every build.
#include "TargetAppSettings.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// appsFolderFile ends at the app's folder with no trailing separator, so the caller's / is the
// only separator between it and the file.
TEST(TargetAppPaths, BuildersJoinTheHubAndAppsFolders) {
    EXPECT_STREQ(hubApplicationFile().text(),
                 "C:\\Users\\Public\\Marovek\\Qevmark\\Qev_Application.txt");
    EXPECT_STREQ(hubProjectPathFile().text(),
                 "C:\\Users\\Public\\Marovek\\Qevmark\\Qev_ProjectPath.txt");
    // Callers append their sub-path with a forward slash.
    EXPECT_STREQ((appsFolderFile("Photoshop") + "/Qev_LoadTextures.ads").text(),
                 "C:\\Users\\Public\\Marovek\\QevApps\\Photoshop/Qev_LoadTextures.ads");
}

// A null text is wrapped like an empty one, and an empty wrap leaves the text unchanged.
TEST(TargetAppPaths, SurroundWithPutsTheWrapOnBothSides) {
    EXPECT_STREQ(surroundWith("C:\\a b\\s.ads", "\"").text(), "\"C:\\a b\\s.ads\"");
    EXPECT_STREQ(surroundWith("", "\"").text(), "\"\"");
    EXPECT_STREQ(surroundWith(TextString(), "\"").text(), "\"\"");
    EXPECT_STREQ(surroundWith("abc", "").text(), "abc");
    EXPECT_STREQ(surroundWith("abc", "**").text(), "**abc**");
}

struct ProjectFileCase {
    const char* name;
    std::string bytes;
    std::string folder; // "" for the empty text
};

// Maps null to an empty string, so a null result and an empty one compare alike.
std::string textOf(const TextString& text) {
    return text.text() ? text.text() : "";
}

// Only one trailing LF or a lone trailing CR is dropped; of two LFs, the first stays in the
// folder. A CRLF file and a file over 4096 bytes read as empty, as do a missing file and a null
// path.
TEST(ProjectFolder, OnlyALineEndIsDropped) {
    const std::string folder = makeScratchFolder("projectFolder");
    const ProjectFileCase cases[] = {
        {"one LF", "C:\\Proj\\Scene\n", "C:\\Proj\\Scene"},
        {"no line end keeps the last letter", "C:\\Proj\\Scene", "C:\\Proj\\Scene"},
        {"lone CR", "C:\\Proj\\Scene\r", "C:\\Proj\\Scene"},
        {"only the last of two LF", "C:\\Proj\\Scene\n\n", "C:\\Proj\\Scene\n"},
        {"CR LF is refused by the small-file reader", "C:\\Proj\\Scene\r\n", ""},
        {"empty file", "", ""},
        {"a line end alone", "\n", ""},
        {"4096 bytes", std::string(4095, 'p') + "\n", std::string(4095, 'p')},
        {"4097 bytes", std::string(4097, 'p'), ""},
    };
    for (const ProjectFileCase& c : cases) {
        const std::string path = folder + "Qev_ProjectPath.txt";
        writeBytes(path, c.bytes);
        EXPECT_EQ(textOf(readProjectFolder(path.c_str())), c.folder) << c.name;
    }
    EXPECT_TRUE(readProjectFolder((folder + "missing.txt").c_str()).isEmpty());
    EXPECT_TRUE(readProjectFolder(TextString()).isEmpty());
}

// createDirectory makes only the last level. It fails when the folder already exists or its parent
// is missing, and then makes nothing. isDirectory is false for a file, an empty path and a null
// one.
TEST(ProjectFolder, FoldersAreMadeOneLevelAtATime) {
    const std::string folder = makeScratchFolder("makeOneFolder");
    const std::string made = folder + "Scene";
    EXPECT_FALSE(MVDiskServer::isDirectory(made.c_str()));
    EXPECT_TRUE(MVDiskServer::createDirectory(made.c_str()));
    EXPECT_TRUE(MVDiskServer::isDirectory(made.c_str()));
    EXPECT_FALSE(MVDiskServer::createDirectory(made.c_str())) << "exists already";
    EXPECT_FALSE(MVDiskServer::createDirectory((folder + "a/b").c_str())) << "missing parent";
    EXPECT_FALSE(pathExists(folder + "a"));

    writeBytes(folder + "file.txt", "x");
    EXPECT_FALSE(MVDiskServer::isDirectory((folder + "file.txt").c_str()));
    EXPECT_FALSE(MVDiskServer::isDirectory(""));
    EXPECT_FALSE(MVDiskServer::isDirectory(TextString()));
    EXPECT_FALSE(MVDiskServer::createDirectory(""));
}

} // namespace
