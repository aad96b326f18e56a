/*
 * Runs a plug-in module inside a test host. The constructor calls the module's entry with this
 * host, then reads each server's name, interfaces and tags into servers_. Before each call,
 * loaderFor and saverFor pick a server by its tags. recognize, load, verify and save each spawn a
 * fresh instance of that server, use it once and release it. The destructor releases every factory
 * and then the module. Through logHeader and logLine, the module's log reaches the public log
 * vector.
 */
#include "ModoHost.h"

#include <cctype>
#include <cstring>

namespace {

// Works on a copy and lowers each byte through unsigned char, so bytes above 127 never reach
// tolower as negative values.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Splits the list at spaces and semicolons and compares each word exactly. Because the test is
// start <= size, a last empty word is tried too, so an empty list matches only an empty word. For
// "a;b" and "b": "a" fails, then start is 2, end falls back to 3 and "b" matches.
bool listHas(const std::string& list, const std::string& word) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of(" ;", start);
        if (end == std::string::npos)
            end = list.size();
        if (list.compare(start, end - start, word) == 0)
            return true;
        // Past the last word, start becomes size + 1, which ends the loop.
        start = end + 1;
    }
    return false;
}

// The message sink handed to a saver's verify. Its reference counting counts nothing, it answers
// no query and it drops every message, so a stack instance can be passed by pointer.
class HostMessage final : public LxMessage {
  public:
    unsigned addRef() override { return 1; }
    unsigned release() override { return 1; }
    void* query(const char*) override { return nullptr; }
    void setMessage(LxResult, const char*) override {}
};

} // namespace

// Splits at ';' only. Both sides are lowercased, so "*.LWO;*.lxo" matches "Model.lwo" through the
// suffix ".lwo". A pattern without a leading '*', and a lone "*", must equal the whole name. An
// empty list matches nothing.
bool modoPatternMatches(const std::string& patterns, const std::string& fileName) {
    const std::string name = lower(fileName);
    size_t start = 0;
    while (start < patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = lower(patterns.substr(start, end - start));
        // The size test keeps a one-character "*" out of the suffix branch.
        if (pattern.size() > 1 && pattern[0] == '*') {
            const std::string tail = pattern.substr(1);
            if (name.size() >= tail.size() &&
                name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        } else if (pattern == name) {
            return true;
        }
        // A trailing ';' moves start to size, so no empty pattern is tested.
        start = end + 1;
    }
    return false;
}

// Records the total only and does not reset stepped or steps.
LxResult ModoMonitor::initialize(uint64_t count) {
    total = count;
    return kLxOk;
}

LxResult ModoMonitor::step(uint64_t count) {
    stepped += count;
    ++steps;
    // With cancelAtStep 3, the first two steps return kLxOk and the third and every later step
    // return kLxAborted.
    return cancelAtStep != 0 && steps >= cancelAtStep ? kLxAborted : kLxOk;
}

bool ModoServer::has(const std::string& interfaceName) const {
    for (const std::string& i : interfaces)
        if (i == interfaceName)
            return true;
    return false;
}

// The first tag with the key wins. A missing tag and an empty value both give "".
std::string ModoServer::tag(const std::string& key) const {
    for (const ModoTag& t : tags)
        if (t.key == key)
            return t.value;
    return "";
}

ModoHost::ModoHost(LxModuleEntry entry) {
    // Without an entry, created_ keeps its default and servers_ stays empty.
    if (!entry)
        return;
    // The module receives this host, so its logHeader and logLine calls can land in log.
    created_ = entry(this, &module_);
    // A failed result or a null module leaves servers_ empty. The destructor checks module_ before
    // releasing it.
    if (lxFailed(created_) || !module_)
        return;
    for (unsigned i = 0; i < module_->serverCount(); ++i) {
        ModoServer server;
        const char* name = nullptr;
        // A server whose name or factory can't be read is skipped, so positions in servers_ need
        // not match the module's indices.
        if (module_->serverName(i, &name) != kLxOk ||
            module_->serverFactory(i, &server.factory) != kLxOk)
            continue;
        server.name = name;
        for (unsigned k = 0; k < server.factory->interfaceCount(); ++k)
            server.interfaces.emplace_back(server.factory->interfaceName(k));
        // Tags come from a spawned instance's tag-description interface. A server without one
        // keeps an empty tag list.
        if (auto* tags = spawn<LxTagDescription>(server, kLxTagDescriptionInterface)) {
            for (unsigned k = 0; k < tags->count(); ++k) {
                LxTagInfo info{};
                if (tags->describe(k, &info) == kLxOk)
                    server.tags.push_back(ModoTag{info.key, info.value, info.flags});
            }
            tags->release();
        }
        // The copy keeps the factory pointer, and the destructor releases it exactly once.
        servers_.push_back(server);
    }
}

ModoHost::~ModoHost() {
    // Factories are released before the module that handed them out.
    for (ModoServer& server : servers_)
        server.factory->release();
    if (module_)
        module_->release();
}

// Spawns a new instance, asks it for the interface and drops the spawn's own reference. When the
// query gives null, the instance is still released and null is returned.
template <class I> I* ModoHost::spawn(const ModoServer& server, const char* interfaceName) {
    LxObject* instance = nullptr;
    if (server.factory->spawn(&instance) != kLxOk || !instance)
        return nullptr;
    I* found = static_cast<I*>(instance->query(interfaceName));
    instance->release(); // the interface holds the instance now
    return found;
}

// Among the servers passing all three tests, the first in module order wins.
const ModoServer* ModoHost::loaderFor(const std::string& fileName) const {
    for (const ModoServer& server : servers_)
        if (server.has(kLxLoaderInterface) && listHas(server.tag("loader.classList"), "scene2") &&
            modoPatternMatches(server.tag("loader.dosPattern"), fileName))
            return &server;
    return nullptr;
}

// outClass must match exactly, while dosType is compared case-insensitively.
const ModoServer* ModoHost::saverFor(const std::string& outClass,
                                     const std::string& dosType) const {
    for (const ModoServer& server : servers_)
        if (server.has(kLxSaverInterface) && server.tag("saver.outClass") == outClass &&
            lower(server.tag("saver.dosType")) == lower(dosType))
            return &server;
    return nullptr;
}

// Returns kLxNotFound when no loader matches the name or none can be spawned.
LxResult ModoHost::recognize(const std::string& fileName, std::string* itemType) {
    const ModoServer* server = loaderFor(fileName);
    LxLoader* loader = server ? spawn<LxLoader>(*server, kLxLoaderInterface) : nullptr;
    if (!loader)
        return kLxNotFound;
    LxLoadTarget target{nullptr};
    const LxResult result = loader->recognize(fileName.c_str(), &target);
    // The loader's item type is copied into the string before cleanup and release run. A null type
    // gives "".
    if (itemType)
        *itemType = target.itemType ? target.itemType : "";
    loader->cleanup();
    loader->release();
    return result;
}

// Each load looks the loader up again and uses a fresh instance, which is cleaned up and released
// whatever the result.
LxResult ModoHost::load(const std::string& fileName, ModoScene& scene, LxMonitor* monitor) {
    const ModoServer* server = loaderFor(fileName);
    LxLoader* loader = server ? spawn<LxLoader>(*server, kLxLoaderInterface) : nullptr;
    if (!loader)
        return kLxNotFound;
    const LxResult result = loader->loadObject(fileName.c_str(), &scene, monitor);
    loader->cleanup();
    loader->release();
    return result;
}

LxResult ModoHost::verify(ModoScene& scene, bool withMessage) {
    // The saver is the one whose outClass is "scene2" and whose dosType is "qev" in any case.
    const ModoServer* server = saverFor("scene2", "qev");
    LxSaver* saver = server ? spawn<LxSaver>(*server, kLxSaverInterface) : nullptr;
    if (!saver)
        return kLxNotFound;
    HostMessage message;
    // The stack message outlives this call. Passing null when withMessage is false asks for no
    // messages.
    const LxResult result = saver->verify(&scene, withMessage ? &message : nullptr);
    // Savers are only released, with no cleanup call as loaders get.
    saver->release();
    return result;
}

LxResult ModoHost::save(ModoScene& scene, const std::string& fileName, LxMonitor* monitor) {
    const ModoServer* server = saverFor("scene2", "qev");
    LxSaver* saver = server ? spawn<LxSaver>(*server, kLxSaverInterface) : nullptr;
    if (!saver)
        return kLxNotFound;
    const LxResult result = saver->save(&scene, fileName.c_str(), monitor);
    saver->release();
    return result;
}

// Each non-header entry becomes kind, ": " and text, so {"lwo", "error", "bad"} gives "error:
// bad".
std::vector<std::string> ModoHost::logLines() const {
    std::vector<std::string> lines;
    for (const ModoLogEntry& entry : log)
        if (entry.kind != "header")
            lines.push_back(entry.kind + ": " + entry.text);
    return lines;
}

// Null arguments become "". Format "A", version "1" and notice "n" give the text "A 1: n" under
// kind "header".
void ModoHost::logHeader(const char* subsystem, const char* format, const char* version,
                         const char* notice) {
    log.push_back(ModoLogEntry{subsystem ? subsystem : "", "header",
                               std::string(format ? format : "") + " " + (version ? version : "") +
                                   ": " + (notice ? notice : "")});
}

void ModoHost::logLine(const char* subsystem, bool error, const char* text) {
    log.push_back(
        ModoLogEntry{subsystem ? subsystem : "", error ? "error" : "info", text ? text : ""});
}
