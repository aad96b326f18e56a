#include "MayaFaces.h"

#include "MayaScan.h"

#include <algorithm>

namespace {

// count entries; the rest of the four slots keep what they hold.
bool readEntries(const char*& p, const char* end, int count, int* values) {
    for (int k = 0; k < count; ++k)
        if (!maya::readIntEntry(p, end, values[k]))
            return false;
    return true;
}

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

bool readMayaFace(const char*& p, const char* end, int edges[4], int& corners) {
    if (p == end || *p != 'f')
        return false;
    ++p;
    edges[3] = mayaNoCorner;
    return maya::readIntEntry(p, end, corners) && (corners == 3 || corners == 4) &&
           readEntries(p, end, corners, edges);
}

bool readMayaFaceUVs(const char*& p, const char* end, int corners, int uvIds[4]) {
    if (end - p < 2 || p[0] != 'm' || p[1] != 'u')
        return false;
    p = maya::skipSignedDigits(maya::skipBlanks(p + 2, end), end); // the UV set
    int count = 0;
    uvIds[3] = -1;
    return maya::readIntEntry(p, end, count) && count == corners &&
           readEntries(p, end, corners, uvIds);
}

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
