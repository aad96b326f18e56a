#include "QevElements.h"

#include "QevLayout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file's values are copied as they lie");

namespace {

// Flip bits of X, Y and Z, then the switch bit, of each direction.
constexpr uint32_t kExportBits[4] = {1u << 3, 1u << 4, 1u << 5, 1u << 7};
constexpr uint32_t kImportBits[4] = {1u << 0, 1u << 1, 1u << 2, 1u << 6};

// The vertex map per old coordinate k: the new one is
// (old - pivotIn[k]) * sign[k] + pivotOut[k], rounded to float, and goes to
// axis k, or to the other of Y and Z when they trade places. Both directions
// come down to this, so one loop serves them; the operations are those of
// the map, in the same order but for the product by +-1, which is exact
// either way round, so every bit of the result stays the same.
struct Lanes {
    double pivotIn[3];
    double sign[3];
    double pivotOut[3];
    bool swapYZ;
};

Lanes lanesOf(const QevVertexMap& map) {
    Lanes lanes;
    for (int k = 0; k < 3; ++k) {
        const int to = map.axis[k];
        lanes.pivotIn[k] = map.pivot[k];
        lanes.sign[k] = map.import ? map.sign[k] : map.sign[to];
        lanes.pivotOut[k] = map.pivot[to];
    }
    lanes.swapYZ = map.axis[1] == 2;
    return lanes;
}

inline float moveCoordinate(const unsigned char* bytes, const Lanes& lanes, int k) {
    float old;
    memcpy(&old, bytes + 4 * k, 4);
    return float((double(old) - lanes.pivotIn[k]) * lanes.sign[k] + lanes.pivotOut[k]);
}

// Each coordinate goes straight back to its place: building the vertex in a
// local array first made the compiler store it in pieces and read it back
// whole, a stall per vertex that cost three times the arithmetic.
template <bool SwapYZ>
void transformVertices(unsigned char* vertices, size_t count, const Lanes& lanes) {
    for (size_t i = 0; i < count; ++i, vertices += 12) {
        const float x = moveCoordinate(vertices, lanes, 0);
        const float y = moveCoordinate(vertices, lanes, 1);
        const float z = moveCoordinate(vertices, lanes, 2);
        memcpy(vertices, &x, 4);
        memcpy(vertices + 4, SwapYZ ? &z : &y, 4);
        memcpy(vertices + 8, SwapYZ ? &y : &z, 4);
    }
}

// Whether a face of four slots is a triangle: BLOCK_FACES ends one with -1,
// BLOCK_FACES_B repeats its last corner.
template <int32_t FaceTag> inline bool isTriangle(const unsigned char* face) {
    int32_t c, d;
    memcpy(&c, face + 8, 4);
    memcpy(&d, face + 12, 4);
    return FaceTag == BLOCK_FACES_B ? d == c : d == -1;
}

// A face keeps its first corner: a quad trades slots 1 and 3, a triangle
// slots 1 and 2, and a BLOCK_FACES_B triangle then repeats its new last
// corner in the 4th slot; its UVs move with the corners. Both shapes are
// made and one is taken by a mask, without a branch: quads and triangles mix
// at random in a sculpt, and a mispredicted branch per face cost more than
// the moves (the compiler turns plain selects back into branches).
#if defined(__SSE2__)
inline __m128i pick(__m128i mask, __m128i ifTriangle, __m128i ifQuad) {
    return _mm_or_si128(_mm_and_si128(mask, ifTriangle), _mm_andnot_si128(mask, ifQuad));
}

// Reverses one face of BLOCK_FACES or BLOCK_FACES_B; true for a triangle.
template <int32_t FaceTag> inline bool reverseFace(unsigned char* face) {
    __m128i* at = reinterpret_cast<__m128i*>(face);
    const __m128i f = _mm_loadu_si128(at);
    const __m128i last = FaceTag == BLOCK_FACES_B ? _mm_shuffle_epi32(f, _MM_SHUFFLE(2, 2, 2, 2))
                                                  : _mm_set1_epi32(-1);
    const __m128i triangle = _mm_shuffle_epi32(_mm_cmpeq_epi32(f, last), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i asQuad = _mm_shuffle_epi32(f, _MM_SHUFFLE(1, 2, 3, 0));
    const __m128i asTriangle = FaceTag == BLOCK_FACES_B
                                   ? _mm_shuffle_epi32(f, _MM_SHUFFLE(1, 1, 2, 0))
                                   : _mm_shuffle_epi32(f, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(at, pick(triangle, asTriangle, asQuad));
    return _mm_movemask_epi8(triangle) & 1;
}

inline __m128d pick(__m128d mask, __m128d ifTriangle, __m128d ifQuad) {
    return _mm_or_pd(_mm_and_pd(mask, ifTriangle), _mm_andnot_pd(mask, ifQuad));
}

// The four (u, v) pairs of one face, each moved as one 64-bit lane (bits
// only: no arithmetic touches them).
template <int32_t FaceTag> inline void reverseFaceUVs(unsigned char* uvs, bool triangle) {
    double* at = reinterpret_cast<double*>(uvs); // the intrinsics may alias
    const __m128d a = _mm_loadu_pd(at);          // pairs 0 1
    const __m128d b = _mm_loadu_pd(at + 2);      // pairs 2 3
    const __m128d mask = _mm_castsi128_pd(_mm_set1_epi32(-int32_t(triangle)));
    const __m128d first = pick(mask, _mm_shuffle_pd(a, b, 0), _mm_shuffle_pd(a, b, 2)); // 0 2 | 0 3
    const __m128d second = pick(mask,
                                FaceTag == BLOCK_FACES_B ? _mm_shuffle_pd(a, a, 3)  // 1 1
                                                         : _mm_shuffle_pd(a, b, 3), // 1 3
                                _mm_shuffle_pd(b, a, 2));                           // 2 1
    _mm_storeu_pd(at, first);
    _mm_storeu_pd(at + 2, second);
}
#else
template <class Slot> inline Slot pick(Slot mask, Slot ifTriangle, Slot ifQuad) {
    return ifQuad ^ ((ifQuad ^ ifTriangle) & mask);
}

template <int32_t FaceTag, class Slot>
inline void reverseSlots(unsigned char* bytes, bool triangle) {
    Slot s1, s2, s3;
    memcpy(&s1, bytes + sizeof(Slot), sizeof(Slot));
    memcpy(&s2, bytes + 2 * sizeof(Slot), sizeof(Slot));
    memcpy(&s3, bytes + 3 * sizeof(Slot), sizeof(Slot));
    const Slot mask = Slot(0) - Slot(triangle);
    const Slot out1 = pick(mask, s2, s3);
    const Slot out2 = pick(mask, s1, s2);
    const Slot out3 = FaceTag == BLOCK_FACES_B ? s1 : pick(mask, s3, s1);
    memcpy(bytes + sizeof(Slot), &out1, sizeof(Slot));
    memcpy(bytes + 2 * sizeof(Slot), &out2, sizeof(Slot));
    memcpy(bytes + 3 * sizeof(Slot), &out3, sizeof(Slot));
}

template <int32_t FaceTag> inline bool reverseFace(unsigned char* face) {
    const bool triangle = isTriangle<FaceTag>(face);
    reverseSlots<FaceTag, uint32_t>(face, triangle);
    return triangle;
}

template <int32_t FaceTag> inline void reverseFaceUVs(unsigned char* uvs, bool triangle) {
    reverseSlots<FaceTag, uint64_t>(uvs, triangle);
}
#endif

// Calls visit(i, n, word, bit) for the runs of faces first + i ..
// first + i + n - 1 that share one word of bits, so that a word is read or
// written once per run rather than once per face.
template <class Visit> inline void forEachWord(size_t count, size_t first, Visit visit) {
    for (size_t i = 0; i < count;) {
        const size_t bit = (first + i) % 64;
        const size_t n = std::min(count - i, 64 - bit);
        visit(i, n, (first + i) / 64, bit);
        i += n;
    }
}

// Reverses the faces when they are writable, and sets the bits of the
// triangles among them when triangles is given.
template <int32_t FaceTag, class Byte>
void walkFaces(Byte* faces, size_t count, QevTriangleBits* triangles, size_t first) {
    forEachWord(count, first, [&](size_t i, size_t n, size_t word, size_t bit) {
        uint64_t found = 0;
        for (size_t k = 0; k < n; ++k) {
            Byte* face = faces + 16 * (i + k);
            bool triangle;
            if constexpr (std::is_const_v<Byte>)
                triangle = isTriangle<FaceTag>(face);
            else
                triangle = reverseFace<FaceTag>(face);
            found |= uint64_t(triangle) << (bit + k);
        }
        if (triangles)
            triangles[word] |= found;
    });
}

template <int32_t FaceTag>
void reverseUVs(unsigned char* uvs, size_t count, const QevTriangleBits* triangles, size_t first) {
    forEachWord(count, first, [&](size_t i, size_t n, size_t word, size_t bit) {
        const uint64_t found = triangles[word] >> bit;
        for (size_t k = 0; k < n; ++k)
            reverseFaceUVs<FaceTag>(uvs + 32 * (i + k), (found >> k) & 1);
    });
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
    const Lanes lanes = lanesOf(map);
    if (lanes.swapYZ)
        transformVertices<true>(vertices, count, lanes);
    else
        transformVertices<false>(vertices, count, lanes);
}

void reverseQevFaces(unsigned char* faces, size_t count, int32_t faceTag,
                     QevTriangleBits* triangles, size_t first) {
    switch (faceTag) {
    case BLOCK_TRIANGLES:
        for (size_t i = 0; i < count; ++i, faces += 12) {
            int32_t b, c;
            memcpy(&b, faces + 4, 4);
            memcpy(&c, faces + 8, 4);
            memcpy(faces + 4, &c, 4);
            memcpy(faces + 8, &b, 4);
        }
        break;
    case BLOCK_FACES_B:
        walkFaces<BLOCK_FACES_B>(faces, count, triangles, first);
        break;
    default:
        walkFaces<BLOCK_FACES>(faces, count, triangles, first);
        break;
    }
}

void markQevTriangles(const unsigned char* faces, size_t count, int32_t faceTag,
                      QevTriangleBits* triangles, size_t first) {
    if (faceTag == BLOCK_FACES_B)
        walkFaces<BLOCK_FACES_B>(faces, count, triangles, first);
    else if (faceTag != BLOCK_TRIANGLES)
        walkFaces<BLOCK_FACES>(faces, count, triangles, first);
}

void reverseQevFaceUVs(unsigned char* uvs, size_t count, int32_t faceTag,
                       const QevTriangleBits* triangles, size_t first) {
    switch (faceTag) {
    case BLOCK_TRIANGLES:
        for (size_t i = 0; i < count; ++i)
            reverseFaceUVs<BLOCK_TRIANGLES>(uvs + 32 * i, true);
        break;
    case BLOCK_FACES_B:
        reverseUVs<BLOCK_FACES_B>(uvs, count, triangles, first);
        break;
    default:
        reverseUVs<BLOCK_FACES>(uvs, count, triangles, first);
        break;
    }
}
