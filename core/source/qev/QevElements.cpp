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

void swapBytes(unsigned char* a, unsigned char* b, size_t size) {
    unsigned char held[8];
    memcpy(held, a, size);
    memcpy(a, b, size);
    memcpy(b, held, size);
}

// A face keeps its first corner; a reversal says which two slots trade places
// and whether the 4th slot becomes a copy of the new 3rd (a BLOCK_FACES_B
// triangle repeats its last corner there).
struct Reversal {
    int first;
    int second;
    bool repeatLast;
};

Reversal reversalOf(const unsigned char* face, int32_t faceTag) {
    if (faceTag == BLOCK_TRIANGLES)
        return {1, 2, false};
    const int32_t c = int32At(face + 8);
    const int32_t d = int32At(face + 12);
    if (faceTag == BLOCK_FACES_B)
        return d != c ? Reversal{1, 3, false} : Reversal{1, 2, true};
    return d != -1 ? Reversal{1, 3, false} : Reversal{1, 2, false};
}

// Applies a reversal to slots of slotBytes each.
void reverseSlots(unsigned char* slots, size_t slotBytes, const Reversal& r) {
    swapBytes(slots + r.first * slotBytes, slots + r.second * slotBytes, slotBytes);
    if (r.repeatLast)
        memcpy(slots + 3 * slotBytes, slots + 2 * slotBytes, slotBytes);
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
    const size_t faceBytes = size_t(qevElementBytes(faceTag));
    for (size_t i = 0; i < count; ++i) {
        unsigned char* face = faces + faceBytes * i;
        reverseSlots(face, 4, reversalOf(face, faceTag));
    }
}

void reverseQevFaceUVs(unsigned char* uvs, const unsigned char* faces, size_t count,
                       int32_t faceTag) {
    const size_t faceBytes = size_t(qevElementBytes(faceTag));
    for (size_t i = 0; i < count; ++i) {
        const Reversal r = faceTag == BLOCK_TRIANGLES ? Reversal{1, 2, false}
                                                      : reversalOf(faces + faceBytes * i, faceTag);
        reverseSlots(uvs + 32 * i, 8, r);
    }
}
