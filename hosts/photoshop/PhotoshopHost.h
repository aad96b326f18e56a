// Photoshop as an automation plug-in meets it: the basic suite and the four
// suites the plug-in asks for, each call recorded as a line of text, with
// any call made to fail on demand. Get answers the target layer's name,
// and Play("export3DModel") writes the layer's files at the path the
// plug-in gives.
//
// A call is recorded as "Suite.Operation arguments", its outputs after
// " -> ": descriptors, references and handles are named d1, r1, h1 in the
// order they were made; four-character codes are quoted ('Nm  '); type ids
// made by StringIDToTypeID show their string; texts are in double quotes
// with a NUL shown as \0.
#pragma once

#include "PsActionSuites.h"
#include "PsHandleSuite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The error a failing call gives unless a test names another.
constexpr PsError kHostFailure = -1;

// What Photoshop writes when the plug-in plays the export: the OBJ at the
// alias's path, the MTL beside it (".mtl" in place of ".obj") and the
// texture in the same folder. An empty obj writes nothing at all, as for a
// layer that is no 3D layer. A writer, when set, is called with the alias's
// path in place of writing these texts, so a huge export streams to disk;
// it must not throw (the call comes from inside the plug-in).
struct ExportFiles {
    std::string obj;
    std::string mtl;
    std::string textureName;
    std::string texture;
    std::function<void(const std::string& objPath)> writer;
};

// The world as the export found it, before writing anything.
struct ExportSeen {
    bool played = false;
    std::string path; // the alias's text up to its NUL
    std::string currentFolder;
    std::vector<std::string> folderNames; // entries of the export's folder
};

class PhotoshopHost {
  public:
    // The suites serve this host from construction to destruction; there is
    // one host at a time.
    PhotoshopHost();
    ~PhotoshopHost();
    PhotoshopHost(const PhotoshopHost&) = delete;
    PhotoshopHost& operator=(const PhotoshopHost&) = delete;

    // Calls an entry as Photoshop does, with this host's message.
    PsError call(PsAutomationEntry entry, const char* caller, const char* selector);

    // --- What Photoshop answers
    std::string layerName = "Head";
    bool layerHasName = true;
    PsTypeID layerNameType = kPsTypeText;
    ExportFiles exportFiles;

    // --- Faults
    // Every call whose record starts with prefix fails with error (a handle
    // that cannot be made is null; a lock gives no address). A failing
    // GetString writes bytes into the buffer first, as a careless host may.
    void failCalls(const std::string& prefix, PsError error = kHostFailure);
    void clearFailures() { failures_.clear(); }
    // AcquireSuite of that suite answers success but no suite.
    std::string withheldSuite;
    // The message the entries get; basic may be set to null.
    PsMessageData message{};

    // --- What happened
    std::vector<std::string> calls;
    ExportSeen exportSeen;
    // Descriptors, references and handles made and not yet freed.
    int liveObjects() const;
    // Suites acquired minus suites released, over all suites.
    int heldSuites() const;
    // Calls that named an object this host never made or had freed.
    int misuses = 0;
    // The calls recorded since the given index.
    std::vector<std::string> callsFrom(size_t first) const;

  private:
    friend struct SuiteServer; // the suites' entry points (PhotoshopHost_win32.cpp)
    struct Item;
    struct Descriptor;
    struct Object; // a reference or a handle
    PsTypeID typeId(const std::string& stringId);
    std::vector<std::pair<std::string, PsError>> failures_;
    std::map<const void*, std::unique_ptr<Descriptor>> descriptors_;
    std::map<const void*, std::unique_ptr<Object>> references_;
    std::map<const void*, std::unique_ptr<Object>> handles_;
    std::map<std::string, PsTypeID> typeIds_;
    std::map<std::string, int> acquired_;
    int made_ = 0;
};

// The entries of a folder (given with its trailing separator), without "."
// and ".."; empty when it is missing.
std::vector<std::string> folderNames(const std::string& folder);
// The process's current folder.
std::string currentFolder();

// A text as the record shows it: in double quotes, NUL as \0.
std::string quotedText(const char* bytes, size_t size);
