#include "MayaFaces.h"

#include <algorithm>

namespace {

constexpr size_t facesPerBlock = 500;

// One face entry, at most 12 numbers of 11 characters plus the letters.
constexpr size_t faceEntryRoom = 200;

char* putFace(char* p, const int* e, const int* uv, bool triangle, bool reversed, bool withUVs) {
    const int corners = triangle ? 3 : 4;
    p = putLiteral(p, " f ");
    p = putInt(p, corners);
    // Reversed: the first corner stays, the others come in reverse order, so
    // every edge is walked backwards (~e, in reverse order) and each UV id
    // follows its corner.
    for (int k = 0; k < corners; ++k) {
        p = putChar(p, ' ');
        p = putInt(p, reversed ? ~e[corners - 1 - k] : e[k]);
    }
    if (!withUVs)
        return p;
    p = putLiteral(p, " mu 0 ");
    p = putInt(p, corners);
    for (int k = 0; k < corners; ++k) {
        p = putChar(p, ' ');
        p = putInt(p, reversed ? uv[k == 0 ? 0 : corners - k] : uv[k]);
    }
    return p;
}

} // namespace

void writeMayaFaceCount(MayaOutput& out, const MayaFaceTable& faces) {
    char* p = out.room(64);
    p = putLiteral(p, "\tsetAttr -s ");
    p = putInt(p, static_cast<long long>(faces.faceCount()));
    p = putLiteral(p, " \".fc\";\n");
    out.advance(p);
}

void writeMayaFaceBlocks(MayaOutput& out, const MayaFaceTable& faces, bool reversed, bool withUVs) {
    writeMayaBlocks(out, faces.faceCount(), facesPerBlock, "\tsetAttr \".fc[",
                    "]\" -type \"polyFaces\"\n", faceEntryRoom, [&](char* p, size_t face) {
                        const int* uv = withUVs ? &faces.uvIds[face * 4] : nullptr;
                        return putFace(p, &faces.edges[face * 4], uv, faces.isTriangle(face),
                                       reversed, withUVs);
                    });
}

size_t mayaReserveCount(long long count, long long remaining, long long minimumBytes) {
    const long long affordable = remaining / minimumBytes;
    return static_cast<size_t>(std::max(0LL, std::min(count, affordable)));
}
