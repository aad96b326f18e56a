/*
 * Builds a lumpy torus of quads with per-corner UVs and polygroups, writes it as a .qev file, and
 * compares a file back against it. SculptMesh derives every vertex, face, UV and polygroup from
 * its index and the two grid sizes, so the writer and comparer stream elements through
 * kChunk-sized buffers. A file is a 32-byte header starting "Qevb", followed by tagged blocks.
 * Each block has a 16-byte header whose size field includes that header and is rounded up to 4
 * bytes. compareWithSculpt walks the blocks by their size fields, sends known tags to comparers
 * that accumulate into one SculptComparison, and skips other tags.
 */
#include "SculptMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Ardune's own statement of the ".qev" layout, kept apart from the
// library's: the round trip checks the library against the format, not
// against itself.
constexpr int32_t kVertices = 10001, kFaces = 20001, kUVs = 25001, kPolygroups = 40001,
                  kTextureMap = 45001, kEnd = 0;
// Elements written or compared per piece: large files stream through it.
constexpr int64_t kChunk = 1 << 16;

class Output {
  public:
    explicit Output(const std::string& path) : file_(fopen(path.c_str(), "wb")) {}
    ~Output() {
        if (file_)
            fclose(file_);
    }
    bool isOpen() const { return file_ != nullptr; }
    bool write(const void* data, size_t size) {
        // Once a write fails, ok_ stays false and the short-circuit skips later writes, so close
        // reports any failure.
        ok_ = ok_ && fwrite(data, 1, size, file_) == size;
        return ok_;
    }
    bool blockHeader(int32_t tag, int64_t payload, int32_t count) {
        // The size covers the 16-byte header plus the payload rounded up to 4. For 5 polygroups
        // (10 bytes), (16 + 10 + 3) / 4 * 4 = 28.
        const int32_t header[4] = {tag, int32_t((16 + payload + 3) / 4 * 4), count, 0};
        return write(header, sizeof header);
    }
    bool pad(int64_t payload) {
        static const char zeros[4] = {};
        // Adds the zeros that bring the payload to a multiple of 4: 10 bytes need 2, and 12 bytes
        // need none.
        return write(zeros, size_t((4 - payload % 4) % 4));
    }
    bool close() {
        // Returns false if any earlier write or the close itself failed. The null afterwards keeps
        // the destructor from closing again.
        const bool closed = fclose(file_) == 0;
        file_ = nullptr;
        return ok_ && closed;
    }

  private:
    FILE* file_;
    bool ok_ = true;
};

template <typename Fill>
bool writeElements(Output& out, int64_t count, size_t elementBytes, Fill fill) {
    // One buffer of kChunk elements is reused for every piece. For example, 150000 elements go out
    // as 65536, 65536 and 18928.
    std::vector<char> piece(size_t(kChunk) * elementBytes);
    for (int64_t first = 0; first < count; first += kChunk) {
        const int64_t n = std::min(kChunk, count - first);
        for (int64_t i = 0; i < n; ++i)
            fill(first + i, piece.data() + size_t(i) * elementBytes);
        if (!out.write(piece.data(), size_t(n) * elementBytes))
            return false;
    }
    return true;
}

class Input {
  public:
    explicit Input(const std::string& path) : file_(fopen(path.c_str(), "rb")) {}
    ~Input() {
        if (file_)
            fclose(file_);
    }
    bool isOpen() const { return file_ != nullptr; }
    bool read(void* data, size_t size) { return fread(data, 1, size, file_) == size; }
    // The 64-bit seek reaches offsets that a 32-bit long cannot.
    bool seekTo(int64_t offset) { return fseeko64(file_, offset, SEEK_SET) == 0; }

  private:
    FILE* file_;
};

// Reads count elements of elementBytes from the input in pieces and hands
// each to check with its index.
template <typename Check>
bool readElements(Input& in, int64_t count, size_t elementBytes, Check check) {
    // A short read stops at once, so no element of that piece is checked.
    std::vector<char> piece(size_t(kChunk) * elementBytes);
    for (int64_t first = 0; first < count; first += kChunk) {
        const int64_t n = std::min(kChunk, count - first);
        if (!in.read(piece.data(), size_t(n) * elementBytes))
            return false;
        for (int64_t i = 0; i < n; ++i)
            check(first + i, piece.data() + size_t(i) * elementBytes);
    }
    return true;
}

} // namespace

SculptMesh::SculptMesh(int64_t targetFaces) {
    // The target is clamped to at least 9 faces (a 3 by 3 grid). The sides come out near
    // sqrt(target/3), and the rings are target/sides. For example, 20000 gives 82 sides and 244
    // rings, which is 20008 faces.
    const int64_t target = std::clamp<int64_t>(targetFaces, 9, kMaxFaces);
    sides_ = std::max(3, int(std::lround(std::sqrt(double(target) / 3.0))));
    rings_ = std::max(3, int(std::lround(double(target) / sides_)));
}

SculptVertex SculptMesh::vertex(int64_t index) const {
    // Vertices are laid out ring by ring, sides_ per ring: index / sides_ picks the angle around
    // the torus, and index % sides_ the angle around the tube.
    const double theta = kTwoPi * double(index / sides_) / rings_;
    const double phi = kTwoPi * double(index % sides_) / sides_;
    // A torus with a lumpy tube and a wavy ring: clay pushed about.
    const double tube = 0.35 * (1.0 + 0.15 * std::sin(7 * theta + 2 * phi) +
                                0.04 * std::sin(23 * theta) * std::cos(17 * phi));
    const double ring = 1.0 + 0.08 * std::sin(5 * theta) * std::sin(3 * phi);
    // spread is the distance from the torus axis, and y is the tube's sine stretched by 1.1.
    const double spread = ring + tube * std::cos(phi);
    return {float(spread * std::cos(theta)), float(1.1 * tube * std::sin(phi)),
            float(spread * std::sin(theta))};
}

void SculptMesh::face(int64_t index, int32_t corners[4]) const {
    // Faces use the vertices' ring-major layout, and the modulo closes the torus. With 3 sides and
    // 3 rings, face 8 is ring 2, side 2, and its corners are 8, 2, 0, 6.
    const int64_t ring = index / sides_, side = index % sides_;
    const int64_t nextRing = (ring + 1) % rings_, nextSide = (side + 1) % sides_;
    corners[0] = int32_t(ring * sides_ + side);
    corners[1] = int32_t(nextRing * sides_ + side);
    corners[2] = int32_t(nextRing * sides_ + nextSide);
    corners[3] = int32_t(ring * sides_ + nextSide);
}

SculptUV SculptMesh::cornerUV(int64_t face, int corner) const {
    // The last ring and side reach 1.0: the UVs have seams where the torus closes.
    const int64_t ring = face / sides_ + (corner == 1 || corner == 2);
    const int64_t side = face % sides_ + (corner == 2 || corner == 3);
    return {float(double(ring) / rings_), float(double(side) / sides_)};
}

uint16_t SculptMesh::polygroup(int64_t face) const {
    // Eight bands along the rings times two halves of the tube give groups 0 to 15. With 82 sides
    // and 244 rings, face 20007 is ring 243, side 81, giving 243*8/244 = 7 plus 8*(162/82 = 1) =
    // 15.
    return uint16_t((face / sides_) * 8 / rings_ + 8 * ((face % sides_) * 2 / sides_));
}

bool writeSculptQev(const SculptMesh& mesh, const std::string& path, const std::string& texturePath,
                    std::string& errorText) {
    Output out(path);
    if (!out.isOpen()) {
        errorText = "cannot create " + path;
        return false;
    }
    const int64_t v = mesh.vertexCount(), f = mesh.faceCount();
    // The rest of the 32 bytes is zero-filled.
    char header[32] = "Qevb";
    std::string texture = texturePath;
    std::replace(texture.begin(), texture.end(), '\\', '/');
    // The path keeps at least one NUL and is padded to a multiple of 4: a 10-byte path takes 12
    // bytes, and a 12-byte path takes 16.
    const int64_t textureBytes = int64_t(texture.size() + 4) / 4 * 4;
    texture.resize(size_t(textureBytes), '\0');
    // Blocks go out in fixed order, and the short-circuit stops at the first failure. Polygroups,
    // at 2 bytes each, are the only payload that can end off a 4-byte boundary, which is why there
    // is a single pad.
    const bool ok = out.write(header, sizeof header) &&
                    out.blockHeader(kVertices, 12 * v, int32_t(v)) &&
                    writeElements(out, v, 12,
                                  [&](int64_t i, char* to) {
                                      const SculptVertex p = mesh.vertex(i);
                                      memcpy(to, &p, 12);
                                  }) &&
                    out.blockHeader(kFaces, 16 * f, int32_t(f)) &&
                    writeElements(out, f, 16,
                                  [&](int64_t i, char* to) {
                                      int32_t corners[4];
                                      mesh.face(i, corners);
                                      memcpy(to, corners, 16);
                                  }) &&
                    out.blockHeader(kUVs, 32 * f, int32_t(f)) &&
                    writeElements(out, f, 32,
                                  [&](int64_t i, char* to) {
                                      for (int c = 0; c < 4; ++c) {
                                          const SculptUV uv = mesh.cornerUV(i, c);
                                          memcpy(to + 8 * c, &uv, 8);
                                      }
                                  }) &&
                    out.blockHeader(kPolygroups, 2 * f, int32_t(f)) &&
                    writeElements(out, f, 2,
                                  [&](int64_t i, char* to) {
                                      const uint16_t g = mesh.polygroup(i);
                                      memcpy(to, &g, 2);
                                  }) &&
                    out.pad(2 * f) &&
                    out.blockHeader(kTextureMap, textureBytes, int32_t(texturePath.size() + 1)) &&
                    out.write(texture.data(), texture.size()) && out.blockHeader(kEnd, 0, 0);
    // close runs first, so the file is closed even after a failed write.
    if (out.close() && ok)
        return true;
    errorText = "cannot write " + path;
    return false;
}

namespace {

bool compareVertices(const SculptMesh& mesh, Input& in, int64_t count, SculptVertex moved,
                     int64_t movedVertices, SculptComparison& c) {
    c.vertices = count;
    // On a count mismatch, only the count is kept. The caller's seek then skips the elements.
    if (count != mesh.vertexCount())
        return true; // the count speaks for itself
    return readElements(in, count, 12, [&](int64_t i, const char* from) {
        SculptVertex got;
        memcpy(&got, from, 12);
        const SculptVertex want = mesh.vertex(i);
        // The first movedVertices vertices are expected shifted by moved. The error kept is the
        // largest per-axis difference.
        const SculptVertex by = i < movedVertices ? moved : SculptVertex{0, 0, 0};
        c.maxPositionError =
            std::max({c.maxPositionError, std::fabs(double(got.x) - (double(want.x) + by.x)),
                      std::fabs(double(got.y) - (double(want.y) + by.y)),
                      std::fabs(double(got.z) - (double(want.z) + by.z))});
    });
}

bool compareFaces(const SculptMesh& mesh, Input& in, int64_t count, SculptComparison& c) {
    c.faces = count;
    const bool sameCount = count == mesh.faceCount();
    return readElements(in, count, 16, [&](int64_t i, const char* from) {
        int32_t got[4], want[4];
        memcpy(got, from, 16);
        // A fourth corner other than -1 counts as a quad even when counts differ. Corners are
        // compared only when the counts match.
        c.quads += got[3] != -1;
        if (!sameCount)
            return;
        mesh.face(i, want);
        c.faceMismatches += memcmp(got, want, 16) != 0;
    });
}

bool compareUVs(const SculptMesh& mesh, Input& in, int64_t count, SculptComparison& c) {
    c.hasUVs = true;
    // hasUVs records the block's presence, even when nothing is compared.
    if (count != mesh.faceCount())
        return true;
    return readElements(in, count, 32, [&](int64_t i, const char* from) {
        for (int k = 0; k < 4; ++k) {
            SculptUV got;
            memcpy(&got, from + 8 * k, 8);
            const SculptUV want = mesh.cornerUV(i, k);
            c.maxUVError = std::max({c.maxUVError, std::fabs(double(got.u) - want.u),
                                     std::fabs(double(got.v) - want.v)});
        }
    });
}

bool comparePolygroups(const SculptMesh& mesh, Input& in, int64_t count, SculptComparison& c) {
    std::set<uint16_t> seen;
    c.polygroupMismatches = 0;
    const bool sameCount = count == mesh.faceCount();
    const bool read = readElements(in, count, 2, [&](int64_t i, const char* from) {
        uint16_t got;
        memcpy(&got, from, 2);
        // At most 1024 distinct groups are collected. Mismatches are counted only when the face
        // counts match.
        if (seen.size() < 1024)
            seen.insert(got);
        c.polygroupMismatches += sameCount && got != mesh.polygroup(i);
    });
    c.distinctPolygroups = int(seen.size());
    return read;
}

} // namespace

SculptComparison compareWithSculpt(const SculptMesh& mesh, const std::string& path,
                                   SculptVertex moved, int64_t movedVertices) {
    SculptComparison c;
    Input in(path);
    char header[32];
    // Only the first four header bytes are checked.
    if (!in.isOpen() || !in.read(header, sizeof header) || memcmp(header, "Qevb", 4) != 0) {
        c.problem = "not a readable .qev file";
        return c;
    }
    int64_t at = 32;
    for (;;) {
        int32_t block[4];
        // A failed read and the end tag both end the walk, and either way readable is set below.
        if (!in.read(block, sizeof block) || block[0] == kEnd)
            break;
        const int32_t tag = block[0], size = block[1], count = block[2];
        const int64_t elementBytes = tag == kVertices     ? 12
                                     : tag == kFaces      ? 16
                                     : tag == kUVs        ? 32
                                     : tag == kPolygroups ? 2
                                                          : 0;
        // The size must hold the header and count elements of a known type. Other tags have 0-byte
        // elements, so they need only size >= 16. A polygroup block of 5 needs at least 26, and
        // the written 28 passes.
        if (size < 16 || count < 0 || 16 + elementBytes * count > size) {
            c.problem = "block " + std::to_string(tag) + " with size " + std::to_string(size) +
                        " and count " + std::to_string(count);
            return c;
        }
        bool ok = true;
        switch (tag) {
        case kVertices:
            ok = compareVertices(mesh, in, count, moved, movedVertices, c);
            break;
        case kFaces:
            ok = compareFaces(mesh, in, count, c);
            break;
        case kUVs:
            ok = compareUVs(mesh, in, count, c);
            break;
        case kPolygroups:
            ok = comparePolygroups(mesh, in, count, c);
            break;
        case kTextureMap: {
            // A path, never more than a few hundred bytes worth keeping.
            std::string text(size_t(std::min(size - 16, 4096)), '\0');
            ok = in.read(&text[0], text.size());
            c.texturePath = text.substr(0, text.find('\0'));
            break;
        }
        default:
            break;
        }
        if (!ok) {
            c.problem = "the file ends inside block " + std::to_string(tag);
            return c;
        }
        // The next block starts size bytes after this header, whatever the comparer read, so
        // padding and skipped elements never misalign the walk.
        at += size;
        if (!in.seekTo(at)) {
            c.problem = "cannot seek past block " + std::to_string(tag);
            return c;
        }
    }
    c.readable = true;
    return c;
}
