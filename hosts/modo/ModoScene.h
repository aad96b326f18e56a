// A Modo scene as the test host keeps it: items with their type, name,
// parent, links and channels, the item and vertex-map selections, each
// item's world transform, and the meshes of mesh items (points, polygons
// with their type and tags, vertex maps with point values and polygon
// values). A loader builds into it through LxScene and the test reads what
// was built; a test builds a scene with the helpers and a saver reads it.
// Point and polygon handles are opaque numbers, not indices.
#pragma once

#include "LxInterfaces.h"
#include "ModoPages.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct ModoMap {
    uint32_t type = 0;
    std::string name;
    unsigned dimension = 0;
    ModoPages<float> values; // dimension per point
    ModoPages<uint8_t> held; // one per point: 1 when the point has a value
    // (polygon, point) -> the polygon's own value
    std::unordered_map<uint64_t, std::array<float, 3>> polygonValues;

    bool pointValue(unsigned point, float* value) const;
    bool polygonValue(unsigned polygon, unsigned point, float* value) const;
};

// The tags of one tag type: an index into the mesh's tagTexts per polygon,
// -1 for none; polygons beyond its end have none.
struct ModoTagColumn {
    uint32_t type = 0;
    ModoPages<int32_t> texts;
};

struct ModoMesh {
    ModoMesh() { polygonStart.push_back(0); }

    ModoPages<std::array<float, 3>> points;
    ModoPages<uint32_t> polygonStart; // first corner of each polygon, then the end
    ModoPages<uint32_t> polygonPoints;
    ModoPages<uint32_t> polygonTypes;
    std::vector<ModoTagColumn> tags;
    std::vector<std::string> tagTexts;
    std::vector<ModoMap> maps;

    unsigned pointCount() const { return static_cast<unsigned>(points.size()); }
    unsigned polygonCount() const { return static_cast<unsigned>(polygonTypes.size()); }
    unsigned vertexCount(unsigned polygon) const {
        return polygonStart[polygon + 1] - polygonStart[polygon];
    }
    // x, y, z per point.
    std::vector<float> positions() const;
    std::vector<unsigned> polygon(unsigned index) const;
    std::string tag(unsigned polygon, uint32_t tagType) const; // "" when none
    const ModoMap* map(uint32_t type, const std::string& name) const;
};

struct ModoItem {
    std::string type;
    std::string name;
    int parent = -1;
    std::map<std::string, double> channels;
    std::map<std::string, std::string> texts;
    std::map<std::string, LxItemId> links;
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double offset[3] = {0, 0, 0};
    int mesh = -1; // index into the scene's meshes for a mesh item
};

class ModoScene final : public LxScene {
  public:
    // ---- What the scene holds
    std::vector<ModoItem> items;
    std::vector<ModoMesh> meshes;
    std::vector<LxItemId> itemSelection;
    std::vector<std::pair<uint32_t, std::string>> mapSelection;
    // Every scene call after this many calls fails with kLxFailed (-1: never).
    long failAfterCalls = -1;

    // ---- Helpers for tests
    LxItemId addMesh(const std::string& name);
    ModoMesh& mesh(LxItemId item);
    const ModoMesh& mesh(LxItemId item) const;
    unsigned addPoint(LxItemId mesh, float x, float y, float z);
    unsigned addPolygon(LxItemId mesh, std::initializer_list<unsigned> points,
                        const char* material = nullptr);
    unsigned addPolygon(LxItemId mesh, const unsigned* points, unsigned count,
                        const char* material);
    unsigned addMap(LxItemId mesh, uint32_t type, const std::string& name);
    void setPointValue(LxItemId mesh, unsigned map, unsigned point, const float* value);
    void setPolygonValue(LxItemId mesh, unsigned map, unsigned polygon, unsigned point,
                         const float* value);
    // A mask for the material tag, created once.
    LxItemId materialMask(const std::string& material);
    // An image-map layer under the material's mask, with its clip.
    LxItemId addImageLayer(const std::string& material, const std::string& effect,
                           const std::string& file);
    // Items of a type, in order.
    std::vector<LxItemId> itemsOfType(const std::string& type) const;
    LxPointId pointHandle(unsigned index) const;

    // ---- LxScene
    unsigned addRef() override { return 1; }
    unsigned release() override { return 1; }
    void* query(const char* name) override;
    LxResult addItem(const char* type, LxItemId* item) override;
    unsigned itemCount() override;
    const char* itemType(LxItemId item) override;
    LxResult setItemName(LxItemId item, const char* name) override;
    LxResult setParent(LxItemId item, LxItemId parent) override;
    LxResult parent(LxItemId item, LxItemId* parent) override;
    LxResult setLink(LxItemId item, const char* link, LxItemId target) override;
    LxResult link(LxItemId item, const char* link, LxItemId* target) override;
    LxResult setChannel(LxItemId item, const char* channel, double value) override;
    LxResult channel(LxItemId item, const char* channel, double* value) override;
    LxResult setChannelText(LxItemId item, const char* channel, const char* text) override;
    LxResult channelText(LxItemId item, const char* channel, const char** text) override;
    unsigned selectedItemCount() override;
    LxResult selectedItem(unsigned index, LxItemId* item) override;
    unsigned selectedMapCount() override;
    LxResult selectedMap(unsigned index, uint32_t* type, const char** name) override;
    LxResult worldTransform(LxItemId item, double time, double matrix[9],
                            double offset[3]) override;
    LxResult addPoint(LxItemId mesh, const float position[3], LxPointId* point) override;
    LxResult addPolygon(LxItemId mesh, uint32_t type, const LxPointId* points, unsigned count,
                        LxPolygonId* polygon) override;
    LxResult setPolygonTag(LxItemId mesh, LxPolygonId polygon, uint32_t tag,
                           const char* value) override;
    LxResult addMap(LxItemId mesh, uint32_t type, const char* name, LxMapId* map) override;
    LxResult setMapValue(LxItemId mesh, LxMapId map, LxPointId point, const float* value) override;
    LxResult setPolygonMapValue(LxItemId mesh, LxMapId map, LxPolygonId polygon, LxPointId point,
                                const float* value) override;
    unsigned pointCount(LxItemId mesh) override;
    LxResult pointAt(LxItemId mesh, unsigned index, LxPointId* point, float position[3]) override;
    unsigned polygonCount(LxItemId mesh) override;
    LxResult polygonAt(LxItemId mesh, unsigned index, LxPolygonId* polygon,
                       unsigned* vertexCount) override;
    LxResult polygonVertex(LxItemId mesh, LxPolygonId polygon, unsigned corner,
                           LxPointId* point) override;
    LxResult polygonTag(LxItemId mesh, LxPolygonId polygon, uint32_t tag,
                        const char** value) override;
    LxResult findMap(LxItemId mesh, uint32_t type, const char* name, LxMapId* map) override;
    LxResult mapValue(LxItemId mesh, LxMapId map, LxPointId point, float* value) override;
    LxResult polygonMapValue(LxItemId mesh, LxMapId map, LxPolygonId polygon, LxPointId point,
                             float* value) override;

  private:
    bool fault();
    ModoItem* item(LxItemId id);
    ModoMesh* meshOf(LxItemId id);
    bool pointIndex(const ModoMesh& mesh, LxPointId handle, unsigned* index) const;
    bool polygonIndex(const ModoMesh& mesh, LxPolygonId handle, unsigned* index) const;
    ModoMap* mapOf(ModoMesh& mesh, LxMapId map);
    static void appendPoint(ModoMesh& mesh, const float position[3]);

    long calls_ = 0;
    std::string text_;
};

// The dimension of a vertex map of this type.
unsigned modoMapDimension(uint32_t type);
// Four-character code as text ('TXUV').
std::string modoCodeText(uint32_t code);
