// What passes between Modo and a plug-in module: result codes and the
// abstract interfaces of each side. Objects are reference counted and hand
// out their other interfaces by name. Only what the ".qev" loader and saver
// use is declared; Modo's own headers can take this file's place.
//
// Rules of the boundary: no exception crosses it; a text handed over is
// valid for the duration of the call (texts a scene returns: until the
// scene changes); an object is released by the module that made it.
#pragma once

#include <cstdint>

using LxResult = uint32_t;

constexpr LxResult kLxOk = 0;
constexpr LxResult kLxFailed = 0x80000000u;
constexpr LxResult kLxNotImplemented = 0x80000001u;
constexpr LxResult kLxOutOfMemory = 0x80000002u;
constexpr LxResult kLxInvalidArgument = 0x80000003u;
constexpr LxResult kLxAborted = 0x80000007u;
constexpr LxResult kLxOutOfBounds = 0x80000012u;
constexpr LxResult kLxNotFound = 0x80000017u;
constexpr LxResult kLxOpenFailed = 0x84000001u;

inline bool lxFailed(LxResult result) {
    return (result & 0x80000000u) != 0;
}

// Four-character codes: vertex-map, polygon and polygon-tag types.
constexpr uint32_t lxCode(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}
constexpr uint32_t kLxMapUV = lxCode('T', 'X', 'U', 'V');
constexpr uint32_t kLxMapMorph = lxCode('M', 'O', 'R', 'F');
constexpr uint32_t kLxPolySubdivision = lxCode('S', 'U', 'B', 'D');
constexpr uint32_t kLxTagMaterial = lxCode('M', 'A', 'T', 'R');

// Interface names that LxObject::query answers.
constexpr const char* kLxLoaderInterface = "Loader";
constexpr const char* kLxSaverInterface = "Saver";
constexpr const char* kLxTagDescriptionInterface = "TagDescription";

// Handles of points and polygons are opaque: only the scene that made them
// knows what they mean.
using LxPointId = uint64_t;
using LxPolygonId = uint64_t;
using LxMapId = uint32_t;
using LxItemId = uint32_t;

class LxObject {
  public:
    virtual unsigned addRef() = 0;
    virtual unsigned release() = 0;
    // The named interface of this object, with a reference the caller
    // releases; null when the object has none by that name.
    virtual void* query(const char* name) = 0;

  protected:
    ~LxObject() = default;
};

// ---- Served by the plug-in module

class LxFactory : public LxObject {
  public:
    virtual unsigned interfaceCount() = 0;
    virtual const char* interfaceName(unsigned index) = 0;
    // A new server instance, with one reference for the caller.
    virtual LxResult spawn(LxObject** instance) = 0;

  protected:
    ~LxFactory() = default;
};

class LxModule : public LxObject {
  public:
    virtual unsigned serverCount() = 0;
    virtual LxResult serverName(unsigned index, const char** name) = 0;
    // The factory with one reference for the caller.
    virtual LxResult serverFactory(unsigned index, LxFactory** factory) = 0;

  protected:
    ~LxModule() = default;
};

struct LxTagInfo {
    const char* key;
    const char* value;
    unsigned flags;
};

class LxTagDescription : public LxObject {
  public:
    virtual unsigned count() = 0;
    virtual LxResult describe(unsigned index, LxTagInfo* info) = 0;

  protected:
    ~LxTagDescription() = default;
};

class LxScene;
class LxMonitor;

// What a recognized file loads as (texts of the module, valid while it is
// loaded).
struct LxLoadTarget {
    const char* itemType;
};

class LxLoader : public LxObject {
  public:
    virtual LxResult recognize(const char* fileName, LxLoadTarget* target) = 0;
    virtual LxResult loadInstance(const char* fileName, LxObject** instance) = 0;
    // Builds the file's contents into the scene; the monitor may be null.
    virtual LxResult loadObject(const char* fileName, LxScene* scene, LxMonitor* monitor) = 0;
    virtual void cleanup() = 0;

  protected:
    ~LxLoader() = default;
};

class LxMessage : public LxObject {
  public:
    virtual void setMessage(LxResult code, const char* text) = 0;

  protected:
    ~LxMessage() = default;
};

class LxSaver : public LxObject {
  public:
    virtual LxResult verify(LxScene* scene, LxMessage* message) = 0;
    virtual LxResult save(LxScene* scene, const char* fileName, LxMonitor* monitor) = 0;

  protected:
    ~LxSaver() = default;
};

// ---- Served by Modo

class LxMonitor : public LxObject {
  public:
    virtual LxResult initialize(uint64_t total) = 0;
    // kLxAborted when the user cancelled.
    virtual LxResult step(uint64_t count) = 0;

  protected:
    ~LxMonitor() = default;
};

// Modo's global services, handed to the module entry.
class LxHost : public LxObject {
  public:
    // The identification a log message posts once before its first line.
    virtual void logHeader(const char* subsystem, const char* format, const char* version,
                           const char* notice) = 0;
    virtual void logLine(const char* subsystem, bool error, const char* text) = 0;

  protected:
    ~LxHost() = default;
};

// A scene: items with channels, a parent and links (the shader tree is
// items too), the selections, and the meshes of mesh items. Item ids are
// 0, 1, 2, ... in the order items were added.
class LxScene : public LxObject {
  public:
    virtual LxResult addItem(const char* type, LxItemId* item) = 0;
    virtual unsigned itemCount() = 0;
    virtual const char* itemType(LxItemId item) = 0; // null for no such item
    virtual LxResult setItemName(LxItemId item, const char* name) = 0;
    virtual LxResult setParent(LxItemId item, LxItemId parent) = 0;
    virtual LxResult parent(LxItemId item, LxItemId* parent) = 0; // kLxNotFound: none
    virtual LxResult setLink(LxItemId item, const char* link, LxItemId target) = 0;
    virtual LxResult link(LxItemId item, const char* link, LxItemId* target) = 0;
    virtual LxResult setChannel(LxItemId item, const char* channel, double value) = 0;
    virtual LxResult channel(LxItemId item, const char* channel, double* value) = 0;
    virtual LxResult setChannelText(LxItemId item, const char* channel, const char* text) = 0;
    virtual LxResult channelText(LxItemId item, const char* channel, const char** text) = 0;

    // Selections, oldest entry first.
    virtual unsigned selectedItemCount() = 0;
    virtual LxResult selectedItem(unsigned index, LxItemId* item) = 0;
    virtual unsigned selectedMapCount() = 0;
    virtual LxResult selectedMap(unsigned index, uint32_t* type, const char** name) = 0;

    // Row-major 3 x 3 matrix and offset of the item in world space.
    virtual LxResult worldTransform(LxItemId item, double time, double matrix[9],
                                    double offset[3]) = 0;

    // Meshes: building.
    virtual LxResult addPoint(LxItemId mesh, const float position[3], LxPointId* point) = 0;
    virtual LxResult addPolygon(LxItemId mesh, uint32_t type, const LxPointId* points,
                                unsigned count, LxPolygonId* polygon) = 0;
    virtual LxResult setPolygonTag(LxItemId mesh, LxPolygonId polygon, uint32_t tag,
                                   const char* value) = 0;
    virtual LxResult addMap(LxItemId mesh, uint32_t type, const char* name, LxMapId* map) = 0;
    virtual LxResult setMapValue(LxItemId mesh, LxMapId map, LxPointId point,
                                 const float* value) = 0;
    // A value of the point for this polygon alone.
    virtual LxResult setPolygonMapValue(LxItemId mesh, LxMapId map, LxPolygonId polygon,
                                        LxPointId point, const float* value) = 0;

    // Meshes: reading. A map value is kLxNotFound when the point has none.
    virtual unsigned pointCount(LxItemId mesh) = 0;
    virtual LxResult pointAt(LxItemId mesh, unsigned index, LxPointId* point,
                             float position[3]) = 0;
    virtual unsigned polygonCount(LxItemId mesh) = 0;
    virtual LxResult polygonAt(LxItemId mesh, unsigned index, LxPolygonId* polygon,
                               unsigned* vertexCount) = 0;
    virtual LxResult polygonVertex(LxItemId mesh, LxPolygonId polygon, unsigned corner,
                                   LxPointId* point) = 0;
    virtual LxResult polygonTag(LxItemId mesh, LxPolygonId polygon, uint32_t tag,
                                const char** value) = 0;
    // The first map of the type with that name (any name when name is null).
    virtual LxResult findMap(LxItemId mesh, uint32_t type, const char* name, LxMapId* map) = 0;
    virtual LxResult mapValue(LxItemId mesh, LxMapId map, LxPointId point, float* value) = 0;
    // The polygon's own value of the point, else the point's value.
    virtual LxResult polygonMapValue(LxItemId mesh, LxMapId map, LxPolygonId polygon,
                                     LxPointId point, float* value) = 0;

  protected:
    ~LxScene() = default;
};

// The module entry: the module object, with a reference for the caller.
// The module's servers are registered on the first call.
extern "C" LxResult _ILxModule_Create(LxHost* host, LxModule** module);
