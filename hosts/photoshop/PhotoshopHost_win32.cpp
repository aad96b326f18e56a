/*
 * Implements PhotoshopHost on Windows. SuiteServer's static functions fill the five suite tables,
 * and each entry first builds its record text, then checks it against the test's failure prefixes,
 * then records it and acts on the host reached through g_host. Descriptors, references and handles
 * live in the host's maps, keyed by their own address; that address is also the opaque pointer the
 * plug-in holds. One counter names them d1, r1, h1 and so on. The constructor makes the host
 * current and puts the basic suite in the message, and AcquireSuite hands out the other four
 * tables by name and version.
 */
#include "PhotoshopHost.h"

#include "PluginResources.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>

// One value of a descriptor. type says which field holds it: 'long' uses integer, 'alis' uses
// alias and the text type uses text. alias stores only the handle's pointer; the handle stays in
// handles_ and is looked up again when the export plays.
struct PhotoshopHost::Item {
    PsTypeID type = 0;
    int32_t integer = 0;
    std::string text;
    PsHandle alias = nullptr;
};

// name is the record name, such as d1. items holds one value per key, so a second put under the
// same key replaces the first.
struct PhotoshopHost::Descriptor {
    std::string name;
    std::map<PsKeyID, Item> items;
};

// bytes is a handle's memory, sized at Handle.New and zero-filled by resize. A reference is made
// with no bytes.
struct PhotoshopHost::Object {
    std::string name;
    std::vector<char> bytes;
};

namespace {

// Set by a host's constructor and cleared by that host's destructor. Every suite entry reaches the
// host through it, but only the three basic-suite entries check it for null.
PhotoshopHost* g_host = nullptr;
// Answered by AcquireSuite for a name and version that tableFor does not know, and by the basic
// suite when no host is current.
constexpr PsError kUnknownSuite = -2;

// Gives the folder part of a path with its trailing separator, as folderNames expects:
// "out\head.obj" gives "out\". A bare file name gives an empty text.
std::string folderOf(const std::string& path) {
    const size_t split = path.find_last_of("\\/");
    return split == std::string::npos ? std::string() : path.substr(0, split + 1);
}

// Replaces the file's contents with the bytes as they are; binary mode keeps line ends unchanged.
// A file that cannot be opened is not written, and no error is reported.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

std::string currentFolder() {
    char path[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, path);
    return path;
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // folder + "*" matches every entry in the folder, so the folder needs its trailing separator:
    // "out" without one gives the pattern "out*".
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // The first entry comes from FindFirstFileA, so the body runs before the first FindNextFileA
    // call. The "." and ".." entries are dropped.
    do
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Copies all size bytes, embedded NULs included, so a NUL shows as the two characters \0 instead
// of ending the text: the bytes a, NUL, b print as "a\0b" inside quotes.
std::string quotedText(const char* bytes, size_t size) {
    std::string text = "\"";
    for (size_t i = 0; i < size; ++i)
        text += bytes[i] == '\0' ? std::string("\\0") : std::string(1, bytes[i]);
    return text + "\"";
}

// The suites' entry points: plain functions, as the plug-in calls them,
// serving the one current host.
struct SuiteServer {
    using Host = PhotoshopHost;

    // Dereferences g_host without a check, so every entry outside the basic suite assumes a host
    // is current.
    static Host& host() { return *g_host; }

    // True (with error set, and the call recorded as failed) when the test
    // made this call fail.
    static bool fails(const std::string& text, PsError& error) {
        // A prefix matches when the record text starts with it: "Descriptor." fails every
        // descriptor call, and an empty prefix fails everything. The first match in the order
        // added supplies the error. The call is recorded with " -> fail", and the caller then
        // skips its own record.
        for (const auto& failure : host().failures_)
            if (text.compare(0, failure.first.size(), failure.first) == 0) {
                error = failure.second;
                host().calls.push_back(text + " -> fail");
                return true;
            }
        return false;
    }
    static void record(const std::string& text) { host().calls.push_back(text); }

    // A value issued by StringIDToTypeID prints as its string. Any other value prints as a quoted
    // four-character code. The reverse search is linear over typeIds_.
    static std::string code(uint32_t value) {
        for (const auto& entry : host().typeIds_)
            if (entry.second == value)
                return entry.first;
        return "'" + fourCharText(value) + "'";
    }

    // Looks up a pointer the plug-in passed in. An unknown or already freed pointer adds one
    // misuse and gives null. Each lookup counts separately, so putAlias with both an unknown
    // descriptor and an unknown handle adds two misuses.
    template <typename Map>
    static typename Map::mapped_type::element_type* find(Map& map, const void* p) {
        const auto found = map.find(p);
        if (found != map.end())
            return found->second.get();
        ++host().misuses;
        return nullptr;
    }
    // Unlike find, naming never counts a misuse; an unknown pointer prints as ?.
    template <typename Map> static std::string nameOf(Map& map, const void* p) {
        const auto found = map.find(p);
        return found == map.end() ? "?" : found->second->name;
    }
    static std::string nameOf(PsActionDescriptor d) { return nameOf(host().descriptors_, d); }
    static std::string nameOf(PsActionReference r) { return nameOf(host().references_, r); }
    static std::string nameOf(PsHandle h) { return nameOf(host().handles_, h); }

    // Records the call, then forgets the object; a failing call keeps it.
    template <typename Map>
    static PsError freeIn(Map& map, const void* p, const std::string& operation) {
        // The name is taken before the erase, because nameOf would show ? afterwards. Freeing an
        // unknown pointer is still recorded; it then adds a misuse and answers kPsErrParameter.
        const std::string text = operation + nameOf(map, p);
        PsError error = 0;
        if (fails(text, error))
            return error;
        record(text);
        if (!find(map, p))
            return kPsErrParameter;
        map.erase(p);
        return kPsNoError;
    }

    // One counter serves descriptors, references and handles, so the numbers interleave:
    // Descriptor.Make, then Handle.New, then Descriptor.Make give d1, h2, d3.
    static std::string nextName(char prefix) {
        return std::string(1, prefix) + std::to_string(++host().made_);
    }
    static PsActionDescriptor newDescriptor() {
        auto made = std::make_unique<Host::Descriptor>();
        made->name = nextName('d');
        // The descriptor's address is both the map key and the pointer the plug-in gets, so
        // lookups go straight from the plug-in's pointer. The unique_ptr in the map owns the
        // descriptor until Free.
        const auto key = static_cast<const void*>(made.get());
        host().descriptors_[key] = std::move(made);
        return static_cast<PsActionDescriptor>(const_cast<void*>(key));
    }
    // Works like newDescriptor but for references and handles, keyed by the new object's address.
    static void* newObject(std::map<const void*, std::unique_ptr<Host::Object>>& map, char prefix,
                           size_t size) {
        auto made = std::make_unique<Host::Object>();
        made->name = nextName(prefix);
        made->bytes.resize(size);
        void* key = made.get();
        map[key] = std::move(made);
        return key;
    }

    // --- basic suite
    static PsError PS_API acquireSuite(const char* name, int32_t version, const void** suite) {
        // With no current host the call answers kUnknownSuite and records nothing.
        if (!g_host)
            return kUnknownSuite;
        const std::string text = "Basic.AcquireSuite " + std::string(name ? name : "(null)") + " " +
                                 std::to_string(version);
        // The output is cleared before any check, so a failing or unknown acquisition leaves the
        // caller holding null.
        if (suite)
            *suite = nullptr;
        PsError error = 0;
        if (fails(text, error))
            return error;
        const void* table = tableFor(name ? name : "", version);
        // A null output pointer is treated like an unknown suite.
        if (!table || !suite) {
            record(text + " -> unknown");
            return kUnknownSuite;
        }
        // name cannot be null here, because tableFor never matches the empty text it gets in that
        // case. A withheld suite answers success with a null suite and is not counted in
        // acquired_.
        if (host().withheldSuite == name) {
            record(text + " -> null");
            return kPsNoError;
        }
        *suite = table;
        // Counted per name, and heldSuites sums the counts: two acquisitions and one release of a
        // suite leave 1.
        ++host().acquired_[name];
        record(text);
        return kPsNoError;
    }
    static PsError PS_API releaseSuite(const char* name, int32_t version) {
        if (!g_host)
            return kUnknownSuite;
        const std::string text = "Basic.ReleaseSuite " + std::string(name ? name : "(null)") + " " +
                                 std::to_string(version);
        PsError error = 0;
        if (fails(text, error))
            return error;
        // Every release decrements, whether or not the suite was acquired, so a release without an
        // acquire leaves heldSuites negative. A null name is counted under the empty text.
        --host().acquired_[name ? name : ""];
        record(text);
        return kPsNoError;
    }
    static PsBool PS_API isEqual(const char* a, const char* b) {
        if (!g_host)
            return 0;
        const std::string text = "Basic.IsEqual " + quotedText(a, a ? strlen(a) : 0) + " " +
                                 quotedText(b, b ? strlen(b) : 0);
        PsError error = 0;
        if (fails(text, error))
            return 0;
        // Two nulls compare unequal. A failing IsEqual also answers 0.
        const bool equal = a && b && strcmp(a, b) == 0;
        record(text + " -> " + (equal ? "1" : "0"));
        return equal;
    }

    // --- descriptor suite
    static PsError PS_API descriptorMake(PsActionDescriptor* d) {
        PsError error = 0;
        if (fails("Descriptor.Make", error))
            return error;
        *d = newDescriptor();
        record("Descriptor.Make -> " + nameOf(*d));
        return kPsNoError;
    }
    static PsError PS_API descriptorFree(PsActionDescriptor d) {
        return freeIn(host().descriptors_, d, "Descriptor.Free ");
    }
    static PsError PS_API hasKey(PsActionDescriptor d, PsKeyID key, PsBool* has) {
        const std::string text = "Descriptor.HasKey " + nameOf(d) + " " + code(key);
        PsError error = 0;
        if (fails(text, error))
            return error;
        // *has is written even for an unknown descriptor, as 0; the call then records and answers
        // kPsErrParameter.
        Host::Descriptor* descriptor = find(host().descriptors_, d);
        *has = descriptor && descriptor->items.count(key) != 0;
        record(text + " -> " + std::to_string(*has));
        return descriptor ? kPsNoError : kPsErrParameter;
    }
    // Finds the value under key. An unknown descriptor adds a misuse; a missing key does not.
    static Host::Item* item(PsActionDescriptor d, PsKeyID key) {
        Host::Descriptor* descriptor = find(host().descriptors_, d);
        if (!descriptor)
            return nullptr;
        const auto found = descriptor->items.find(key);
        return found == descriptor->items.end() ? nullptr : &found->second;
    }
    static PsError PS_API getType(PsActionDescriptor d, PsKeyID key, PsTypeID* type) {
        const std::string text = "Descriptor.GetType " + nameOf(d) + " " + code(key);
        PsError error = 0;
        if (fails(text, error))
            return error;
        Host::Item* found = item(d, key);
        // A missing key records "missing" and leaves *type as it was.
        record(text + " -> " + (found ? code(found->type) : "missing"));
        if (!found)
            return kPsErrParameter;
        *type = found->type;
        return kPsNoError;
    }
    static PsError PS_API putInteger(PsActionDescriptor d, PsKeyID key, int32_t value) {
        const std::string text =
            "Descriptor.PutInteger " + nameOf(d) + " " + code(key) + " " + std::to_string(value);
        PsError error = 0;
        if (fails(text, error))
            return error;
        record(text);
        Host::Descriptor* descriptor = find(host().descriptors_, d);
        if (!descriptor)
            return kPsErrParameter;
        // operator[] creates the value or reuses an existing one. Only type and integer change, so
        // any earlier text or alias stays in the item.
        Host::Item& put = descriptor->items[key];
        put.type = 'long';
        put.integer = value;
        return kPsNoError;
    }
    static PsError PS_API putAlias(PsActionDescriptor d, PsKeyID key, PsHandle h) {
        // The handle is looked up before the record is built, so the bytes the plug-in wrote into
        // it appear in the record. The lookup counts a misuse even when the call then fails.
        Host::Object* alias = find(host().handles_, h);
        const std::string text =
            "Descriptor.PutAlias " + nameOf(d) + " " + code(key) + " " + nameOf(h) + " " +
            (alias ? quotedText(alias->bytes.data(), alias->bytes.size()) : std::string("?"));
        PsError error = 0;
        if (fails(text, error))
            return error;
        record(text);
        Host::Descriptor* descriptor = find(host().descriptors_, d);
        if (!descriptor || !alias)
            return kPsErrParameter;
        Host::Item& put = descriptor->items[key];
        put.type = 'alis';
        // Only the handle pointer is stored. exportLayer looks it up again in handles_ when Play
        // runs, so the export needs the handle still live at that point.
        put.alias = h;
        return kPsNoError;
    }
    static PsError PS_API getStringLength(PsActionDescriptor d, PsKeyID key, uint32_t* length) {
        const std::string text = "Descriptor.GetStringLength " + nameOf(d) + " " + code(key);
        PsError error = 0;
        if (fails(text, error))
            return error;
        Host::Item* found = item(d, key);
        // Only text values have a length. Get stores the name under layerNameType, so a test that
        // picks another type makes the name answer as missing here.
        if (!found || found->type != kPsTypeText) {
            record(text + " -> missing");
            return kPsErrParameter;
        }
        *length = static_cast<uint32_t>(found->text.size());
        record(text + " -> " + std::to_string(*length));
        return kPsNoError;
    }
    static PsError PS_API getString(PsActionDescriptor d, PsKeyID key, char* buffer,
                                    uint32_t maxLength) {
        const std::string text =
            "Descriptor.GetString " + nameOf(d) + " " + code(key) + " " + std::to_string(maxLength);
        PsError error = 0;
        if (fails(text, error)) {
            // A careless host leaves part of its work behind.
            const char stale[] = "stale";
            // Copies "stale" and its NUL, cut to maxLength bytes: with maxLength 3 the buffer gets
            // s, t, a and no NUL.
            memcpy(buffer, stale, std::min<size_t>(sizeof stale, maxLength));
            return error;
        }
        Host::Item* found = item(d, key);
        // maxLength 0 leaves no room for the NUL, so the call is refused before any copy.
        if (!found || found->type != kPsTypeText || maxLength == 0) {
            record(text + " -> missing");
            return kPsErrParameter;
        }
        // The text is cut to fit along with its NUL: "Head" with maxLength 3 copies "He", and the
        // record shows "He".
        const size_t n = std::min<size_t>(found->text.size(), maxLength - 1);
        memcpy(buffer, found->text.data(), n);
        buffer[n] = '\0';
        record(text + " -> " + quotedText(buffer, n));
        return kPsNoError;
    }

    // --- action control suite
    static PsError PS_API play(PsActionDescriptor* result, PsTypeID event, PsActionDescriptor d,
                               PsDialogOptions options) {
        const std::string text =
            "Control.Play " + code(event) + " " + nameOf(d) + " " + std::to_string(options);
        PsError error = 0;
        if (fails(text, error))
            return error;
        // The export runs only when the event is the id typeId gives for this string. Calling
        // typeId here also registers the string if the plug-in never asked for it.
        if (event == host().typeId("export3DModel"))
            exportLayer(d);
        *result = newDescriptor();
        record(text + " -> " + nameOf(*result));
        return kPsNoError;
    }
    static PsError PS_API get(PsActionDescriptor* result, PsActionReference r) {
        const std::string text = "Control.Get " + nameOf(r);
        PsError error = 0;
        if (fails(text, error))
            return error;
        // The reference's contents are never checked; any live reference gets the layer's name.
        if (!find(host().references_, r)) {
            record(text);
            return kPsErrParameter;
        }
        *result = newDescriptor();
        if (host().layerHasName) {
            // Indexing with *result finds the descriptor just made, because its address is the map
            // key.
            Host::Item& name = host().descriptors_[*result]->items[kPsKeyName];
            name.type = host().layerNameType;
            name.text = host().layerName;
        }
        record(text + " -> " + nameOf(*result));
        return kPsNoError;
    }
    static PsError PS_API stringIdToTypeId(const char* stringId, PsTypeID* typeId) {
        const std::string name = stringId ? stringId : "";
        const std::string text = "Control.StringIDToTypeID " + quotedText(name.data(), name.size());
        PsError error = 0;
        if (fails(text, error))
            return error;
        *typeId = host().typeId(name);
        record(text);
        return kPsNoError;
    }
    static void exportLayer(PsActionDescriptor d) {
        // With no alias under kPsKeyFileReference, or with its handle already disposed, nothing is
        // seen or written, and Play still succeeds.
        Host::Item* alias = item(d, kPsKeyFileReference);
        Host::Object* handle = alias ? find(host().handles_, alias->alias) : nullptr;
        if (!handle)
            return;
        ExportSeen& seen = host().exportSeen;
        seen.played = true;
        // The path is the handle's bytes up to the first NUL, or all of them when there is none,
        // so a handle sized larger than its text still gives only the text.
        seen.path =
            std::string(handle->bytes.data(), strnlen(handle->bytes.data(), handle->bytes.size()));
        seen.currentFolder = currentFolder();
        seen.folderNames = folderNames(folderOf(seen.path));
        const ExportFiles& files = host().exportFiles;
        // A writer takes the place of every file write below, even when obj is empty.
        if (files.writer) {
            files.writer(seen.path);
            return;
        }
        if (files.obj.empty())
            return;
        writeFile(seen.path, files.obj);
        std::string mtlPath = seen.path;
        // The MTL path replaces the suffix after the last dot: "out\head.obj" gives
        // "out\head.mtl". With no dot, ".mtl" is appended.
        const size_t dot = mtlPath.rfind('.');
        mtlPath = (dot == std::string::npos ? mtlPath : mtlPath.substr(0, dot)) + ".mtl";
        writeFile(mtlPath, files.mtl);
        // The texture is written beside the OBJ under textureName; an empty name writes no
        // texture.
        if (!files.textureName.empty())
            writeFile(folderOf(seen.path) + files.textureName, files.texture);
    }

    // --- action reference suite
    static PsError PS_API referenceMake(PsActionReference* r) {
        PsError error = 0;
        if (fails("Reference.Make", error))
            return error;
        *r = static_cast<PsActionReference>(newObject(host().references_, 'r', 0));
        record("Reference.Make -> " + nameOf(*r));
        return kPsNoError;
    }
    static PsError PS_API referenceFree(PsActionReference r) {
        return freeIn(host().references_, r, "Reference.Free ");
    }
    static PsError PS_API putProperty(PsActionReference r, PsClassID cls, PsKeyID key) {
        const std::string text =
            "Reference.PutProperty " + nameOf(r) + " " + code(cls) + " " + code(key);
        PsError error = 0;
        if (fails(text, error))
            return error;
        record(text);
        // Properties are recorded but not stored; only the reference's existence is checked.
        return find(host().references_, r) ? kPsNoError : kPsErrParameter;
    }
    static PsError PS_API putEnumerated(PsActionReference r, PsClassID cls, PsEnumTypeID type,
                                        PsEnumID value) {
        const std::string text = "Reference.PutEnumerated " + nameOf(r) + " " + code(cls) + " " +
                                 code(type) + " " + code(value);
        PsError error = 0;
        if (fails(text, error))
            return error;
        record(text);
        return find(host().references_, r) ? kPsNoError : kPsErrParameter;
    }

    // --- handle suite
    static PsHandle PS_API handleNew(int32_t size) {
        const std::string text = "Handle.New " + std::to_string(size);
        PsError error = 0;
        // A negative size is refused before fails runs, so it is neither recorded nor counted. A
        // failing New also answers null.
        if (size < 0 || fails(text, error))
            return nullptr;
        PsHandle made =
            static_cast<PsHandle>(newObject(host().handles_, 'h', static_cast<size_t>(size)));
        record(text + " -> " + nameOf(made));
        return made;
    }
    static void PS_API handleDispose(PsHandle h) { freeIn(host().handles_, h, "Handle.Dispose "); }
    static void PS_API setLock(PsHandle h, PsBool lock, char** address, PsBool* oldLock) {
        const std::string text = "Handle.SetLock " + nameOf(h) + " " + std::to_string(lock);
        *address = nullptr;
        PsError error = 0;
        if (fails(text, error))
            return;
        record(text);
        Host::Object* handle = find(host().handles_, h);
        if (handle && lock)
            *address = handle->bytes.data();
        // No lock state is kept; oldLock reports the opposite of the request.
        if (oldLock)
            *oldLock = !lock;
    }

    static const void* tableFor(const std::string& name, int32_t version);
};

namespace {

const PsBasicSuite kBasicSuite = {SuiteServer::acquireSuite, SuiteServer::releaseSuite,
                                  SuiteServer::isEqual};
const PsActionDescriptorSuite kDescriptorSuite = {
    SuiteServer::descriptorMake,  SuiteServer::descriptorFree, SuiteServer::hasKey,
    SuiteServer::getType,         SuiteServer::putInteger,     SuiteServer::putAlias,
    SuiteServer::getStringLength, SuiteServer::getString};
const PsActionControlSuite kControlSuite = {SuiteServer::play, SuiteServer::get,
                                            SuiteServer::stringIdToTypeId};
const PsActionReferenceSuite kReferenceSuite = {
    SuiteServer::referenceMake, SuiteServer::referenceFree, SuiteServer::putProperty,
    SuiteServer::putEnumerated};
const PsHandleSuite kHandleSuite = {SuiteServer::handleNew, SuiteServer::handleDispose,
                                    SuiteServer::setLock};

} // namespace

// Both the name and the version must match, so any other version of a known suite is unknown. The
// basic suite is never returned here; it comes only through the message.
const void* SuiteServer::tableFor(const std::string& name, int32_t version) {
    if (name == kPsActionDescriptorSuite && version == kPsActionDescriptorSuiteVersion)
        return &kDescriptorSuite;
    if (name == kPsActionControlSuite && version == kPsActionControlSuiteVersion)
        return &kControlSuite;
    if (name == kPsActionReferenceSuite && version == kPsActionReferenceSuiteVersion)
        return &kReferenceSuite;
    if (name == kPsHandleSuite && version == kPsHandleSuiteVersion)
        return &kHandleSuite;
    return nullptr;
}

PhotoshopHost::PhotoshopHost() {
    // The newest host takes over the suites, so every plain-function entry serves it from now on.
    g_host = this;
    message.basic = const_cast<PsBasicSuite*>(&kBasicSuite);
}

// Clears g_host only while this host is current, so destroying an older host does not cut off a
// newer one.
PhotoshopHost::~PhotoshopHost() {
    if (g_host == this)
        g_host = nullptr;
}

PsError PhotoshopHost::call(PsAutomationEntry entry, const char* caller, const char* selector) {
    return entry(caller, selector, &message);
}

// Prefixes accumulate and are tried in the order added. Of two prefixes matching a call, the one
// added first decides the error.
void PhotoshopHost::failCalls(const std::string& prefix, PsError error) {
    failures_.emplace_back(prefix, error);
}

int PhotoshopHost::liveObjects() const {
    return static_cast<int>(descriptors_.size() + references_.size() + handles_.size());
}

int PhotoshopHost::heldSuites() const {
    int held = 0;
    for (const auto& entry : acquired_)
        held += entry.second;
    return held;
}

std::vector<std::string> PhotoshopHost::callsFrom(size_t first) const {
    // A starting index at or past the end gives an empty list instead of an iterator past the end.
    return first >= calls.size() ? std::vector<std::string>()
                                 : std::vector<std::string>(calls.begin() + first, calls.end());
}

PsTypeID PhotoshopHost::typeId(const std::string& stringId) {
    // Small numbers, so they never look like a four-character code.
    const auto found = typeIds_.find(stringId);
    if (found != typeIds_.end())
        return found->second;
    // Ids start at 1000 and grow by one per new string: the first string gets 1000, the second
    // 1001.
    const PsTypeID id = 1000 + static_cast<PsTypeID>(typeIds_.size());
    typeIds_[stringId] = id;
    return id;
}
