#include "QevElements.h"

#include "QevLayout.h"

#include <cstring>
#include <utility>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file's values are copied as they lie");

namespace {

// Flip bits of X, Y and Z, then the switch bit, of each direction.
constexpr uint32_t kExportBits[4] = {1u << 3, 1u << 4, 1u << 5, 1u << 7};
constexpr uint32_t kImportBits[4] = {1u << 0, 1u << 1, 1u << 2, 1u << 6};

// A face keeps its first corner: a quad trades slots 1 and 3, a triangle
// slots 1 and 2, and a BLOCK_FACES_B triangle (which repeats its last corner
// in the 4th slot) then repeats its new last corner there.
struct Reversal {
    bool triangle;
    bool repeatLast;
};

// Of a face of four slots (not BLOCK_TRIANGLES), read here rather than
// through a call: this runs once per face and per UV face of a mirrored file.
inline Reversal reversalOf(const unsigned char* face, int32_t faceTag) {
    int32_t c, d;
    memcpy(&c, face + 8, 4);
    memcpy(&d, face + 12, 4);
    if (faceTag == BLOCK_FACES_B)
        return {d == c, d == c};
    return {d == -1, false};
}

// Applies a reversal to the four slots of one face. Slots of a fixed size
// and selects instead of branches: quads and triangles mix at random in a
// sculpt, and a mispredicted branch per face cost more than the moves.
template <class Slot> inline void reverseSlots(unsigned char* bytes, const Reversal& r) {
    Slot s[4];
    memcpy(s, bytes, sizeof s);
    const Slot out1 = r.triangle ? s[2] : s[3];
    const Slot out2 = r.triangle ? s[1] : s[2];
    const Slot out3 = r.triangle ? (r.repeatLast ? s[1] : s[3]) : s[1];
    // Stored one by one: a store of pieces read back as a whole would stall.
    memcpy(bytes + sizeof(Slot), &out1, sizeof(Slot));
    memcpy(bytes + 2 * sizeof(Slot), &out2, sizeof(Slot));
    memcpy(bytes + 3 * sizeof(Slot), &out3, sizeof(Slot));
}

} // namespace

QevVertexMap makeQevVertexMap(const QevRewriteSettings& settings) {
    QevVertexMap map;
    map.import = settings.direction == QevDirection::importFromApp;
    const uint32_t* bits = map.import ? kImportBits : kExportBits;
    for (int k = 0; k < 3; ++k) {
        map.sign[k] = (settings.ioFlags & bits[k]) ? -1.0 : 1.0;
        map.pivot[k] = settings.offset[k] * settings.scale;
    }
    if (settings.ioFlags & bits[3]) {
        map.axis[1] = 2;
        map.axis[2] = 1;
    }
    return map;
}

void transformQevVertices(unsigned char* vertices, size_t count, const QevVertexMap& map) {
    const int* m = map.axis;
    const double* s = map.sign;
    const double* p = map.pivot;
    for (size_t i = 0; i < count; ++i) {
        unsigned char* vertex = vertices + 12 * i;
        float in[3];
        float out[3];
        memcpy(in, vertex, sizeof in);
        for (int k = 0; k < 3; ++k) {
            if (map.import)
                out[m[k]] = float(s[k] * (double(in[k]) - p[k]) + p[m[k]]);
            else
                out[k] = float(s[k] * (double(in[m[k]]) - p[m[k]]) + p[k]);
        }
        memcpy(vertex, out, sizeof out);
    }
}

void reverseQevFaces(unsigned char* faces, size_t count, int32_t faceTag) {
    if (faceTag == BLOCK_TRIANGLES) {
        for (size_t i = 0; i < count; ++i) {
            int32_t corners[3];
            memcpy(corners, faces + 12 * i, sizeof corners);
            std::swap(corners[1], corners[2]);
            memcpy(faces + 12 * i, corners, sizeof corners);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned char* face = faces + 16 * i;
        reverseSlots<int32_t>(face, reversalOf(face, faceTag));
    }
}

void reverseQevFaceUVs(unsigned char* uvs, const unsigned char* faces, size_t count,
                       int32_t faceTag) {
    for (size_t i = 0; i < count; ++i) {
        const Reversal r = faceTag == BLOCK_TRIANGLES ? Reversal{true, false}
                                                      : reversalOf(faces + 16 * i, faceTag);
        reverseSlots<uint64_t>(uvs + 32 * i, r);
    }
}
