/*
 * Reverses the winding of every face in an imported Maya ASCII file, where each face entry has its
 * own line. scene.walk hands ImportRewrite each statement and each data line; the UV count decides
 * whether each face line must be followed by a UV line, and uvLineExpected alternates between the
 * two. reverse then checks that the walk ended outside a block and that every face has its UV ids,
 * and writeBack regenerates only the face count and face blocks. The transform statements are
 * dropped.
 */
#include "MayaImport.h"

#include "MayaFaces.h"
#include "MayaScene.h"

#include <new>

namespace {

// The face statements of a file whose data come one entry per line: a face
// line, then (when the file has UVs) its UV line.
struct ImportRewrite {
    MayaFaceTable faces;
    bool hasUVs = false;
    bool uvLineExpected = false;
    bool sawFaceCount = false;
    int64_t faceCountLimit = 0;
    int cornersOfFace = 0;

    bool statement(const char* p, const char* end, MayaWalkState& state) {
        int64_t count = 0;
        // Any statement cancels a pending UV line; the face before it then lacks UV ids, which the
        // size check in reverse rejects.
        uvLineExpected = false;
        if (maya::startsWithNoCase(p, end, "setAttr \".t\"") ||
            maya::startsWithNoCase(p, end, "setAttr \".r\"") ||
            maya::startsWithNoCase(p, end, "setAttr \".s\"")) {
            state.copy = false;
        } else if (maya::readCountStatement(p, end, "\".uvst[0].uvsp\"", count)) {
            if (count < 0)
                return false;
            // Must come before the face count: faceCount reserves UV ids and faceLine expects UV
            // lines only when hasUVs is already set.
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
        // At least 6 bytes per face line and 12 per UV line bound what a count larger than the
        // file can reserve.
        faces.edges.reserve(4 * mayaReserveCount(count, state.remaining, 6));
        if (hasUVs) {
            faces.uvIds.clear();
            faces.uvIds.reserve(4 * mayaReserveCount(count, state.remaining, 12));
        }
        return true;
    }

    bool faceHeader(const char* p, const char* end, MayaWalkState& state) {
        const int64_t faceCount = static_cast<int64_t>(faces.faceCount());
        // A face block must begin at the number of faces already read, and its range is bounded by
        // the face count.
        return sawFaceCount &&
               openMayaBlock(mayaFaceData, p, end, faceCountLimit, faceCount, state);
    }

    bool data(const char* p, const char* end, MayaWalkState& state) {
        if (uvLineExpected)
            return uvLine(p, end, state);
        return faceLine(p, end, state);
    }

    bool faceLine(const char* p, const char* end, MayaWalkState& state) {
        int corners = 0;
        int edges[4];
        if (!readMayaFace(p, end, edges, corners))
            return false;
        faces.edges.insert(faces.edges.end(), edges, edges + 4);
        cornersOfFace = corners;
        // With UVs, state.current moves only after the UV line, so a face counts once both of its
        // lines are read.
        if (hasUVs)
            uvLineExpected = true;
        else
            ++state.current;
        return true;
    }

    bool uvLine(const char* p, const char* end, MayaWalkState& state) {
        // A face line here means the face before it has no UV line.
        int uvIds[4];
        // A face line here fails, since it starts with "f" rather than "mu".
        if (!readMayaFaceUVs(p, end, cornersOfFace, uvIds))
            return false;
        faces.uvIds.insert(faces.uvIds.end(), uvIds, uvIds + 4);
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
    // With UVs, each face-table entry needs a UV id, so the two tables must be the same length.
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
    // Nothing needs reversing: false, and the file is never opened.
    if (!importMirrored)
        return false;
    try {
        return reverse(path, windowBytes);
    } catch (const std::bad_alloc&) {
        // Every allocation in reverse happens inside this try.
        return false; // the scene is untouched: nothing was moved into place
    }
}
