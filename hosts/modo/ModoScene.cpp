/*
 * Implements an in-memory scene that the module reads and writes through LxScene calls. It holds
 * items with names, parents, links, numeric channels and text channels. Meshes hold points,
 * polygons kept as one flat corner list plus end offsets, per-type polygon tag columns and vertex
 * maps. Points and polygons cross the interface only as handles of the form base + index * stride,
 * and pointIndex and polygonIndex turn them back into indices. Most writing calls first ask
 * fault(), so a test can make a chosen call fail. The helper methods build scenes through these
 * same LxScene calls.
 */
#include "ModoScene.h"

#include <cstring>

namespace {

// Handles are spread out and offset, so a module that takes them for
// indices is caught.
constexpr uint64_t kPointBase = 0x5000000000ull;
constexpr uint64_t kPolygonBase = 0x7000000000ull;
constexpr uint64_t kStride = 3;
// The stride's inverse modulo 2^64: (handle - base) times it is the index
// when the difference is a multiple of the stride, and otherwise a number
// above every index, so one comparison checks a handle.
constexpr uint64_t kStrideInverse = 0xAAAAAAAAAAAAAAABull;
static_assert(kStride * kStrideInverse == 1, "the stride's inverse");

// Puts the polygon in the high 32 bits and the point in the low ones, so each pair gets its own
// key: (2, 5) gives 0x0000000200000005.
uint64_t pairKey(unsigned polygon, unsigned point) {
    return static_cast<uint64_t>(polygon) << 32 | point;
}

} // namespace

// Gives the floats stored per point, which addMap uses to size a map and the value calls copy: 2
// for UV, 3 for morph and 1 for every other type.
unsigned modoMapDimension(uint32_t type) {
    if (type == kLxMapUV)
        return 2;
    if (type == kLxMapMorph)
        return 3;
    return 1;
}

// Writes the four bytes high byte first, so 0x41424344 gives "ABCD". A zero byte stays in the
// string as a '\0' character.
std::string modoCodeText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>(code >> shift & 0xFF);
    return text;
}

// ---- Maps and meshes

bool ModoMap::pointValue(unsigned point, float* value) const {
    // Unset points still occupy zero-filled values, so only held tells an unset point from one set
    // to zero.
    if (point >= held.size() || !held[point])
        return false;
    // With dimension 2, point 3 reads values[6] and values[7].
    const size_t first = static_cast<size_t>(point) * dimension;
    for (unsigned k = 0; k < dimension; ++k)
        value[k] = values[first + k];
    return true;
}

bool ModoMap::polygonValue(unsigned polygon, unsigned point, float* value) const {
    // Most maps have no polygon values: no hashing for them.
    if (polygonValues.empty())
        return false;
    const auto found = polygonValues.find(pairKey(polygon, point));
    if (found == polygonValues.end())
        return false;
    // Copies dimension floats out of the three-float array, which setPolygonMapValue stores
    // zero-padded.
    std::memcpy(value, found->second.data(), dimension * sizeof(float));
    return true;
}

// Flattens the points as x, y, z per point.
std::vector<float> ModoMesh::positions() const {
    std::vector<float> all;
    all.reserve(3 * points.size());
    for (size_t i = 0; i < points.size(); ++i)
        all.insert(all.end(), points[i].begin(), points[i].end());
    return all;
}

// Polygon index's corners run from polygonStart[index] up to polygonStart[index + 1], because
// addPolygon appends each polygon's end offset after its corners. The index must be below
// polygonCount.
std::vector<unsigned> ModoMesh::polygon(unsigned index) const {
    std::vector<unsigned> corners;
    for (uint32_t i = polygonStart[index]; i < polygonStart[index + 1]; ++i)
        corners.push_back(polygonPoints[i]);
    return corners;
}

// Only the first column of the tag type is looked at. A polygon past the column's end, or marked
// -1, gives "".
std::string ModoMesh::tag(unsigned polygon, uint32_t tagType) const {
    for (const ModoTagColumn& column : tags)
        if (column.type == tagType)
            return polygon < column.texts.size() && column.texts[polygon] >= 0
                       ? tagTexts[static_cast<size_t>(column.texts[polygon])]
                       : "";
    return "";
}

const ModoMap* ModoMesh::map(uint32_t type, const std::string& name) const {
    for (const ModoMap& m : maps)
        if (m.type == type && m.name == name)
            return &m;
    return nullptr;
}

// ---- Helpers

LxItemId ModoScene::addMesh(const std::string& name) {
    // Goes through addItem, which also creates the mesh storage and is subject to fault().
    LxItemId id = 0;
    addItem("mesh", &id);
    items[id].name = name;
    return id;
}

// at() throws std::out_of_range for an unknown id, and also for a non-mesh item, whose mesh of -1
// becomes a huge size_t.
ModoMesh& ModoScene::mesh(LxItemId item) {
    return meshes.at(static_cast<size_t>(items.at(item).mesh));
}

const ModoMesh& ModoScene::mesh(LxItemId item) const {
    return meshes.at(static_cast<size_t>(items.at(item).mesh));
}

// Every map grows along with the point, which keeps values at pointCount * dimension and held at
// pointCount. The new point starts as not held.
void ModoScene::appendPoint(ModoMesh& m, const float position[3]) {
    m.points.push_back({position[0], position[1], position[2]});
    for (ModoMap& map : m.maps) {
        map.values.append(map.dimension, 0.0f);
        map.held.push_back(0);
    }
}

// Skips fault() and the argument checks, and returns the point's index rather than its handle.
unsigned ModoScene::addPoint(LxItemId item, float x, float y, float z) {
    ModoMesh& m = mesh(item);
    const float position[3] = {x, y, z};
    appendPoint(m, position);
    return m.pointCount() - 1;
}

unsigned ModoScene::addPolygon(LxItemId item, std::initializer_list<unsigned> points,
                               const char* material) {
    return addPolygon(item, points.begin(), static_cast<unsigned>(points.size()), material);
}

// Turns the indices into handles and adds the polygon through the LxScene call, which checks them.
// The polygon is of subdivision type, and a material, when given, is set as its material tag. The
// return value is an index.
unsigned ModoScene::addPolygon(LxItemId item, const unsigned* points, unsigned count,
                               const char* material) {
    std::vector<LxPointId> handles;
    for (unsigned i = 0; i < count; ++i)
        handles.push_back(pointHandle(points[i]));
    LxPolygonId polygon = 0;
    addPolygon(item, kLxPolySubdivision, handles.data(), count, &polygon);
    if (material)
        setPolygonTag(item, polygon, kLxTagMaterial, material);
    return mesh(item).polygonCount() - 1;
}

unsigned ModoScene::addMap(LxItemId item, uint32_t type, const std::string& name) {
    LxMapId map = 0;
    addMap(item, type, name.c_str(), &map);
    return map;
}

void ModoScene::setPointValue(LxItemId item, unsigned map, unsigned point, const float* value) {
    setMapValue(item, map, pointHandle(point), value);
}

void ModoScene::setPolygonValue(LxItemId item, unsigned map, unsigned polygon, unsigned point,
                                const float* value) {
    // Builds the polygon handle straight from the index, without checking it here.
    setPolygonMapValue(item, map, kPolygonBase + polygon * kStride, pointHandle(point), value);
}

// Reuses the first mask whose "ptag" text equals the material, and otherwise adds one. operator[]
// gives every mask item it reads an empty "ptag" text when it has none.
LxItemId ModoScene::materialMask(const std::string& material) {
    for (LxItemId i = 0; i < items.size(); ++i)
        if (items[i].type == "mask" && items[i].texts["ptag"] == material)
            return i;
    LxItemId mask = 0;
    addItem("mask", &mask);
    items[mask].texts["ptag"] = material;
    return mask;
}

// Adds a "videoStill" clip that holds the file name. It then adds an "imageMap" layer parented
// under the material's mask, with the effect text, "enable" set to 1 and an "image" link to the
// clip. The layer's id is returned.
LxItemId ModoScene::addImageLayer(const std::string& material, const std::string& effect,
                                  const std::string& file) {
    const LxItemId mask = materialMask(material);
    LxItemId clip = 0, layer = 0;
    addItem("videoStill", &clip);
    items[clip].texts["filename"] = file;
    addItem("imageMap", &layer);
    items[layer].parent = static_cast<int>(mask);
    items[layer].texts["effect"] = effect;
    items[layer].channels["enable"] = 1.0;
    items[layer].links["image"] = clip;
    return layer;
}

std::vector<LxItemId> ModoScene::itemsOfType(const std::string& type) const {
    std::vector<LxItemId> found;
    for (LxItemId i = 0; i < items.size(); ++i)
        if (items[i].type == type)
            found.push_back(i);
    return found;
}

// Index 2 gives kPointBase + 6.
LxPointId ModoScene::pointHandle(unsigned index) const {
    return kPointBase + index * kStride;
}

// ---- LxScene

bool ModoScene::fault() {
    // A negative failAfterCalls turns faults off and leaves the counter alone. With 2, the first
    // two counted calls pass and every call after them fails.
    return failAfterCalls >= 0 && calls_++ >= failAfterCalls;
}

// Only the name "Scene" gets an interface. Every other name gives null.
void* ModoScene::query(const char* name) {
    return std::strcmp(name, "Scene") == 0 ? static_cast<LxScene*>(this) : nullptr;
}

ModoItem* ModoScene::item(LxItemId id) {
    return id < items.size() ? &items[id] : nullptr;
}

// Null for an unknown id and for items that aren't meshes.
ModoMesh* ModoScene::meshOf(LxItemId id) {
    ModoItem* found = item(id);
    return found && found->mesh >= 0 ? &meshes[static_cast<size_t>(found->mesh)] : nullptr;
}

bool ModoScene::pointIndex(const ModoMesh& m, LxPointId handle, unsigned* index) const {
    // kPointBase + 6 gives 2. kPointBase + 7 multiplies 7 by the inverse, lands far above any
    // index and is refused. The index must also be below the current point count.
    const uint64_t i = (handle - kPointBase) * kStrideInverse;
    if (handle < kPointBase || i >= m.points.size())
        return false;
    *index = static_cast<unsigned>(i);
    return true;
}

// Uses the polygon type list as the polygon count.
bool ModoScene::polygonIndex(const ModoMesh& m, LxPolygonId handle, unsigned* index) const {
    const uint64_t i = (handle - kPolygonBase) * kStrideInverse;
    if (handle < kPolygonBase || i >= m.polygonTypes.size())
        return false;
    *index = static_cast<unsigned>(i);
    return true;
}

ModoMap* ModoScene::mapOf(ModoMesh& m, LxMapId map) {
    return map < m.maps.size() ? &m.maps[map] : nullptr;
}

// fault() runs before the arguments are checked, so a failure is counted even for a bad call.
LxResult ModoScene::addItem(const char* type, LxItemId* id) {
    if (fault())
        return kLxFailed;
    if (!type || !id)
        return kLxInvalidArgument;
    ModoItem added;
    added.type = type;
    // Only "mesh" items get mesh storage. mesh holds the storage's position in meshes, and every
    // other item keeps mesh below zero, so meshOf gives null for them.
    if (added.type == "mesh") {
        added.mesh = static_cast<int>(meshes.size());
        meshes.emplace_back();
    }
    items.push_back(std::move(added));
    *id = static_cast<LxItemId>(items.size() - 1);
    return kLxOk;
}

unsigned ModoScene::itemCount() {
    return static_cast<unsigned>(items.size());
}

const char* ModoScene::itemType(LxItemId id) {
    const ModoItem* found = item(id);
    return found ? found->type.c_str() : nullptr;
}

LxResult ModoScene::setItemName(LxItemId id, const char* name) {
    if (fault())
        return kLxFailed;
    ModoItem* found = item(id);
    if (!found || !name)
        return kLxInvalidArgument;
    found->name = name;
    return kLxOk;
}

// Refuses an unknown item, a parent out of range and an item as its own parent.
LxResult ModoScene::setParent(LxItemId id, LxItemId parent) {
    if (fault())
        return kLxFailed;
    ModoItem* found = item(id);
    if (!found || parent >= items.size() || parent == id)
        return kLxInvalidArgument;
    found->parent = static_cast<int>(parent);
    return kLxOk;
}

// Reads like this one skip fault(). An item without a parent gives kLxNotFound.
LxResult ModoScene::parent(LxItemId id, LxItemId* parent) {
    const ModoItem* found = item(id);
    if (!found || !parent)
        return kLxInvalidArgument;
    if (found->parent < 0)
        return kLxNotFound;
    *parent = static_cast<LxItemId>(found->parent);
    return kLxOk;
}

// Setting a link under an existing name replaces its target.
LxResult ModoScene::setLink(LxItemId id, const char* name, LxItemId target) {
    if (fault())
        return kLxFailed;
    ModoItem* found = item(id);
    if (!found || !name || target >= items.size())
        return kLxInvalidArgument;
    found->links[name] = target;
    return kLxOk;
}

LxResult ModoScene::link(LxItemId id, const char* name, LxItemId* target) {
    const ModoItem* found = item(id);
    if (!found || !name || !target)
        return kLxInvalidArgument;
    const auto it = found->links.find(name);
    if (it == found->links.end())
        return kLxNotFound;
    *target = it->second;
    return kLxOk;
}

LxResult ModoScene::setChannel(LxItemId id, const char* name, double value) {
    if (fault())
        return kLxFailed;
    ModoItem* found = item(id);
    if (!found || !name)
        return kLxInvalidArgument;
    found->channels[name] = value;
    return kLxOk;
}

LxResult ModoScene::channel(LxItemId id, const char* name, double* value) {
    const ModoItem* found = item(id);
    if (!found || !name || !value)
        return kLxInvalidArgument;
    const auto it = found->channels.find(name);
    if (it == found->channels.end())
        return kLxNotFound;
    *value = it->second;
    return kLxOk;
}

LxResult ModoScene::setChannelText(LxItemId id, const char* name, const char* text) {
    if (fault())
        return kLxFailed;
    ModoItem* found = item(id);
    if (!found || !name || !text)
        return kLxInvalidArgument;
    found->texts[name] = text;
    return kLxOk;
}

LxResult ModoScene::channelText(LxItemId id, const char* name, const char** text) {
    const ModoItem* found = item(id);
    if (!found || !name || !text)
        return kLxInvalidArgument;
    const auto it = found->texts.find(name);
    if (it == found->texts.end())
        return kLxNotFound;
    *text = it->second.c_str();
    return kLxOk;
}

unsigned ModoScene::selectedItemCount() {
    return static_cast<unsigned>(itemSelection.size());
}

// A null output gives kLxOutOfBounds rather than kLxInvalidArgument.
LxResult ModoScene::selectedItem(unsigned index, LxItemId* id) {
    if (index >= itemSelection.size() || !id)
        return kLxOutOfBounds;
    *id = itemSelection[index];
    return kLxOk;
}

unsigned ModoScene::selectedMapCount() {
    return static_cast<unsigned>(mapSelection.size());
}

// A null type or name gives kLxOutOfBounds as well.
LxResult ModoScene::selectedMap(unsigned index, uint32_t* type, const char** name) {
    if (index >= mapSelection.size() || !type || !name)
        return kLxOutOfBounds;
    *type = mapSelection[index].first;
    *name = mapSelection[index].second.c_str();
    return kLxOk;
}

// The time argument is ignored. The item's stored 3x3 matrix and offset are copied out as they
// are.
LxResult ModoScene::worldTransform(LxItemId id, double, double matrix[9], double offset[3]) {
    if (fault())
        return kLxFailed;
    const ModoItem* found = item(id);
    if (!found)
        return kLxInvalidArgument;
    std::memcpy(matrix, found->matrix, sizeof found->matrix);
    std::memcpy(offset, found->offset, sizeof found->offset);
    return kLxOk;
}

// Gives back the handle of the point just appended.
LxResult ModoScene::addPoint(LxItemId id, const float position[3], LxPointId* point) {
    if (fault())
        return kLxFailed;
    ModoMesh* m = meshOf(id);
    if (!m || !position || !point)
        return kLxInvalidArgument;
    appendPoint(*m, position);
    *point = pointHandle(m->pointCount() - 1);
    return kLxOk;
}

// A polygon with no corners is accepted. count may be zero with null points.
LxResult ModoScene::addPolygon(LxItemId id, uint32_t type, const LxPointId* points, unsigned count,
                               LxPolygonId* polygon) {
    if (fault())
        return kLxFailed;
    ModoMesh* m = meshOf(id);
    if (!m || !polygon || (count > 0 && !points))
        return kLxInvalidArgument;
    // Checked before anything is added: a refused polygon leaves no trace.
    unsigned index = 0;
    for (unsigned i = 0; i < count; ++i)
        if (!pointIndex(*m, points[i], &index))
            return kLxInvalidArgument;
    // The handles are decoded again here, since the first pass kept only whether each one was
    // valid.
    for (unsigned i = 0; i < count; ++i)
        m->polygonPoints.push_back(
            static_cast<uint32_t>((points[i] - kPointBase) * kStrideInverse));
    // A mesh holding one triangle has 3 corners; adding a quad pushes 7, and the quad's handle is
    // kPolygonBase + 3.
    m->polygonStart.push_back(static_cast<uint32_t>(m->polygonPoints.size()));
    m->polygonTypes.push_back(type);
    *polygon = kPolygonBase + (m->polygonCount() - 1) * kStride;
    return kLxOk;
}

// Text values are stored once per mesh and shared by index. Each tag type has one column that
// holds a text index per polygon.
LxResult ModoScene::setPolygonTag(LxItemId id, LxPolygonId polygon, uint32_t tag,
                                  const char* value) {
    if (fault())
        return kLxFailed;
    ModoMesh* m = meshOf(id);
    unsigned index = 0;
    if (!m || !value || !polygonIndex(*m, polygon, &index))
        return kLxInvalidArgument;
    // A mesh holds few distinct texts, each once.
    size_t text = 0;
    // A linear search, which suits the few texts a mesh holds.
    while (text < m->tagTexts.size() && std::strcmp(m->tagTexts[text].c_str(), value) != 0)
        ++text;
    if (text == m->tagTexts.size())
        m->tagTexts.emplace_back(value);
    size_t column = 0;
    while (column < m->tags.size() && m->tags[column].type != tag)
        ++column;
    if (column == m->tags.size())
        m->tags.push_back(ModoTagColumn{tag, {}});
    ModoPages<int32_t>& texts = m->tags[column].texts;
    // A column of size 2, tagged at polygon 5, is padded with three -1 entries before 5 is
    // written, leaving size 6.
    if (texts.size() > index) {
        texts[index] = static_cast<int32_t>(text);
    } else {
        texts.append(index - texts.size(), -1);
        texts.push_back(static_cast<int32_t>(text));
    }
    return kLxOk;
}

// The map starts sized to the current points, all of them not held. A second map with the same
// type and name is allowed, but findMap returns the first.
LxResult ModoScene::addMap(LxItemId id, uint32_t type, const char* name, LxMapId* map) {
    if (fault())
        return kLxFailed;
    ModoMesh* m = meshOf(id);
    if (!m || !name || !map)
        return kLxInvalidArgument;
    ModoMap added;
    added.type = type;
    added.name = name;
    added.dimension = modoMapDimension(type);
    added.values.append(static_cast<size_t>(m->pointCount()) * added.dimension, 0.0f);
    added.held.append(m->pointCount(), 0);
    m->maps.push_back(std::move(added));
    *map = static_cast<LxMapId>(m->maps.size() - 1);
    return kLxOk;
}

LxResult ModoScene::setMapValue(LxItemId id, LxMapId map, LxPointId point, const float* value) {
    if (fault())
        return kLxFailed;
    ModoMesh* m = meshOf(id);
    ModoMap* vmap = m ? mapOf(*m, map) : nullptr;
    unsigned index = 0;
    if (!vmap || !value || !pointIndex(*m, point, &index))
        return kLxInvalidArgument;
    // Writes dimension floats at index * dimension and marks the point as held.
    const size_t first = static_cast<size_t>(index) * vmap->dimension;
    for (unsigned k = 0; k < vmap->dimension; ++k)
        vmap->values[first + k] = value[k];
    vmap->held[index] = 1;
    return kLxOk;
}

LxResult ModoScene::setPolygonMapValue(LxItemId id, LxMapId map, LxPolygonId polygon,
                                       LxPointId point, const float* value) {
    if (fault())
        return kLxFailed;
    ModoMesh* m = meshOf(id);
    ModoMap* vmap = m ? mapOf(*m, map) : nullptr;
    unsigned p = 0, v = 0;
    if (!vmap || !value || !pointIndex(*m, point, &v) || !polygonIndex(*m, polygon, &p))
        return kLxInvalidArgument;
    // Copies dimension floats into a zeroed three-float array and replaces any earlier value for
    // the same polygon and point. It does not check that the point is a corner of the polygon.
    std::array<float, 3> held{};
    std::memcpy(held.data(), value, vmap->dimension * sizeof(float));
    vmap->polygonValues[pairKey(p, v)] = held;
    return kLxOk;
}

unsigned ModoScene::pointCount(LxItemId id) {
    const ModoMesh* m = meshOf(id);
    return m ? m->pointCount() : 0;
}

// Takes a point index and gives back its handle and position.
LxResult ModoScene::pointAt(LxItemId id, unsigned index, LxPointId* point, float position[3]) {
    if (fault())
        return kLxFailed;
    const ModoMesh* m = meshOf(id);
    if (!m || index >= m->pointCount() || !point || !position)
        return kLxInvalidArgument;
    *point = pointHandle(index);
    const std::array<float, 3>& held = m->points[index];
    position[0] = held[0];
    position[1] = held[1];
    position[2] = held[2];
    return kLxOk;
}

unsigned ModoScene::polygonCount(LxItemId id) {
    const ModoMesh* m = meshOf(id);
    return m ? m->polygonCount() : 0;
}

// Takes a polygon index and gives back its handle and corner count.
LxResult ModoScene::polygonAt(LxItemId id, unsigned index, LxPolygonId* polygon,
                              unsigned* vertexCount) {
    if (fault())
        return kLxFailed;
    const ModoMesh* m = meshOf(id);
    if (!m || index >= m->polygonCount() || !polygon || !vertexCount)
        return kLxInvalidArgument;
    *polygon = kPolygonBase + index * kStride;
    *vertexCount = m->vertexCount(index);
    return kLxOk;
}

LxResult ModoScene::polygonVertex(LxItemId id, LxPolygonId polygon, unsigned corner,
                                  LxPointId* point) {
    ModoMesh* m = meshOf(id);
    unsigned index = 0;
    if (!m || !point || !polygonIndex(*m, polygon, &index))
        return kLxInvalidArgument;
    // A bad handle gives kLxInvalidArgument, while a corner past the polygon's corner count gives
    // kLxOutOfBounds.
    if (corner >= m->vertexCount(index))
        return kLxOutOfBounds;
    *point = pointHandle(m->polygonPoints[m->polygonStart[index] + corner]);
    return kLxOk;
}

// setPolygonTag keeps one column per tag type, so the first column of the type is the only one. A
// polygon the column doesn't reach, or one marked -1, gives kLxNotFound.
LxResult ModoScene::polygonTag(LxItemId id, LxPolygonId polygon, uint32_t tag, const char** value) {
    ModoMesh* m = meshOf(id);
    unsigned index = 0;
    if (!m || !value || !polygonIndex(*m, polygon, &index))
        return kLxInvalidArgument;
    for (const ModoTagColumn& column : m->tags) {
        if (column.type != tag)
            continue;
        if (index >= column.texts.size() || column.texts[index] < 0)
            return kLxNotFound;
        *value = m->tagTexts[static_cast<size_t>(column.texts[index])].c_str();
        return kLxOk;
    }
    return kLxNotFound;
}

// A null name matches any map of the type. The first match in creation order wins.
LxResult ModoScene::findMap(LxItemId id, uint32_t type, const char* name, LxMapId* map) {
    ModoMesh* m = meshOf(id);
    if (!m || !map)
        return kLxInvalidArgument;
    for (size_t i = 0; i < m->maps.size(); ++i)
        if (m->maps[i].type == type && (!name || m->maps[i].name == name)) {
            *map = static_cast<LxMapId>(i);
            return kLxOk;
        }
    return kLxNotFound;
}

// A point whose value was never set gives kLxNotFound.
LxResult ModoScene::mapValue(LxItemId id, LxMapId map, LxPointId point, float* value) {
    ModoMesh* m = meshOf(id);
    ModoMap* vmap = m ? mapOf(*m, map) : nullptr;
    unsigned index = 0;
    if (!vmap || !value || !pointIndex(*m, point, &index))
        return kLxInvalidArgument;
    return vmap->pointValue(index, value) ? kLxOk : kLxNotFound;
}

LxResult ModoScene::polygonMapValue(LxItemId id, LxMapId map, LxPolygonId polygon, LxPointId point,
                                    float* value) {
    ModoMesh* m = meshOf(id);
    ModoMap* vmap = m ? mapOf(*m, map) : nullptr;
    unsigned p = 0, v = 0;
    if (!vmap || !value || !pointIndex(*m, point, &v) || !polygonIndex(*m, polygon, &p))
        return kLxInvalidArgument;
    // A value set for this polygon and point comes first. Otherwise the point's own value is used,
    // so a UV set per polygon overrides the point's UV for that polygon only.
    if (vmap->polygonValue(p, v, value) || vmap->pointValue(v, value))
        return kLxOk;
    return kLxNotFound;
}
