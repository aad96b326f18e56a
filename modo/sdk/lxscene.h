// The scene loader and saver bases: they drive a file reader or writer
// around Modo's loader and saver entries and offer the scene-building and
// scene-reading calls that loaders and savers use. A failing scene call is
// recorded (the first failure wins) and ends the load or save with its code.
#pragma once

#include "LxInterfaces.h"
#include "lxio.h"
#include "lxserver.h"

#include <string>
#include <utility>
#include <vector>

class CLxSceneLoader : public CLxImpl_Loader {
  public:
    LxResult load_Recognize(const char* fileName, LxLoadTarget* target) override;
    LxResult load_LoadInstance(const char* fileName, LxObject** instance) override;
    LxResult load_LoadObject(const char* fileName, LxScene* scene, LxMonitor* monitor) override;
    void load_Cleanup() override;

    virtual CLxFileParser* GetParser() = 0;
    virtual bool Recognize() = 0;
    virtual bool BeginLoad() = 0;
    virtual bool EndLoad() = 0;
    // False ends the parsing loop.
    virtual bool ParseBlock() = 0;

  protected:
    // Adds a mask for the polygon tag with an advanced material under it;
    // the material becomes current; returns it.
    LxItemId scn_AddMaterial(const char* tag);
    void scn_SetChannel(const char* channel, double value);
    void scn_SetCurrentItem(LxItemId item) { current_ = item; }
    // Loads the image as a clip and adds an image-map layer with that
    // effect beside the current material, with a texture locator on the UV
    // map; the layer becomes current.
    void scn_AddImageMap(const char* path, const char* effect, const char* uvMap);
    // A new item of the type, current from now on.
    void scn_AddItem(const char* type);
    void scn_SetName(const char* name);

    // Points of the current mesh, numbered 0, 1, 2, ... in the order added.
    void mesh_AddPoints(const float* xyz, size_t count);
    size_t mesh_PointCount() const { return points_.size(); }
    void poly_Begin(uint32_t type);
    void poly_AddVertex(size_t point);
    void poly_End();
    void poly_SetTag(uint32_t tag, const char* value);
    // A new two-value map of the current mesh, used by vmap_SetValue.
    void vmap_Add(uint32_t type, const char* name);
    // The map value of a vertex of the polygon just ended: stored as the
    // point's value, or as this polygon's own when the point holds another.
    void vmap_SetValue(size_t point, const float value[2]);

    bool scn_Failed() const { return lxFailed(status_); }

  private:
    void check(LxResult result);

    LxScene* scene_ = nullptr;
    LxResult status_ = kLxOk;
    LxItemId current_ = 0;
    LxItemId mesh_ = 0;
    std::vector<LxPointId> points_;
    std::vector<LxPointId> vertices_;
    uint32_t polygonType_ = 0;
    LxPolygonId polygon_ = 0;
    LxMapId map_ = 0;
};

class CLxSceneSaver : public CLxImpl_Saver {
  public:
    LxResult sav_Verify(LxScene* scene, LxMessage* message) override;
    LxResult sav_Save(LxScene* scene, const char* fileName, LxMonitor* monitor) override;

    virtual CLxFileFormat* GetFormat() = 0;
    virtual void ss_Verify() {}
    virtual LxResult SaveScene() = 0;
    virtual void OnPoint() {}
    virtual void OnPolygonIndex(unsigned) {}
    virtual void OnPolygon() {}

  protected:
    void scn_ItemScan() {}
    // The first entry of Modo's item selection.
    bool scn_FirstSelected(LxItemId* item);
    bool scn_ItemIsType(LxItemId item, const char* type);
    void scn_SetCurrentItem(LxItemId item);
    // The map of the type selected last (newest selection entry first).
    bool scn_LastSelectedMap(uint32_t type, std::string& name);
    void scn_WorldTransform(double time, double matrix[9], double offset[3]);

    // Selects the current mesh's first map of the type with the name (any
    // name when null) for the point and polygon map reads of that type.
    bool mesh_SelectMap(uint32_t type, const char* name);
    size_t mesh_PointCount();
    size_t mesh_PolygonCount();
    // Visit every point or polygon of the current mesh.
    void mesh_EnumPoints();
    void mesh_EnumPolygons();

    LxPointId pnt_Id() const { return point_; }
    const float* pnt_Position() const { return position_; }
    bool pnt_MapValue(uint32_t type, float* value);

    unsigned pol_VertexCount() const { return vertexCount_; }
    LxPointId pol_Vertex(unsigned corner);
    // The polygon's tag of that type; null when it has none.
    const char* pol_Tag(uint32_t tag);
    bool pol_MapValue(uint32_t type, unsigned corner, float* value);

    // Image layers under the masks of the material (polygon tag) name.
    struct TextureLayer {
        LxItemId item;
        std::string type;
    };
    std::vector<TextureLayer> txtr_Layers(const std::string& material);
    bool txtr_Channel(LxItemId layer, const char* channel, double* value);
    bool txtr_Text(LxItemId layer, const char* channel, std::string& text);
    // The "filename" of the layer's image.
    bool txtr_ImageFile(LxItemId layer, std::string& path);

    bool scn_Failed() const { return lxFailed(status_); }

  private:
    void check(LxResult result);
    // The map selected for reads of that type, null when none.
    const LxMapId* selectedMap(uint32_t type) const;
    // Reports progress now and then; a cancel stops the walk.
    void step();

    LxScene* scene_ = nullptr;
    LxMonitor* monitor_ = nullptr;
    CLxFileFormat* format_ = nullptr;
    uint64_t reported_ = 0;
    unsigned visits_ = 0;
    LxResult status_ = kLxOk;
    LxItemId item_ = 0;
    std::vector<std::pair<uint32_t, LxMapId>> maps_;
    LxPointId point_ = 0;
    float position_[3] = {0, 0, 0};
    LxPolygonId polygon_ = 0;
    unsigned vertexCount_ = 0;
};
