/*
 * Produces Maya ASCII scene text from a test mesh, plus helpers for making and checking such
 * scenes. mayaTestEdges turns faces into an edge list and per-face edge references, and
 * mayaSceneText writes both out, so the ".ed" and ".fc" sections always agree. mayaSceneText emits
 * fixed header lines, optional transform lines, then UVs, vertices, edges and faces, each as a -s
 * count line followed by blocks. mayaGrid makes a flat quad mesh to feed it, and mayaEdgeFlags
 * reads the third column of every ".ed" block back out of a scene.
 */
#include "MayaSceneBuilder.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

MayaTestEdges mayaTestEdges(const MayaTestMesh& mesh) {
    MayaTestEdges edges;
    // An edge is keyed by its unordered vertex pair, the smaller id in the high 32 bits, so both
    // walking directions find the same entry: 5-2 and 2-5 both give (2 << 32) | 5.
    std::unordered_map<unsigned long long, int> known;
    known.reserve(mesh.faces.size() * 2);
    for (const std::vector<int>& face : mesh.faces) {
        const size_t n = face.size();
        // Every face gets exactly four entries, which keeps face f's entries at 4 * f; a
        // triangle's fourth entry is padding.
        for (size_t k = 0; k < 4; ++k) {
            if (k >= n) {
                edges.faceEntries.push_back(INT_MIN);
                continue;
            }
            // The modulo closes the loop: for a triangle, k = 2 gives the edge from its third
            // vertex back to its first.
            const int a = face[k], b = face[(k + 1) % n];
            const unsigned long long key = (static_cast<unsigned long long>(a < b ? a : b) << 32) |
                                           static_cast<unsigned>(a < b ? b : a);
            auto found = known.find(key);
            if (found == known.end()) {
                // A new id is the number of edges stored so far, and the edge is stored in the
                // direction of this walk.
                const int id = static_cast<int>(edges.vertices.size() / 2);
                known.emplace(key, id);
                edges.vertices.push_back(a);
                edges.vertices.push_back(b);
                edges.faceEntries.push_back(id);
            } else {
                const int id = found->second;
                // An edge walked again in its stored direction gives its id; walked the other way
                // it gives the complement, so edge 3 reversed is written as -4.
                edges.faceEntries.push_back(edges.vertices[2 * id] == a ? id : ~id);
            }
        }
    }
    return edges;
}

namespace {

// Fixed notation: the scene's number reader takes no exponents.
void appendNumber(std::string& out, float value) {
    char text[64];
    // The %.12f text has trailing zeros and then a bare "." removed: 0.5 becomes " 0.5" and 2.0
    // becomes " 2". The length check keeps the leading space and one digit, so 0.0 ends as " 0".
    int length = snprintf(text, sizeof text, " %.12f", static_cast<double>(value));
    while (length > 2 && text[length - 1] == '0')
        --length;
    if (text[length - 1] == '.')
        --length;
    out.append(text, static_cast<size_t>(length));
}

void appendInt(std::string& out, long long value) {
    char text[24];
    // The leading space separates each number from what comes before it.
    snprintf(text, sizeof text, " %lld", value);
    out += text;
}

// Blocks of up to perBlock entries: a header line, then one line of entries.
template <typename AppendEntry>
void appendBlocks(std::string& out, const char* attribute, const char* after, size_t count,
                  size_t perBlock, const char* lineEnd, const AppendEntry& appendEntry) {
    // Blocks cover inclusive ranges: 1200 entries at 500 per block give [0:499], [500:999] and
    // [1000:1199]. A count of zero writes no blocks.
    for (size_t first = 0; first < count; first += perBlock) {
        const size_t last = std::min(first + perBlock, count) - 1;
        char text[128];
        snprintf(text, sizeof text, "\tsetAttr \"%s[%zu:%zu]\"%s", attribute, first, last, after);
        out += text;
        out += lineEnd;
        for (size_t i = first; i <= last; ++i)
            appendEntry(i);
        // The ";" ends the entry line, which the scene's statements need.
        out += ";";
        out += lineEnd;
    }
}

void appendCount(std::string& out, size_t count, const char* attribute, const char* lineEnd) {
    char text[96];
    // Declares the size of an attribute before its blocks are written.
    snprintf(text, sizeof text, "\tsetAttr -s %zu \"%s\";", count, attribute);
    out += text;
    out += lineEnd;
}

} // namespace

std::string mayaSceneText(const MayaTestMesh& mesh, const MayaSceneOptions& options) {
    const char* le = options.lineEnd;
    const MayaTestEdges edges = mayaTestEdges(mesh);
    std::string out;
    out.reserve(mesh.faces.size() * 120 + 4096);
    for (const char* line : {"//Maya ASCII 2012 scene", "//Name: test.ma",
                             "requires maya \"2012\";", "createNode transform -n \"mesh1\";"}) {
        out += line;
        out += le;
    }
    if (options.transforms) {
        for (const char* line : {"\tsetAttr \".t\" -type \"double3\" 1 2 3 ;",
                                 "\tsetAttr \".r\" -type \"double3\" 0 90 0 ;",
                                 "\tsetAttr \".s\" -type \"double3\" 1 1 1 ;"}) {
            out += line;
            out += le;
        }
    }
    out += "createNode mesh -n \"meshShape1\" -p \"mesh1\";";
    out += le;

    // There is one UV pair per face corner, so a corner's index in face order is also its UV id.
    const size_t uvCount = mesh.cornerUVs.size() / 2;
    if (uvCount > 0) {
        char text[128];
        snprintf(text, sizeof text,
                 "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";setAttr -s %zu "
                 "\".uvst[0].uvsp\";",
                 uvCount);
        out += text;
        out += le;
        appendBlocks(out, ".uvst[0].uvsp", " -type \"float2\"", uvCount, options.uvsPerBlock, le,
                     [&](size_t i) {
                         appendNumber(out, mesh.cornerUVs[2 * i]);
                         appendNumber(out, mesh.cornerUVs[2 * i + 1]);
                     });
    }

    const size_t vertexCount = mesh.positions.size() / 3;
    appendCount(out, vertexCount, ".vt", le);
    appendBlocks(out, ".vt", "", vertexCount, options.verticesPerBlock, le, [&](size_t i) {
        for (size_t k = 0; k < 3; ++k)
            appendNumber(out, mesh.positions[3 * i + k]);
    });

    const size_t edgeCount = edges.vertices.size() / 2;
    appendCount(out, edgeCount, ".ed", le);
    // Each edge is its two vertex ids and a third column of 0, the column mayaEdgeFlags reads
    // back.
    appendBlocks(out, ".ed", "", edgeCount, options.edgesPerBlock, le, [&](size_t i) {
        appendInt(out, edges.vertices[2 * i]);
        appendInt(out, edges.vertices[2 * i + 1]);
        out += " 0";
    });

    const size_t faceCount = mesh.faces.size();
    appendCount(out, faceCount, ".fc", le);
    size_t corner = 0;
    // Running totals of face sizes give each face's first corner: faces of 4 and 3 corners start
    // at 0 and 4.
    std::vector<size_t> firstCorner(faceCount);
    for (size_t f = 0; f < faceCount; ++f) {
        firstCorner[f] = corner;
        corner += mesh.faces[f].size();
    }
    appendBlocks(out, ".fc", " -type \"polyFaces\"", faceCount, options.facesPerBlock, le,
                 [&](size_t f) {
                     // A face line is "f", the corner count and the edge entries; with UVs it adds
                     // "mu 0", the count again and consecutive corner ids as UV ids.
                     const size_t n = mesh.faces[f].size();
                     out += " f";
                     appendInt(out, static_cast<long long>(n));
                     for (size_t k = 0; k < n; ++k)
                         appendInt(out, edges.faceEntries[4 * f + k]);
                     // Without UVs the face lines carry no "mu" part.
                     if (uvCount == 0)
                         return;
                     out += " mu 0";
                     appendInt(out, static_cast<long long>(n));
                     for (size_t k = 0; k < n; ++k)
                         appendInt(out, static_cast<long long>(firstCorner[f] + k));
                 });
    out += "// End of test.ma";
    out += le;
    return out;
}

MayaTestMesh mayaGrid(int cellsX, int cellsY, float sizeX, float sizeY, bool withUVs) {
    MayaTestMesh mesh;
    // Vertices are stored row by row with cellsX + 1 per row, so grid point (x, y) is vertex y *
    // rowLength + x.
    const int rowLength = cellsX + 1;
    mesh.positions.reserve(static_cast<size_t>(rowLength) * (cellsY + 1) * 3);
    for (int y = 0; y <= cellsY; ++y)
        for (int x = 0; x <= cellsX; ++x) {
            mesh.positions.push_back(sizeX * static_cast<float>(x) / static_cast<float>(cellsX));
            mesh.positions.push_back(sizeY * static_cast<float>(y) / static_cast<float>(cellsY));
            mesh.positions.push_back(0.0f);
        }
    mesh.faces.reserve(static_cast<size_t>(cellsX) * cellsY);
    for (int y = 0; y < cellsY; ++y)
        for (int x = 0; x < cellsX; ++x) {
            const int v = y * rowLength + x;
            // Corners run through the cell's lower left, lower right, upper right and upper left;
            // with cellsX = 2, the first cell is 0 1 4 3.
            mesh.faces.push_back({v, v + 1, v + 1 + rowLength, v + rowLength});
            if (!withUVs)
                continue;
            for (int corner : {v, v + 1, v + 1 + rowLength, v + rowLength}) {
                // The UV is the position divided by the grid size, so every corner on a vertex
                // gets the same pair and the UVs stay continuous.
                mesh.cornerUVs.push_back(mesh.positions[3 * corner] / sizeX);
                mesh.cornerUVs.push_back(mesh.positions[3 * corner + 1] / sizeY);
            }
        }
    return mesh;
}

std::vector<int> mayaEdgeFlags(const std::string& scene) {
    std::vector<int> flags;
    size_t at = 0;
    while ((at = scene.find("setAttr \".ed[", at)) != std::string::npos) {
        // Each block's entries start on the line after its header and run to the next ";".
        const size_t data = scene.find('\n', at) + 1;
        const size_t end = scene.find(';', data);
        const char* p = scene.c_str() + data;
        const char* stop = scene.c_str() + end;
        for (int column = 0; p < stop; ++column) {
            char* next = nullptr;
            // strtol skips the spaces between numbers; if it reads nothing, the rest of the block
            // is skipped.
            const long value = strtol(p, &next, 10);
            if (next == p)
                break;
            // Entries are triples of start vertex, end vertex and flag, so column 2 of each triple
            // is the flag.
            if (column % 3 == 2)
                flags.push_back(static_cast<int>(value));
            p = next;
        }
        // The search resumes after this block so no header is found twice.
        at = end;
    }
    return flags;
}
