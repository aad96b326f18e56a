/*
 * Implements the loader and saver bases. The loader opens the parser and runs BeginLoad, then
 * ParseBlock repeatedly, then EndLoad; the derived class's scene calls become LxScene calls on the
 * current item, the current mesh and its point table. When a monitor is given, the saver first
 * runs SaveScene with writing disabled to measure the size, then runs it again for real, and
 * commits the file only on success. Both keep the first failing result in status_, after which
 * most scene calls return without acting.
 */
#include "lxscene.h"

#include <cstring>

namespace {
constexpr const char* kMeshType = "mesh";
// Projection type of a texture locator that follows a UV map.
constexpr double kProjectionUV = 6.0;
// Progress is reported once per this many visited elements.
constexpr unsigned kStepEvery = 1u << 14;
} // namespace

// ---- Loader

void CLxSceneLoader::check(LxResult result) {
    // Only the first failure is kept: a later error cannot overwrite it, and a success never
    // clears it.
    if (lxFailed(result) && !lxFailed(status_))
        status_ = result;
}

LxResult CLxSceneLoader::load_Recognize(const char* fileName, LxLoadTarget* target) {
    // Recognize reads through the same parser the load uses. The parser is closed again before
    // returning, so a later load starts from a fresh open.
    CLxFileParser* parser = GetParser();
    const LxResult opened = parser->pf_Open(fileName);
    if (lxFailed(opened))
        return opened;
    const bool recognized = Recognize();
    parser->pf_Close();
    // kLxFailed means the file opened but was not recognized; open errors are passed on as they
    // came.
    if (!recognized)
        return kLxFailed;
    if (target)
        target->itemType = kMeshType;
    return kLxOk;
}

LxResult CLxSceneLoader::load_LoadInstance(const char*, LxObject**) {
    return kLxNotImplemented;
}

LxResult CLxSceneLoader::load_LoadObject(const char* fileName, LxScene* scene, LxMonitor* monitor) {
    if (!scene)
        return kLxInvalidArgument;
    CLxFileParser* parser = GetParser();
    const LxResult opened = parser->pf_Open(fileName);
    if (lxFailed(opened))
        return opened;
    scene_ = scene;
    // status_ and points_ are reset because one loader object may serve several loads.
    status_ = kLxOk;
    points_.clear();
    const int64_t total = parser->Remaining();
    if (monitor)
        monitor->initialize(static_cast<uint64_t>(total));
    int64_t reported = 0;
    bool ok = BeginLoad();
    if (ok) {
        while (ParseBlock() && !scn_Failed()) {
            if (!monitor)
                continue;
            // Progress is counted in bytes consumed. Example: a 1000-byte file with 600 bytes left
            // gives done 400; if 250 were reported before, step receives 150.
            const int64_t done = total - parser->Remaining();
            if (monitor->step(static_cast<uint64_t>(done - reported)) == kLxAborted)
                check(kLxAborted);
            reported = done;
        }
    }
    // EndLoad runs even when BeginLoad or parsing failed, and its verdict is combined with the
    // earlier one.
    ok = EndLoad() && ok;
    parser->pf_Close();
    scene_ = nullptr;
    // Assigning a fresh vector also frees the point table's memory, which clear would keep.
    points_ = std::vector<LxPointId>();
    // A recorded scene failure takes precedence over the derived class's own verdict.
    if (scn_Failed())
        return status_;
    return ok ? kLxOk : kLxFailed;
}

void CLxSceneLoader::load_Cleanup() {
    GetParser()->pf_Close();
}

LxItemId CLxSceneLoader::scn_AddMaterial(const char* tag) {
    // After a failure the current item is returned unchanged, so the caller still gets an id.
    if (scn_Failed())
        return current_;
    LxItemId mask = 0, material = 0;
    // The mask carries the polygon tag in its ptag channel, with the material beneath it. The
    // material, not the mask, becomes current, so later scn_SetChannel calls set material
    // channels.
    check(scene_->addItem("mask", &mask));
    check(scene_->setChannelText(mask, "ptag", tag));
    check(scene_->addItem("advancedMaterial", &material));
    check(scene_->setParent(material, mask));
    current_ = material;
    return material;
}

void CLxSceneLoader::scn_SetChannel(const char* channel, double value) {
    if (!scn_Failed())
        check(scene_->setChannel(current_, channel, value));
}

void CLxSceneLoader::scn_AddImageMap(const char* path, const char* effect, const char* uvMap) {
    if (scn_Failed())
        return;
    // The layer goes into the group that holds the current material.
    LxItemId group = current_;
    LxItemId parent = 0;
    // If the current item has no parent, the layer goes under the current item itself.
    if (scene_->parent(current_, &parent) == kLxOk)
        group = parent;
    LxItemId clip = 0, layer = 0, locator = 0;
    // The layer links to the clip through "image" and to the locator through "locator", and the
    // locator follows the named UV map. Every step runs even after one fails, and only the first
    // failure is kept.
    check(scene_->addItem("videoStill", &clip));
    check(scene_->setChannelText(clip, "filename", path));
    check(scene_->addItem("imageMap", &layer));
    check(scene_->setParent(layer, group));
    check(scene_->setChannelText(layer, "effect", effect));
    check(scene_->setLink(layer, "image", clip));
    check(scene_->addItem("txtrLocator", &locator));
    check(scene_->setChannelText(locator, "uvMap", uvMap));
    check(scene_->setChannel(locator, "projType", kProjectionUV));
    check(scene_->setLink(layer, "locator", locator));
    current_ = layer;
}

void CLxSceneLoader::scn_AddItem(const char* type) {
    if (scn_Failed())
        return;
    check(scene_->addItem(type, &current_));
    // The new item is also the mesh that points, polygons and maps go to. Its point table starts
    // empty, so point numbers restart at 0 for each item.
    mesh_ = current_;
    points_.clear();
}

void CLxSceneLoader::scn_SetName(const char* name) {
    if (!scn_Failed())
        check(scene_->setItemName(current_, name));
}

void CLxSceneLoader::mesh_AddPoints(const float* xyz, size_t count) {
    // Point i is read from xyz[3i] to xyz[3i+2]; with count 2, the second point uses xyz[3],
    // xyz[4] and xyz[5]. A failure stops the loop, so fewer than count ids may be added.
    points_.reserve(points_.size() + count);
    for (size_t i = 0; i < count && !scn_Failed(); ++i) {
        LxPointId id = 0;
        check(scene_->addPoint(mesh_, xyz + 3 * i, &id));
        points_.push_back(id);
    }
}

void CLxSceneLoader::poly_Begin(uint32_t type) {
    polygonType_ = type;
    vertices_.clear();
}

// An out-of-range number throws kLxOutOfBounds, which leaves the loader through the guard around
// the loader call and becomes that call's result.
void CLxSceneLoader::poly_AddVertex(size_t point) {
    // Loaders hand only points they added; anything else is their fault.
    if (point >= points_.size())
        throw kLxOutOfBounds;
    // vertices_ holds scene point ids, translated from the loader's numbers.
    vertices_.push_back(points_[point]);
}

void CLxSceneLoader::poly_End() {
    // The new polygon's id stays in polygon_, so poly_SetTag and vmap_SetValue apply to it until
    // the next poly_End.
    if (!scn_Failed())
        check(scene_->addPolygon(mesh_, polygonType_, vertices_.data(),
                                 static_cast<unsigned>(vertices_.size()), &polygon_));
}

void CLxSceneLoader::poly_SetTag(uint32_t tag, const char* value) {
    if (!scn_Failed())
        check(scene_->setPolygonTag(mesh_, polygon_, tag, value));
}

void CLxSceneLoader::vmap_Add(uint32_t type, const char* name) {
    // map_ becomes the target of later vmap_SetValue calls.
    if (!scn_Failed())
        check(scene_->addMap(mesh_, type, name, &map_));
}

void CLxSceneLoader::vmap_SetValue(size_t point, const float value[2]) {
    if (scn_Failed())
        return;
    if (point >= points_.size())
        throw kLxOutOfBounds;
    const LxPointId id = points_[point];
    float held[2];
    // If the point has no value yet, the value goes on the point; an equal held value means
    // nothing is written. A different one, such as (0.5, 0.5) held against a new (0.25, 0.5), is
    // stored as this polygon's own value for that vertex. Other lookup failures are recorded.
    const LxResult found = scene_->mapValue(mesh_, map_, id, held);
    if (found == kLxNotFound)
        check(scene_->setMapValue(mesh_, map_, id, value));
    else if (lxFailed(found))
        check(found);
    else if (held[0] != value[0] || held[1] != value[1])
        check(scene_->setPolygonMapValue(mesh_, map_, polygon_, id, value));
}

// ---- Saver

void CLxSceneSaver::check(LxResult result) {
    if (lxFailed(result) && !lxFailed(status_))
        status_ = result;
}

LxResult CLxSceneSaver::sav_Verify(LxScene*, LxMessage* message) {
    // Only a null message is refused; otherwise the result is kLxOk whatever ss_Verify does.
    if (!message)
        return kLxInvalidArgument;
    ss_Verify();
    return kLxOk;
}

LxResult CLxSceneSaver::sav_Save(LxScene* scene, const char* fileName, LxMonitor* monitor) {
    if (!scene)
        return kLxInvalidArgument;
    CLxFileFormat* format = GetFormat();
    // If the temporary beside the target cannot be created, nothing has been written and the save
    // fails at once.
    if (!format->ff_Open(fileName))
        return kLxFailed;
    scene_ = scene;
    monitor_ = monitor;
    format_ = format;
    status_ = kLxOk;
    LxResult result = kLxOk;
    try {
        // With a monitor, a first pass runs with writing disabled and only counts bytes, so the
        // monitor gets the total before the real pass.
        if (monitor) {
            format->ff_Enable(false);
            SaveScene();
            monitor->initialize(format->ff_Count());
        }
        format->ff_Enable(true);
        // The count restarts, so progress in the real pass is measured from zero in the same units
        // as the total.
        format->ff_ResetCount();
        reported_ = 0;
        result = SaveScene();
        // The derived class's own failure comes first, then a recorded scene failure, then a
        // failed write.
        if (!lxFailed(result)) {
            if (scn_Failed())
                result = status_;
            else if (format->ff_HasError())
                result = kLxFailed;
        }
        // Commit is tried only when everything succeeded; otherwise the discard below drops the
        // temporary.
        if (!lxFailed(result) && !format->ff_Commit())
            result = kLxFailed;
    } catch (...) {
        // The temporary is removed and the scene released before the exception goes on to the
        // guard.
        format->ff_Discard();
        scene_ = nullptr;
        throw;
    }
    // Whatever failed, the target keeps its old bytes.
    format->ff_Discard();
    scene_ = nullptr;
    monitor_ = nullptr;
    return result;
}

bool CLxSceneSaver::scn_FirstSelected(LxItemId* item) {
    // Only the first selected item counts; false when the selection is empty or the lookup fails.
    return scene_->selectedItemCount() > 0 && scene_->selectedItem(0, item) == kLxOk;
}

bool CLxSceneSaver::scn_ItemIsType(LxItemId item, const char* type) {
    const char* held = scene_->itemType(item);
    // A null type never matches.
    return held && std::strcmp(held, type) == 0;
}

void CLxSceneSaver::scn_SetCurrentItem(LxItemId item) {
    item_ = item;
    // Switching items drops the selected maps, since they were found on the previous item.
    maps_.clear();
}

bool CLxSceneSaver::scn_LastSelectedMap(uint32_t type, std::string& name) {
    // The loop counts down from the last entry, so the newest selection wins. The post-decrement
    // test lets an unsigned index stop at 0 and run no times when the count is 0.
    for (unsigned i = scene_->selectedMapCount(); i-- > 0;) {
        uint32_t held = 0;
        const char* text = nullptr;
        if (scene_->selectedMap(i, &held, &text) == kLxOk && held == type && text) {
            name = text;
            return true;
        }
    }
    return false;
}

void CLxSceneSaver::scn_WorldTransform(double time, double matrix[9], double offset[3]) {
    // A transform failure is recorded like any other scene failure.
    check(scene_->worldTransform(item_, time, matrix, offset));
}

const LxMapId* CLxSceneSaver::selectedMap(uint32_t type) const {
    // At most one entry exists per type, because mesh_SelectMap removes an older one first.
    for (const auto& entry : maps_)
        if (entry.first == type)
            return &entry.second;
    return nullptr;
}

bool CLxSceneSaver::mesh_SelectMap(uint32_t type, const char* name) {
    // The old selection of this type is dropped even if the new lookup fails. Reads of that type
    // then return false.
    for (auto it = maps_.begin(); it != maps_.end(); ++it)
        if (it->first == type) {
            maps_.erase(it);
            break;
        }
    LxMapId map = 0;
    if (scene_->findMap(item_, type, name, &map) != kLxOk)
        return false;
    maps_.emplace_back(type, map);
    return true;
}

size_t CLxSceneSaver::mesh_PointCount() {
    return scene_->pointCount(item_);
}

size_t CLxSceneSaver::mesh_PolygonCount() {
    return scene_->polygonCount(item_);
}

void CLxSceneSaver::step() {
    // Only every 16384th visit reports, and never while writing is disabled. Example: with
    // 2,000,000 bytes written and 1,500,000 reported, step receives 500,000.
    if (++visits_ % kStepEvery != 0 || !monitor_ || !format_->ff_Enabled())
        return;
    const uint64_t written = format_->ff_Count();
    if (monitor_->step(written - reported_) == kLxAborted)
        check(kLxAborted);
    reported_ = written;
}

void CLxSceneSaver::mesh_EnumPoints() {
    const unsigned count = scene_->pointCount(item_);
    for (unsigned i = 0; i < count && !scn_Failed(); ++i) {
        // point_ and position_ hold the current point for OnPoint's pnt_ calls. A failed lookup
        // stops the walk before OnPoint runs on it.
        check(scene_->pointAt(item_, i, &point_, position_));
        if (scn_Failed())
            break;
        OnPoint();
        step();
    }
}

void CLxSceneSaver::mesh_EnumPolygons() {
    const unsigned count = scene_->polygonCount(item_);
    for (unsigned i = 0; i < count && !scn_Failed(); ++i) {
        // polygon_ and vertexCount_ hold the current polygon for OnPolygon's pol_ calls. A failed
        // lookup stops the walk first.
        check(scene_->polygonAt(item_, i, &polygon_, &vertexCount_));
        if (scn_Failed())
            break;
        OnPolygon();
        step();
    }
}

bool CLxSceneSaver::pnt_MapValue(uint32_t type, float* value) {
    const LxMapId* map = selectedMap(type);
    // False when no map of the type is selected or the point holds no value in it.
    return map && scene_->mapValue(item_, *map, point_, value) == kLxOk;
}

LxPointId CLxSceneSaver::pol_Vertex(unsigned corner) {
    LxPointId point = 0;
    // A failed lookup is recorded, and point 0 is returned.
    check(scene_->polygonVertex(item_, polygon_, corner, &point));
    return point;
}

const char* CLxSceneSaver::pol_Tag(uint32_t tag) {
    const char* text = nullptr;
    return scene_->polygonTag(item_, polygon_, tag, &text) == kLxOk ? text : nullptr;
}

bool CLxSceneSaver::pol_MapValue(uint32_t type, unsigned corner, float* value) {
    const LxMapId* map = selectedMap(type);
    // The corner is first turned into its point, and the value read is this polygon's value for
    // that vertex.
    return map &&
           scene_->polygonMapValue(item_, *map, polygon_, pol_Vertex(corner), value) == kLxOk;
}

std::vector<CLxSceneSaver::TextureLayer> CLxSceneSaver::txtr_Layers(const std::string& material) {
    // Item ids are taken as indices from 0 to count-1. A first pass marks each mask whose ptag
    // equals the material, and a second pass gathers items whose parent is marked. Example: mask 3
    // tagged "Wood" with items 7 and 9 beneath it gives 7 and 9, in id order.
    std::vector<TextureLayer> layers;
    const unsigned count = scene_->itemCount();
    std::vector<bool> isMask(count, false);
    for (LxItemId i = 0; i < count; ++i) {
        const char* tag = nullptr;
        isMask[i] = scn_ItemIsType(i, "mask") && scene_->channelText(i, "ptag", &tag) == kLxOk &&
                    tag && material == tag;
    }
    for (LxItemId i = 0; i < count; ++i) {
        LxItemId parent = 0;
        // The check that parent is below count keeps the lookup inside isMask.
        if (scene_->parent(i, &parent) == kLxOk && parent < count && isMask[parent])
            layers.push_back(TextureLayer{i, scene_->itemType(i) ? scene_->itemType(i) : ""});
    }
    return layers;
}

bool CLxSceneSaver::txtr_Channel(LxItemId layer, const char* channel, double* value) {
    return scene_->channel(layer, channel, value) == kLxOk;
}

bool CLxSceneSaver::txtr_Text(LxItemId layer, const char* channel, std::string& text) {
    const char* held = nullptr;
    if (scene_->channelText(layer, channel, &held) != kLxOk || !held)
        return false;
    text = held;
    return true;
}

bool CLxSceneSaver::txtr_ImageFile(LxItemId layer, std::string& path) {
    LxItemId image = 0;
    // The layer's image link leads to the clip, whose filename channel is read; false if either
    // step fails.
    return scene_->link(layer, "image", &image) == kLxOk && txtr_Text(image, "filename", path);
}
