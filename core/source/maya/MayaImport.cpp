#include "MayaImport.h"

#include "MayaFaces.h"
#include "MayaScene.h"

#include <climits>
#include <new>

namespace {

bool fitsInt(int64_t value) {
    return value >= -INT_MAX && value <= INT_MAX;
}

// The face statements of a file whose data come one entry per line: a face
// line, then (when the file has UVs) its UV line.
struct ImportRewrite {
    MayaFaceTable faces;
    bool hasUVs = false;
    bool uvLineExpected = false;
    bool sawFaceCount = false;
    int64_t faceCountLimit = 0;
    int64_t cornersOfFace = 0;

    bool statement(const char* p, const char* end, MayaWalkState& state) {
        int64_t count = 0;
        uvLineExpected = false;
        if (maya::startsWithNoCase(p, end, "setAttr \".t\"") ||
            maya::startsWithNoCase(p, end, "setAttr \".r\"") ||
            maya::startsWithNoCase(p, end, "setAttr \".s\"")) {
            state.copy = false;
        } else if (maya::readCountStatement(p, end, "\".uvst[0].uvsp\"", count)) {
            if (count < 0)
                return false;
            hasUVs = count != 0;
        } else if (maya::readCountStatement(p, end, "\".fc\"", count)) {
            return faceCount(count, state);
        } else if (maya::startsWithNoCase(p, end, "setAttr \".fc[")) {
            return faceHeader(p + 13, end, state);
        }
        return true;
    }

    bool faceCount(int64_t count, MayaWalkState& state) {
        // A second face count belongs to a second mesh, whose faces would
        // land in the first one's place.
        if (sawFaceCount || !mayaCountFits(count, state))
            return false;
        sawFaceCount = true;
        faceCountLimit = count;
        state.copy = false;
        state.kind = mayaFaceCount;
        faces.edges.clear();
        faces.edges.reserve(4 * mayaReserveCount(count, state.remaining, 6));
        if (hasUVs) {
            faces.uvIds.clear();
            faces.uvIds.reserve(4 * mayaReserveCount(count, state.remaining, 12));
        }
        return true;
    }

    bool faceHeader(const char* p, const char* end, MayaWalkState& state) {
        const int64_t faceCount = static_cast<int64_t>(faces.faceCount());
        return sawFaceCount &&
               openMayaBlock(mayaFaceData, p, end, faceCountLimit, faceCount, state);
    }

    bool data(const char* p, const char* end, MayaWalkState& state) {
        if (uvLineExpected)
            return uvLine(p, end, state);
        return faceLine(p, end, state);
    }

    bool faceLine(const char* p, const char* end, MayaWalkState& state) {
        if (*p != 'f')
            return false;
        p = maya::skipBlanks(p + 1, end);
        const int64_t corners = maya::readInteger(p, end);
        if (corners != 3 && corners != 4)
            return false;
        for (int64_t k = 0; k < corners; ++k) {
            p = maya::skipBlanks(p, end);
            const int64_t edge = maya::readInteger(p, end);
            if (!fitsInt(edge))
                return false;
            faces.edges.push_back(static_cast<int>(edge));
        }
        if (corners == 3)
            faces.edges.push_back(mayaNoCorner);
        cornersOfFace = corners;
        if (hasUVs)
            uvLineExpected = true;
        else
            ++state.current;
        return true;
    }

    bool uvLine(const char* p, const char* end, MayaWalkState& state) {
        // A face line here means the face before it has no UV line.
        if (end - p < 2 || p[0] != 'm' || p[1] != 'u')
            return false;
        p = maya::skipBlanks(p + 2, end);
        p = maya::skipSignedDigits(p, end);
        p = maya::skipBlanks(p, end);
        const int64_t count = maya::readInteger(p, end);
        if (count != cornersOfFace)
            return false;
        for (int64_t k = 0; k < count; ++k) {
            p = maya::skipBlanks(p, end);
            const int64_t id = maya::readInteger(p, end);
            if (!fitsInt(id))
                return false;
            faces.uvIds.push_back(static_cast<int>(id));
        }
        if (count == 3)
            faces.uvIds.push_back(-1);
        uvLineExpected = false;
        ++state.current;
        return true;
    }

    void writeKind(unsigned kind, MayaOutput& out) const {
        if (kind == mayaFaceCount)
            writeMayaFaceCount(out, faces);
        else if (kind == mayaFaceData)
            writeMayaFaceBlocks(out, faces, true, !faces.uvIds.empty());
    }
};

bool reverse(const TextString& path, size_t windowBytes) {
    MayaScene scene;
    if (!scene.open(path, windowBytes))
        return false;
    ImportRewrite rewrite;
    MayaWalkState state;
    if (!scene.walk(rewrite, state))
        return false;
    // A file that ends inside a face block is cut short.
    if (state.inBlock())
        return false;
    if (!rewrite.faces.uvIds.empty() && rewrite.faces.uvIds.size() != rewrite.faces.edges.size())
        return false;
    return scene.writeBack(path,
                           [&](unsigned kind, MayaOutput& out) { rewrite.writeKind(kind, out); });
}

} // namespace

bool reverseMayaFaces(const TextString& path, bool importMirrored) {
    return reverseMayaFaces(path, importMirrored, mayaWindowBytes);
}

bool reverseMayaFaces(const TextString& path, bool importMirrored, size_t windowBytes) {
    if (!importMirrored)
        return false;
    try {
        return reverse(path, windowBytes);
    } catch (const std::bad_alloc&) {
        return false; // the scene is untouched: nothing was moved into place
    }
}
