/*
 * Turns a .qev file into a scene in two stages. ParseBlock is called once per block and only
 * gathers the texts and the point, face and UV arrays into members. At the end block or the end of
 * the file, BuildScene checks the whole mesh and then adds the material, image maps, mesh item,
 * points and polygons. BeginLoad must run first, as it consumes the header and resets meshPending_
 * and failed_. Any read or check failure goes through Fail into failed_, which EndLoad turns into
 * a failed load after releasing all that was read.
 */
#include "QevLoader.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kMaterialTag = "Default";
constexpr const char* kUVMapName = "Texture";
} // namespace

bool CQevLoader::Fail() {
    failed_ = true;
    return false;
}

bool CQevLoader::Recognize() {
    log_.Setup();
    fputs("CQevLoader::Recognize\n", stdout);
    fflush(stdout);
    unsigned char header[kQevHeaderSize];
    if (!ReadAll(header, sizeof header))
        return false;
    // Only the first four bytes are compared; the rest of the 32 is read and passed over.
    if (std::memcmp(header, "Qevb", 4) != 0)
        return false;
    log_.Info("Qev recognized.");
    return true;
}

bool CQevLoader::BeginLoad() {
    log_.Setup();
    log_.Info("Loading a scene.");
    meshPending_ = true;
    failed_ = false;
    unsigned char header[kQevHeaderSize];
    if (!ReadAll(header, sizeof header) || std::memcmp(header, "Qevb", 4) != 0)
        return Fail();
    return true;
}

bool CQevLoader::ReadBlockHeader(QevBlockHeader& header) {
    return Remaining() >= kQevBlockHeaderSize && ReadAll(&header, sizeof header);
}

bool CQevLoader::ReadText(int64_t bytes, std::string& text) {
    // The payload is within the file (checked by the caller), so its size
    // is bounded by what is really there.
    text.assign(static_cast<size_t>(bytes), '\0');
    if (!ReadAll(&text[0], text.size()))
        return false;
    // Cuts the text at its first NUL, dropping any pad; bytes with no NUL are all kept.
    text.resize(std::strlen(text.c_str()));
    return true;
}

bool CQevLoader::ParseBlock() {
    // A file that ends after a whole block reads as if the end block followed.
    if (Remaining() == 0) {
        // The result can be dropped: a failed check has already set failed_.
        BuildScene();
        return false;
    }
    QevBlockHeader header;
    if (!ReadBlockHeader(header))
        return Fail();
    if (header.tag == BLOCK_END) {
        BuildScene();
        return false;
    }
    // size counts its own 16 header bytes, so a size under 16 gives a negative payload and fails.
    const int64_t payload = static_cast<int64_t>(header.size) - kQevBlockHeaderSize;
    if (payload < 0 || payload > Remaining())
        return Fail();

    // An array block holds count elements at its start; the rest is pad.
    int64_t used = 0;
    auto readArray = [&](auto& values, int width) {
        // count is below 2^31 and width * 4 is at most 32, so this cannot overflow; 100 vertices
        // of width 3 need 1200 bytes of the payload.
        const int64_t bytes = static_cast<int64_t>(header.count) * width * 4;
        if (header.count < 0 || bytes > payload || !ReadVector(values, header.count, width))
            return false;
        used = bytes;
        return true;
    };
    switch (header.tag) {
    case BLOCK_OBJECT_NAME:
        return ReadText(payload, objectName_) || Fail();
    case BLOCK_NAME_2:
        return ReadText(payload, name2_) || Fail();
    case BLOCK_TEXTURE_MAP:
        return ReadText(payload, texturePath_) || Fail();
    case BLOCK_NORMAL_MAP:
        return ReadText(payload, normalMapPath_) || Fail();
    case BLOCK_DISPLACEMENT_MAP:
        displacementAmount_ = header.extra;
        return ReadText(payload, displacementMapPath_) || Fail();
    case BLOCK_VERTICES:
        if (!readArray(points_, 3))
            return Fail();
        break;
    case BLOCK_FACES:
        if (!readArray(faces_, 4))
            return Fail();
        break;
    case BLOCK_UVS:
        if (!readArray(uvs_, 8))
            return Fail();
        for (size_t i = 1; i < uvs_.size(); i += 2)
            uvs_[i] = 1.0f - uvs_[i];
        break;
    default:
        break;
    }
    // Passes over the pad after an array, or all of an unknown block, leaving the stream at the
    // next header.
    return Skip(payload - used) || Fail();
}

bool CQevLoader::MeshIsSound() {
    const int64_t points = static_cast<int64_t>(points_.size() / 3);
    for (size_t f = 0; f < faces_.size(); f += 4) {
        int corners = 0;
        for (size_t j = f; j < f + 4; ++j) {
            if (faces_[j] < -1 || faces_[j] >= points)
                return false;
            corners += faces_[j] >= 0;
        }
        if (corners < 3)
            return false;
    }
    // Corner UVs belong to the faces only when every face has its four;
    // pairs beyond the last face's are never read.
    if (uvs_.size() < faces_.size() * 2)
        uvs_.clear();
    return true;
}

bool CQevLoader::BuildScene() {
    if (!MeshIsSound())
        return Fail();
    material_ = scn_AddMaterial(kMaterialTag);
    scn_SetChannel("displace", 0.5);
    scn_SetCurrentItem(material_);
    const struct {
        const std::string& path;
        const char* effect;
    } maps[] = {{texturePath_, "diffColor"},
                {normalMapPath_, "normal"},
                {displacementMapPath_, "displace"}};
    for (const auto& map : maps) {
        if (map.path.empty())
            continue;
        scn_AddImageMap(map.path.c_str(), map.effect, kUVMapName);
        // The displacement entry is found by its path's address. Its range is set before the
        // material is made current again, so an amount of 2 gives -2 to 2.
        if (&map.path == &displacementMapPath_) {
            scn_SetChannel("min", -static_cast<double>(displacementAmount_));
            scn_SetChannel("max", static_cast<double>(displacementAmount_));
        }
        scn_SetCurrentItem(material_);
    }
    CreateMeshItem();
    AddPoints();
    AddPolygons();
    return true;
}

void CQevLoader::CreateMeshItem() {
    // BeginLoad sets meshPending_, so one mesh item is made per load.
    if (!meshPending_)
        return;
    scn_AddItem("mesh");
    scn_SetName(objectName_.c_str());
    uvMapPending_ = true;
    meshPending_ = false;
}

void CQevLoader::AddPoints() {
    mesh_AddPoints(points_.data(), points_.size() / 3);
    points_.clear();
}

void CQevLoader::AddPolygons() {
    if (!uvs_.empty() && uvMapPending_) {
        vmap_Add(kLxMapUV, kUVMapName);
        uvMapPending_ = false;
    }
    const size_t faces = faces_.size() / 4;
    // Stops at a failed scene call. Face f's corner j reads uvs_[8f + 2j] and the next float, so
    // face 2 corner 1 reads 18 and 19.
    for (size_t f = 0; f < faces && !scn_Failed(); ++f) {
        const int32_t* slots = &faces_[4 * f];
        poly_Begin(kLxPolySubdivision);
        for (int j = 0; j < 4; ++j)
            if (slots[j] >= 0)
                poly_AddVertex(static_cast<size_t>(slots[j]));
        poly_End();
        poly_SetTag(kLxTagMaterial, kMaterialTag);
        if (uvs_.empty())
            continue;
        for (int j = 0; j < 4; ++j)
            if (slots[j] >= 0)
                vmap_SetValue(static_cast<size_t>(slots[j]), &uvs_[2 * (4 * f + j)]);
    }
}

bool CQevLoader::EndLoad() {
    points_.clear();
    faces_.clear();
    uvs_.clear();
    texturePath_.clear();
    normalMapPath_.clear();
    displacementMapPath_.clear();
    objectName_.clear();
    name2_.clear();
    // Only a malformed file returns false; failed_ is reset for the next load.
    if (failed_) {
        log_.Error("Qev loading failed: the file is cut or malformed.");
        failed_ = false;
        return false;
    }
    // A cancel or a failed scene call ends the load with its own code.
    if (scn_Failed()) {
        log_.Error("Qev loading stopped.");
        return true;
    }
    log_.Info("Qev loading completed.");
    return true;
}
