/*
 * Writes the selected mesh item as a .qev file: the header, a vertex block, a face block, a UV
 * block when every corner has a UV, texture blocks for each material the faces use, and an end
 * block. Points and faces come from the host's walks calling OnPoint and OnPolygon. numbers_
 * carries each point's index from the point walk to the face walk, and mode_ tells OnPolygon which
 * of its two polygon walks is running. Any exception is caught in SaveScene, which frees the
 * buffers and returns an error code.
 */
#include "QevSaver.h"

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr const char* kMeshType = "mesh";
// Points written to the file at a time.
constexpr size_t kPointChunk = 4096;

// The size field of a block of count elements of elementBytes each; a
// block that would not fit the 32-bit field is refused.
int32_t blockSize(int64_t elementBytes, int64_t count, int64_t extraBytes = 0) {
    // 1000 points of 12 bytes give 16 + 12000 = 12016; a text block passes the path's length
    // beside one byte.
    const int64_t size = kQevBlockHeaderSize + elementBytes * count + extraBytes;
    if (size > INT32_MAX)
        throw std::length_error("block too large for the file format");
    return static_cast<int32_t>(size);
}

} // namespace

void CQevSaver::TransformPoint(const double m[9], const double p[3], double out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2];
}

void CQevSaver::WriteBlockHeader(int32_t tag, int32_t size, int32_t count, float extra) {
    const QevBlockHeader header{tag, size, count, extra};
    WriteBytes(&header, sizeof header);
}

void CQevSaver::ClearBuffers() {
    // Fresh objects release their memory where clear would keep it. materials_ is left alone, as
    // the texture blocks are written from it after WriteMesh.
    numbers_ = PointNumbering();
    points_ = std::vector<float>();
    block_ = std::vector<uint32_t>();
    pointsMet_ = 0;
    materialText_ = nullptr;
}

void CQevSaver::PushWord(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    block_.push_back(bits);
}

void CQevSaver::FlushPoints() {
    WriteFloats(points_.data(), points_.size());
    points_.clear();
}

LxResult CQevSaver::SaveScene() {
    try {
        log_.Setup();
        WriteQevHeader();
        ClearBuffers();
        scn_ItemScan();
        LxItemId item = 0;
        // Saving nothing over the target would lose the user's mesh.
        if (!scn_FirstSelected(&item) || !scn_ItemIsType(item, kMeshType)) {
            if (ff_Enabled())
                log_.Error("No mesh item selected: nothing saved.");
            return kLxFailed;
        }
        scn_SetCurrentItem(item);
        WriteMesh();
        for (const std::string& material : materials_)
            WriteMaterialTextures(material);
        // The end block is a bare 16-byte header.
        WriteBlockHeader(BLOCK_END, kQevBlockHeaderSize, 1, 0.0f);
        if (ff_Enabled() && !scn_Failed())
            log_.Info("Scene saved successfully.");
        return kLxOk;
    } catch (const std::bad_alloc&) {
        ClearBuffers();
        log_.Error("Saver failed: out of memory.");
        return kLxOutOfMemory;
    } catch (...) {
        ClearBuffers();
        log_.Error("Saver failed with unknown error.");
        return kLxFailed;
    }
}

void CQevSaver::WriteMesh() {
    std::string morph;
    morphMapSelected_ =
        scn_LastSelectedMap(kLxMapMorph, morph) && mesh_SelectMap(kLxMapMorph, morph.c_str());
    scn_WorldTransform(0.0, matrix_, offset_);

    // Every point visited is written, one for each of the mesh's points.
    const size_t pointCount = mesh_PointCount();
    const int64_t n = static_cast<int64_t>(pointCount);
    // The header goes first with the count from mesh_PointCount, so points can stream out in
    // chunks; the check below keeps that count true.
    WriteBlockHeader(BLOCK_VERTICES, blockSize(12, n), static_cast<int32_t>(n), 0.0f);
    numbers_.reset(pointCount);
    points_.reserve(3 * kPointChunk);
    pointsMet_ = 0;
    // OnPoint numbers each point by visit order, which is also its place in the vertex block.
    mesh_EnumPoints();
    FlushPoints();
    if (pointsMet_ != pointCount && !scn_Failed())
        throw std::runtime_error("the point walk did not visit the mesh's points");

    // Room for the UVs, the larger block, from the start.
    block_.reserve(8 * mesh_PolygonCount());
    // materialText_ is reset so that the first polygon's tag is compared afresh.
    mode_ = kCollectFaces;
    materialText_ = nullptr;
    mesh_EnumPolygons();
    const int64_t f = static_cast<int64_t>(block_.size() / 4);
    WriteBlockHeader(BLOCK_FACES, blockSize(16, f), static_cast<int32_t>(f), 0.0f);
    WriteBytes(block_.data(), block_.size() * sizeof(uint32_t));

    allCornersHaveUVs_ = true;
    mode_ = kCollectUVs;
    block_.clear(); // keeps its room
    mesh_SelectMap(kLxMapUV, nullptr);
    mesh_EnumPolygons();
    if (allCornersHaveUVs_) {
        const int64_t pairs = static_cast<int64_t>(block_.size() / 2);
        // The count is the face count: 100 faces give 800 words, 400 pairs, a size of 16 + 3200
        // and a count of 100.
        WriteBlockHeader(BLOCK_UVS, blockSize(8, pairs), static_cast<int32_t>(pairs / 4), 0.0f);
        WriteBytes(block_.data(), block_.size() * sizeof(uint32_t));
    }

    mode_ = kNothing;
    material_.clear();
    ClearBuffers();
}

void CQevSaver::OnPoint() {
    numbers_.add(pnt_Id());
    const float* at = pnt_Position();
    double position[3] = {at[0], at[1], at[2]};
    float delta[3];
    if (morphMapSelected_ && pnt_MapValue(kLxMapMorph, delta)) {
        // The offset is added in float, as Modo holds positions.
        for (int i = 0; i < 3; ++i)
            position[i] = static_cast<double>(at[i] + delta[i]);
    }
    double world[3];
    TransformPoint(matrix_, position, world);
    for (int i = 0; i < 3; ++i)
        points_.push_back(static_cast<float>(world[i] + offset_[i]));
    ++pointsMet_;
    // Every 4096 points the buffer is written and emptied, so its size stays fixed.
    if (points_.size() == 3 * kPointChunk)
        FlushPoints();
}

void CQevSaver::OnPolygonIndex(unsigned index) {
    polygonIndices_.push_back(static_cast<int>(index));
}

void CQevSaver::OnPolygon() {
    // A polygon of fewer than three corners is no face: skipped in both
    // passes, so faces and UVs stay aligned.
    if (mode_ == kNothing || pol_VertexCount() < 3)
        return;
    if (mode_ == kCollectFaces) {
        CollectPolygon();
        return;
    }
    if (!allCornersHaveUVs_)
        return; // no UV block will be written
    // Only the first four corners are taken; a triangle's fourth pair is padded with zeros, giving
    // each face eight words.
    for (unsigned corner = 0; corner < 4; ++corner) {
        if (corner >= pol_VertexCount()) {
            PushWord(0.0f);
            PushWord(0.0f);
        } else if (!CollectPolygonUV(corner)) {
            // A corner without a UV drops and frees the whole block; later polygons then return
            // early.
            allCornersHaveUVs_ = false;
            block_ = std::vector<uint32_t>();
            return;
        }
    }
}

void CQevSaver::CollectPolygon() {
    const char* tag = pol_Tag(kLxTagMaterial);
    // The pointer test skips the string compare while polygons in a row give the same tag text.
    if (tag && tag != materialText_) {
        if (material_ != tag) {
            material_ = tag;
            materials_.insert(tag);
        }
        materialText_ = tag;
    }
    const unsigned count = pol_VertexCount();
    for (unsigned corner = 0; corner < 4; ++corner) {
        int64_t number = -1;
        if (corner < count) {
            number = numbers_.find(pol_Vertex(corner));
            // A corner past the count gets -1. A point that the point walk did not number throws,
            // ending the save in SaveScene.
            if (number < 0)
                throw std::runtime_error("a polygon names a point the mesh does not have");
        }
        PushWord(static_cast<int32_t>(number));
    }
}

bool CQevSaver::CollectPolygonUV(unsigned corner) {
    float uv[2];
    if (!pol_MapValue(kLxMapUV, corner, uv))
        return false;
    PushWord(uv[0]);
    // v is stored as 1 - v, which the loader turns back.
    PushWord(1.0f - uv[1]);
    return true;
}

void CQevSaver::WriteMaterialTextures(const std::string& material) {
    struct Kept {
        bool found = false;
        LxItemId item = 0;
    } diffuse, displace, normal;
    for (const TextureLayer& layer : txtr_Layers(material)) {
        double enable = 1.0; // a layer is on unless its channel says otherwise
        txtr_Channel(layer.item, "enable", &enable);
        if (enable == 0.0 || layer.type != "imageMap")
            continue;
        std::string effect;
        txtr_Text(layer.item, "effect", effect);
        Kept* kept = effect == "diffColor"  ? &diffuse
                     : effect == "displace" ? &displace
                     : effect == "normal"   ? &normal
                                            : nullptr;
        if (kept)
            *kept = Kept{true, layer.item};
    }
    std::string path;
    // Blocks go out as texture, displacement, normal; a layer whose image file is not found writes
    // no block.
    if (diffuse.found && txtr_ImageFile(diffuse.item, path)) {
        WriteBlockHeader(BLOCK_TEXTURE_MAP, blockSize(1, 1, static_cast<int64_t>(path.size())), 1,
                         0.0f);
        WriteText(path);
    }
    if (displace.found) {
        double min = 0.0, max = 0.0;
        txtr_Channel(displace.item, "min", &min);
        txtr_Channel(displace.item, "max", &max);
        if (txtr_ImageFile(displace.item, path)) {
            WriteBlockHeader(BLOCK_DISPLACEMENT_MAP,
                             blockSize(1, 1, static_cast<int64_t>(path.size())), 1,
                             static_cast<float>(max - min));
            WriteText(path);
        }
    }
    if (normal.found && txtr_ImageFile(normal.item, path)) {
        WriteBlockHeader(BLOCK_NORMAL_MAP, blockSize(1, 1, static_cast<int64_t>(path.size())), 1,
                         0.0f);
        WriteText(path);
    }
}
