// Modo as a plug-in module meets it: the module is created through its
// entry, its servers and their tags are read, a loader is picked by its
// class and file pattern, and a saver by its class and file type. Each
// recognize, load or save gets a fresh server instance, as Modo does. The
// host records the module's log; the module must outlive nothing of it.
#pragma once

#include "LxInterfaces.h"
#include "ModoScene.h"

#include <string>
#include <vector>

using LxModuleEntry = LxResult (*)(LxHost*, LxModule**);

struct ModoTag {
    std::string key;
    std::string value;
    unsigned flags = 0;
};

struct ModoServer {
    std::string name;
    std::vector<std::string> interfaces;
    std::vector<ModoTag> tags;
    LxFactory* factory = nullptr;

    bool has(const std::string& interfaceName) const;
    std::string tag(const std::string& key) const; // "" when missing
};

struct ModoLogEntry {
    std::string subsystem;
    std::string kind; // "header", "info" or "error"
    std::string text;
};

// A progress monitor that records its total and steps and reports a
// cancel from the given step on (0: never).
class ModoMonitor final : public LxMonitor {
  public:
    uint64_t total = 0;
    uint64_t stepped = 0;
    unsigned steps = 0;
    unsigned cancelAtStep = 0;

    unsigned addRef() override { return 1; }
    unsigned release() override { return 1; }
    void* query(const char*) override { return nullptr; }
    LxResult initialize(uint64_t count) override;
    LxResult step(uint64_t count) override;
};

class ModoHost final : public LxHost {
  public:
    // Creates the module and reads its servers.
    explicit ModoHost(LxModuleEntry entry);
    ~ModoHost();
    ModoHost(const ModoHost&) = delete;
    ModoHost& operator=(const ModoHost&) = delete;

    LxResult created() const { return created_; }
    LxModule* module() const { return module_; }
    const std::vector<ModoServer>& servers() const { return servers_; }

    // The loader whose "loader.classList" names "scene2" and whose
    // "loader.dosPattern" matches the file's name; null when none does.
    const ModoServer* loaderFor(const std::string& fileName) const;
    const ModoServer* saverFor(const std::string& outClass, const std::string& dosType) const;

    LxResult recognize(const std::string& fileName, std::string* itemType = nullptr);
    LxResult load(const std::string& fileName, ModoScene& scene, LxMonitor* monitor = nullptr);
    LxResult verify(ModoScene& scene, bool withMessage = true);
    LxResult save(ModoScene& scene, const std::string& fileName, LxMonitor* monitor = nullptr);

    std::vector<ModoLogEntry> log;
    // The log's lines ("info: ..." / "error: ..."), headers left out.
    std::vector<std::string> logLines() const;

    // ---- LxHost
    unsigned addRef() override { return 1; }
    unsigned release() override { return 1; }
    void* query(const char*) override { return nullptr; }
    void logHeader(const char* subsystem, const char* format, const char* version,
                   const char* notice) override;
    void logLine(const char* subsystem, bool error, const char* text) override;

  private:
    // A new instance of the server, as the interface asked for (released
    // by the caller together with the instance).
    template <class I> I* spawn(const ModoServer& server, const char* interfaceName);

    LxResult created_ = kLxFailed;
    LxModule* module_ = nullptr;
    std::vector<ModoServer> servers_;
};

// True when the name matches one of the ';'-separated "*.ext" patterns,
// ignoring case as Windows does.
bool modoPatternMatches(const std::string& patterns, const std::string& fileName);
