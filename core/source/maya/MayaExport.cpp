/*
 * Rebuilds an exported Maya ASCII mesh in place. scene.walk drives ExportRewrite through
 * statement, for each statement, and data, for the entries of an open block; together they fill
 * the UV, edge, vertex and face tables, each sized first by its count statement. rebuild then
 * checks every index against its table, derives each face-table entry's start vertex, marks edges
 * hard or smooth and welds the UVs. Last, writeBack calls a writer for each kind, and it
 * regenerates UV, edge and face statements while the vertex statements stay as they were read. A
 * failed allocation anywhere along the way makes rebuildMayaMesh return false.
 */
#include "MayaExport.h"

#include "MayaEdgeSmoothing.h"
#include "MayaFaces.h"
#include "MayaScene.h"
#include "MayaSmoothAngle.h"
#include "MayaUVWeld.h"

#include <algorithm>
#include <new>

namespace {

// The mesh statements of an exported file: every block's entries stand on
// the first non-empty line after its header.
struct ExportRewrite {
    std::vector<MayaUV> uvs;
    std::vector<int> edgeVertices; // two per edge
    std::vector<float> vertices;   // three per vertex
    MayaFaceTable faces;
    // header tests counted & (kind >> 1), so it relies on each data kind's bit sitting one place
    // above the bit of its count kind.
    unsigned counted = 0; // kinds whose count statement was read
    // The face count statement's value; face blocks are bounded by it rather than by the table's
    // current size.
    int64_t faceCountLimit = 0;

    int64_t uvCount() const { return static_cast<int64_t>(uvs.size()); }
    int64_t edgeCount() const { return static_cast<int64_t>(edgeVertices.size() / 2); }
    int64_t vertexCount() const { return static_cast<int64_t>(vertices.size() / 3); }

    bool statement(const char* p, const char* end, MayaWalkState& state) {
        int64_t count = 0;
        if (maya::startsWithNoCase(p, end, "setAttr \".t\"") ||
            maya::startsWithNoCase(p, end, "setAttr \".r\"") ||
            maya::startsWithNoCase(p, end, "setAttr \".s\"")) {
            // copy false drops the transform statements from the rewritten file.
            state.copy = false;
        } else if (maya::startsWithNoCase(
                       p, end, "setAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";setAttr -s")) {
            // 56 is the length of the matched prefix, so at points just past "-s".
            const char* at = maya::skipBlanks(p + 56, end);
            count = maya::readInteger(at, end);
            if (!countStatement(mayaUVCount, count, state))
                return false;
            // Each UV starts at 0, 0 until its block entry is read.
            uvs.assign(static_cast<size_t>(count), MayaUV{0.0f, 0.0f});
        } else if (maya::startsWithNoCase(p, end, "setAttr \".uvst[0].uvsp[")) {
            // 23, like 13 below for ".ed[", ".vt[" and ".fc[", is the length of the matched
            // prefix, so the block's index range is read from there.
            return header(mayaUVData, p + 23, end, uvCount(), state);
        } else if (maya::readCountStatement(p, end, "\".ed\"", count)) {
            if (!countStatement(mayaEdgeCount, count, state))
                return false;
            edgeVertices.assign(2 * static_cast<size_t>(count), 0);
        } else if (maya::startsWithNoCase(p, end, "setAttr \".ed[")) {
            return header(mayaEdgeData, p + 13, end, edgeCount(), state);
        } else if (maya::readCountStatement(p, end, "\".vt\"", count)) {
            if (!countStatement(mayaVertexCount, count, state))
                return false;
            vertices.assign(3 * static_cast<size_t>(count), 0.0f);
            // The vertex positions are still parsed for the normals; copy true only keeps the
            // statement's bytes in the output.
            state.copy = true; // vertex statements stay byte for byte
        } else if (maya::startsWithNoCase(p, end, "setAttr \".vt[")) {
            if (!header(mayaVertexData, p + 13, end, vertexCount(), state))
                return false;
            state.copy = true;
        } else if (maya::readCountStatement(p, end, "\".fc\"", count)) {
            return faceCount(count, state);
        } else if (maya::startsWithNoCase(p, end, "setAttr \".fc[")) {
            return header(mayaFaceData, p + 13, end, faceCountLimit, state);
        }
        return true;
    }

    // A count sizes its table once: a second one would belong to a second
    // mesh, whose data would land in the first one's place.
    bool countStatement(unsigned kind, int64_t count, MayaWalkState& state) {
        // A repeated count for the same kind fails here, as does one that mayaCountFits rejects.
        if ((counted & kind) || !mayaCountFits(count, state))
            return false;
        counted |= kind;
        state.copy = false;
        state.kind = kind;
        return true;
    }

    bool faceCount(int64_t count, MayaWalkState& state) {
        if (!countStatement(mayaFaceCount, count, state))
            return false;
        faceCountLimit = count;
        faces.edges.clear();
        // At least 10 bytes per face entry: a count of 1e9 with 1000 bytes left reserves room for
        // 100 faces only.
        faces.edges.reserve(4 * mayaReserveCount(count, state.remaining, 10));
        // UV ids are reserved only when a UV count was read before the face count.
        if (!uvs.empty()) {
            faces.uvIds.clear();
            faces.uvIds.reserve(4 * mayaReserveCount(count, state.remaining, 10));
        }
        return true;
    }

    // Every block needs its count statement first and must lie within it;
    // face blocks follow each other in order.
    bool header(unsigned kind, const char* p, const char* end, int64_t size, MayaWalkState& state) {
        // A face block must begin at the number of faces already read, so blocks follow on without
        // gaps or overlap.
        const int64_t requiredFirst =
            kind == mayaFaceData ? static_cast<int64_t>(faces.faceCount()) : -1;
        return (counted & (kind >> 1)) && openMayaBlock(kind, p, end, size, requiredFirst, state);
    }

    bool data(const char* p, const char* end, MayaWalkState& state) {
        // last is inclusive; i indexes tables sized by their count statements, and the header is
        // what bounds the range by size.
        for (; state.current <= state.last; ++state.current) {
            const size_t i = static_cast<size_t>(state.current);
            switch (state.kind) {
            case mayaUVData:
                uvs[i].u = readFloat(p, end);
                uvs[i].v = readFloat(p, end);
                break;
            case mayaEdgeData:
                if (!readEdge(p, end, i))
                    return false;
                break;
            case mayaVertexData:
                for (size_t k = 0; k < 3; ++k)
                    vertices[i * 3 + k] = readFloat(p, end);
                break;
            case mayaFaceData:
                if (!readFace(p, end))
                    return false;
                break;
            default:
                return false;
            }
        }
        return true;
    }

    static float readFloat(const char*& p, const char* end) {
        p = maya::skipBlanks(p, end);
        return maya::readFloat(p, end);
    }

    bool readEdge(const char*& p, const char* end, size_t i) {
        if (!maya::readIntEntry(p, end, edgeVertices[2 * i]) ||
            !maya::readIntEntry(p, end, edgeVertices[2 * i + 1]))
            return false;
        // The file's smoothing flag is skipped: writeEdges writes a new one from the
        // classification.
        p = maya::skipSignedDigits(maya::skipBlanks(p, end), end); // the smoothing flag
        return true;
    }

    bool readFace(const char*& p, const char* end) {
        p = maya::skipBlanks(p, end);
        int corners = 0;
        int ids[4];
        if (!readMayaFace(p, end, ids, corners))
            return false;
        faces.edges.insert(faces.edges.end(), ids, ids + 4);
        p = maya::skipBlanks(p, end);
        // A face without its "mu" part leaves the next face alone.
        if (end - p < 2 || p[0] != 'm' || p[1] != 'u')
            return uvs.empty();
        int uv[4];
        if (!readMayaFaceUVs(p, end, corners, uv))
            return false;
        // Only the corners in use are checked; a triangle's fourth id stays -1.
        for (int k = 0; k < corners; ++k)
            if (!uvs.empty() && uv[k] >= static_cast<int64_t>(uvs.size()))
                return false;
        if (!uvs.empty())
            faces.uvIds.insert(faces.uvIds.end(), uv, uv + 4);
        return true;
    }
};

// Edge ids, vertex ids and UV lists checked against the tables they index.
bool tablesFit(const ExportRewrite& mesh) {
    const int64_t vertexCount = mesh.vertexCount();
    for (int v : mesh.edgeVertices)
        if (v < 0 || v >= vertexCount)
            return false;
    const int64_t edgeCount = mesh.edgeCount();
    // A backwards entry is checked through ~e, the edge it names; mayaNoCorner is skipped.
    for (int e : mesh.faces.edges)
        if (e != mayaNoCorner && (e < 0 ? ~e : e) >= edgeCount)
            return false;
    // With UVs, every face-table entry needs its UV id, so the two tables must be the same length.
    return mesh.uvs.empty() || mesh.faces.uvIds.size() == mesh.faces.edges.size();
}

// The vertex where each face-table entry's edge starts; -1 for a
// triangle's fourth.
std::vector<int> cornerVertices(const ExportRewrite& mesh) {
    // A forward entry starts at its edge's first vertex, a backwards one at its second: entry -3
    // is edge 2 walked backwards and starts at edgeVertices[5].
    std::vector<int> corners(mesh.faces.edges.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const int e = mesh.faces.edges[i];
        if (e == mayaNoCorner)
            corners[i] = -1;
        else
            corners[i] = e >= 0 ? mesh.edgeVertices[2 * static_cast<size_t>(e)]
                                : mesh.edgeVertices[2 * static_cast<size_t>(~e) + 1];
    }
    return corners;
}

void writeUVs(MayaOutput& out, const std::vector<MayaUV>& uvs) {
    // Up to 250 UVs per block, with 128 bytes of room per entry.
    writeMayaBlocks(out, uvs.size(), 250, "\tsetAttr \".uvst[0].uvsp[", "]\" -type \"float2\"\n",
                    128, [&](char* p, size_t i) {
                        p = putFixed5(putChar(p, ' '), uvs[i].u);
                        return putFixed5(putChar(p, ' '), uvs[i].v);
                    });
}

void writeEdges(MayaOutput& out, const std::vector<int>& edgeVertices,
                const std::vector<int>& state) {
    writeMayaBlocks(out, edgeVertices.size() / 2, 165, "\tsetAttr \".ed[", "]\"\n", 48,
                    [&](char* p, size_t i) {
                        p = putInt(putChar(p, ' '), edgeVertices[2 * i]);
                        p = putInt(putChar(p, ' '), edgeVertices[2 * i + 1]);
                        // Only mayaSmoothEdge writes 1; hard edges, edges used once (still holding
                        // their entry index) and unused edges (-1) all write 0.
                        return putLiteral(p, state[i] == mayaSmoothEdge ? " 1" : " 0");
                    });
}

bool rebuild(const TextString& path, bool exportMirrored, float smoothAngle, size_t windowBytes) {
    const float threshold = mayaSmoothThreshold(smoothAngle);
    MayaScene scene;
    if (!scene.open(path, windowBytes))
        return false;
    ExportRewrite mesh;
    MayaWalkState state;
    // A walk that ends inside a block means the file was cut short.
    if (!scene.walk(mesh, state) || state.inBlock())
        return false;
    // Without an insertion point the file is still written back, with a writer that adds nothing
    // for any kind.
    if (!scene.hasInsertionPoint())
        return scene.writeBack(path, [](unsigned, MayaOutput&) {});
    if (!tablesFit(mesh))
        return false;

    std::vector<int> corners = cornerVertices(mesh);
    const std::vector<int> edgeState = classifyMayaEdges(mesh.faces.edges, corners, mesh.vertices,
                                                         mesh.edgeVertices.size() / 2, threshold);
    // Swapping with an empty vector frees the positions, which nothing below reads.
    std::vector<float>().swap(mesh.vertices); // the vertex lines are kept as they stand
    if (!mesh.uvs.empty() && !weldMayaUVs(mesh.uvs, mesh.faces.uvIds, corners, -1))
        return false;
    std::vector<int>().swap(corners);

    // The switch has no case for the vertex kinds, so nothing is written for them and their copied
    // statements stand.
    return scene.writeBack(path, [&](unsigned kind, MayaOutput& out) {
        switch (kind) {
        case mayaUVCount: {
            char* p = out.room(96);
            p = putLiteral(p, "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";setAttr -s ");
            p = putInt(p, static_cast<long long>(mesh.uvs.size()));
            out.advance(putLiteral(p, " \".uvst[0].uvsp\";\n"));
            break;
        }
        case mayaUVData:
            writeUVs(out, mesh.uvs);
            break;
        case mayaEdgeCount: {
            char* p = out.room(64);
            p = putLiteral(p, "\tsetAttr -s ");
            p = putInt(p, static_cast<long long>(mesh.edgeVertices.size() / 2));
            out.advance(putLiteral(p, " \".ed\";\n"));
            break;
        }
        case mayaEdgeData:
            writeEdges(out, mesh.edgeVertices, edgeState);
            break;
        case mayaFaceCount:
            writeMayaFaceCount(out, mesh.faces);
            break;
        case mayaFaceData:
            // exportMirrored walks every face the other way round.
            writeMayaFaceBlocks(out, mesh.faces, exportMirrored, !mesh.uvs.empty());
            break;
        }
    });
}

} // namespace

bool rebuildMayaMesh(const TextString& path, bool exportMirrored, float smoothAngle) {
    return rebuildMayaMesh(path, exportMirrored, smoothAngle, mayaWindowBytes);
}

bool rebuildMayaMesh(const TextString& path, bool exportMirrored, float smoothAngle,
                     size_t windowBytes) {
    // Every allocation in rebuild happens inside this try.
    try {
        return rebuild(path, exportMirrored, smoothAngle, windowBytes);
    } catch (const std::bad_alloc&) {
        return false; // the scene is untouched: nothing was moved into place
    }
}
