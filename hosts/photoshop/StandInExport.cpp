/*
 * Reads an OBJ into a LayerMesh and writes it back out as a triangulated export. Reading runs
 * statement by statement over the blocks ObjBlockReader yields, appending straight into the mesh's
 * flat arrays and failing the whole read on the first bad statement. Writing first renumbers
 * vertices and texture vertices by first use with faces walked last to first, then streams
 * positions, texture vertices and fanned faces in that order through a BlockOut into an
 * AtomicFileWriter.
 */
#include "StandInExport.h"

#include "AtomicFile.h"
#include "FileOpen.h"
#include "FileWrappers.h"
#include "StandInPng.h"
#include "io/ObjBlockReader.h"
#include "io/ObjNumber.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

const char* skipBlanks(const char* p) {
    while (isBlank(*p))
        ++p;
    return p;
}

// Reads count numbers into out; more numbers on the line are passed over.
// Null when a number is bad or missing.
const char* readNumbers(const char* p, int count, std::vector<float>& out) {
    for (int i = 0; i < count; ++i) {
        p = skipBlanks(p);
        if (isLineEnd(*p))
            return nullptr;
        float value = 0.0f;
        if (readObjNumber(p, value) == NumberEnd::Bad)
            return nullptr;
        out.push_back(value);
    }
    return skipLine(p);
}

// An OBJ index ([-]digits) resolved against the count defined so far into a
// 0-based index; false when it is malformed, 0 or outside [1, count].
bool readIndex(const char*& p, size_t count, int32_t& index) {
    const bool back = *p == '-';
    if (back)
        ++p;
    if (!isDigit(*p))
        return false;
    int64_t value = 0;
    for (; isDigit(*p); ++p)
        if ((value = value * 10 + (*p - '0')) > std::numeric_limits<int32_t>::max())
            return false;
    if (value == 0 || static_cast<uint64_t>(value) > count)
        return false;
    // With count 5, "5" gives 4 and "-1" gives 5 - 1 = 4 as well, the last vertex defined so far;
    // "-6" and "6" fail above.
    index = static_cast<int32_t>(back ? static_cast<int64_t>(count) - value : value - 1);
    return true;
}

// One corner "v", "v/vt", "v/vt/vn" or "v//vn".
bool readCorner(const char*& p, LayerMesh& mesh) {
    // vt stays -1 when the corner names no texture vertex, as in "v" or "v//vn".
    int32_t v = 0, vt = -1;
    if (!readIndex(p, mesh.vertexCount(), v))
        return false;
    if (*p == '/') {
        ++p;
        if (*p != '/' && !readIndex(p, mesh.uvCount(), vt))
            return false;
        if (*p == '/')
            for (++p; isDigit(*p) || *p == '-'; ++p) {
            }
    }
    // Anything else right after the corner, such as "3x" or a fourth slash field, makes the face
    // malformed.
    if (!isBlank(*p) && !isLineEnd(*p))
        return false;
    mesh.cornerV.push_back(v);
    mesh.cornerVt.push_back(vt);
    return true;
}

const char* readFace(const char* p, LayerMesh& mesh) {
    const size_t first = mesh.cornerV.size();
    for (p = skipBlanks(p); !isLineEnd(*p); p = skipBlanks(p))
        if (!readCorner(p, mesh))
            return nullptr;
    // A face of fewer than three corners is rejected, and so is one that would push the corner
    // count past what faceStart's uint32 entries can hold.
    if (mesh.cornerV.size() - first < 3 ||
        mesh.cornerV.size() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    // Pushing the end of this face also gives the start of the next, so faceStart always holds one
    // more entry than there are faces.
    mesh.faceStart.push_back(static_cast<uint32_t>(mesh.cornerV.size()));
    mesh.faceGroups.push_back(mesh.currentGroup);
    return p + 1;
}

// One statement; null when it is bad.
const char* readStatement(const char* p, LayerMesh& mesh) {
    p = skipBlanks(p);
    if (isLineEnd(*p))
        return p + 1;
    // Requiring a blank after the keyword keeps "vn", "vp" and the like out of these cases; they
    // fall through and are passed over.
    if (p[0] == 'v' && isBlank(p[1]))
        return readNumbers(p + 1, 3, mesh.positions);
    if (p[0] == 'v' && p[1] == 't' && isBlank(p[2]))
        return readNumbers(p + 2, 2, mesh.uvs);
    if (p[0] == 'f' && isBlank(p[1]))
        return readFace(p + 1, mesh);
    // Only the number is taken; the line is still passed over like any other.
    if (strncmp(p, "usemtl Mat", 10) == 0 && isDigit(p[10]))
        mesh.currentGroup = static_cast<uint16_t>(atoi(p + 10));
    return skipLine(p);
}

// --- Writing

// Output gathered in large blocks before it reaches the file.
class BlockOut {
  public:
    // The 256 bytes beyond a block leave room for the line that crosses kBlock before flushIfFull
    // runs.
    explicit BlockOut(AtomicFileWriter& file) : file_(file) { buffer_.reserve(kBlock + 256); }
    void text(const std::string& s) {
        buffer_ += s;
        flushIfFull();
    }
    void number(float value) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        // number and character never flush; callers call flushIfFull once a whole line is in.
        buffer_.append(digits, end);
    }
    void number(int64_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        buffer_.append(digits, end);
    }
    void character(char c) { buffer_ += c; }
    void flushIfFull() {
        if (buffer_.size() >= kBlock)
            flush();
    }
    bool flush() {
        const bool ok = file_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }

  private:
    static constexpr size_t kBlock = size_t(1) << 20;
    AtomicFileWriter& file_;
    std::string buffer_;
};

// New numbers in first-use order, walking faces from the last to the first.
struct Renumbering {
    std::vector<int32_t> vertexMap, uvMap;     // old -> new, -1 unused
    std::vector<int32_t> vertexOrder, uvOrder; // new -> old
};

void assign(std::vector<int32_t>& map, std::vector<int32_t>& order, int32_t old) {
    // Negative old values, the -1 of a corner without a texture vertex, are skipped, and an old
    // number already mapped keeps its first new number.
    if (old >= 0 && map[old] < 0) {
        map[old] = static_cast<int32_t>(order.size());
        order.push_back(old);
    }
}

void renumber(const LayerMesh& mesh, Renumbering& r) {
    r.vertexMap.assign(mesh.vertexCount(), -1);
    r.uvMap.assign(mesh.uvCount(), -1);
    // Example: if the last face uses vertices 7 then 2 and the face before it uses 2 then 4, the
    // map gives 7 to 0, 2 to 1 and 4 to 2.
    for (size_t f = mesh.faceCount(); f-- > 0;)
        for (uint32_t c = mesh.faceStart[f]; c < mesh.faceStart[f + 1]; ++c) {
            assign(r.vertexMap, r.vertexOrder, mesh.cornerV[c]);
            assign(r.uvMap, r.uvOrder, mesh.cornerVt[c]);
        }
}

void writeCorner(BlockOut& out, const LayerMesh& mesh, const Renumbering& r, uint32_t c,
                 bool withUV) {
    out.character(' ');
    out.number(int64_t(r.vertexMap[mesh.cornerV[c]]) + 1);
    if (withUV) {
        out.character('/');
        // Only reached when every corner of the triangle has a texture vertex, so uvMap is never
        // indexed with -1.
        out.number(int64_t(r.uvMap[mesh.cornerVt[c]]) + 1);
    }
}

uint64_t writeFaces(BlockOut& out, const LayerMesh& mesh, const Renumbering& r) {
    uint64_t triangles = 0;
    for (size_t f = mesh.faceCount(); f-- > 0;) {
        const uint32_t a = mesh.faceStart[f], end = mesh.faceStart[f + 1];
        // A face of n corners gives n - 2 triangles, all sharing corner a.
        for (uint32_t b = a + 1; b + 1 < end; ++b) {
            const uint32_t corners[3] = {a, b, b + 1};
            bool withUV = true;
            for (uint32_t c : corners)
                withUV = withUV && mesh.cornerVt[c] >= 0;
            out.character('f');
            for (uint32_t c : corners)
                writeCorner(out, mesh, r, c, withUV);
            out.character('\n');
            out.flushIfFull();
            ++triangles;
        }
    }
    return triangles;
}

void writeValues(BlockOut& out, const char* head, const std::vector<float>& values, int width,
                 const std::vector<int32_t>& order) {
    // order runs from new to old, so the k-th line written is new number k + 1, the number
    // writeCorner gives it.
    for (int32_t old : order) {
        out.text(head);
        for (int i = 0; i < width; ++i) {
            out.character(' ');
            out.number(values[size_t(old) * width + i]);
        }
        out.character('\n');
        out.flushIfFull();
    }
}

bool writeWhole(const std::string& path, const std::string& bytes) {
    AtomicFileWriter file(TextString(path.c_str()));
    return file.isOpen() && file.write(bytes.data(), bytes.size()) && file.commit();
}

size_t fileNameStart(const std::string& path) {
    const size_t split = path.find_last_of("\\/");
    return split == std::string::npos ? 0 : split + 1;
}

// The path without the extension of its file name.
std::string withoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A dot that lies in a folder name, as in C:\a.b\mesh, is ignored and the path returned as is.
    return dot == std::string::npos || dot < fileNameStart(path) ? path : path.substr(0, dot);
}

bool writeObj(const LayerMesh& mesh, const std::string& objPath, const std::string& material,
              uint64_t& triangles) {
    Renumbering r;
    renumber(mesh, r);
    AtomicFileWriter file(TextString(objPath.c_str()));
    if (!file.isOpen())
        return false;
    BlockOut out(file);
    // The same file-name stem names the MTL that writeTriangulatedExport writes beside the OBJ.
    const std::string objName = withoutExtension(objPath).substr(fileNameStart(objPath));
    out.text("mtllib " + objName + ".mtl\n");
    writeValues(out, "v", mesh.positions, 3, r.vertexOrder);
    writeValues(out, "vt", mesh.uvs, 2, r.uvOrder);
    out.text("usemtl " + material + "\n");
    triangles = writeFaces(out, mesh, r);
    return out.flush() && file.commit();
}

} // namespace

bool readLayerObj(const std::string& path, LayerMesh& mesh, std::string& error) {
    // Cleared first, so nothing of an earlier mesh is mixed in; on failure the mesh keeps whatever
    // was read before it.
    mesh = LayerMesh();
    const std::unique_ptr<FILE, int (*)(FILE*)> file(openShared(path.c_str(), "rb"), fclose);
    if (!file) {
        error = "cannot open";
        return false;
    }
    // The leading 0 is the start of the first face; readFace pushes each end, and faceCount relies
    // on this extra entry.
    mesh.faceStart.push_back(0);
    ObjBlockReader reader(file.get(), false, fileLength64(file.get()));
    const char* begin;
    const char* end;
    while (reader.next(begin, end))
        for (const char* p = begin; p < end;)
            if (!(p = readStatement(p, mesh))) {
                error = "malformed line";
                return false;
            }
    if (reader.failed()) {
        error = "read error or overlong line";
        return false;
    }
    if (mesh.faceCount() == 0) {
        error = "no faces";
        return false;
    }
    return true;
}

bool writeTriangulatedExport(const LayerMesh& mesh, const std::string& objPath,
                             const std::string& layerName, uint64_t& triangles,
                             std::string& error) {
    triangles = 0;
    const std::string material = layerName + "_painted";
    const std::string folder = objPath.substr(0, fileNameStart(objPath));
    // The texture and the MTL are written before the OBJ; if the OBJ then fails, the two already
    // written stay in place.
    if (!writeWhole(folder + material + ".png", paintedPng()) ||
        !writeWhole(withoutExtension(objPath) + ".mtl",
                    "newmtl " + material + "\nmap_Kd " + material + ".png\n")) {
        error = "cannot write the texture or the MTL";
        return false;
    }
    if (!writeObj(mesh, objPath, material, triangles)) {
        error = "cannot write the OBJ";
        return false;
    }
    return true;
}
