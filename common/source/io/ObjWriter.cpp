/*
 * Writes a mesh as OBJ text with CR LF line ends, plus up to two MTL files, each through an
 * AtomicFileWriter. saveToObjFile checks the mesh invariants and calls writeObj. writeObj commits
 * the default-material MTL first when a map path is wanted, then streams vertices, texture
 * vertices (only when every face slot has a UV index) and faces through one BlockWriter. When
 * groups become materials, a "usemtl" line marks each change of group, and the group MTL is
 * committed before its "mtllib" line closes the OBJ. Every path the call creates is recorded in
 * ObjOutputs, so any failure or exception removes them all; saveMapNames writes the map paths
 * separately as tagged binary records.
 */
#include "ObjWriter.h"

#include "AtomicFile.h"
#include "BoolArray.h"
#include "DiskServer.h"
#include "FixedFormat.h"
#include "TextMode.h"
#include "io/BinaryFile.h"
#include "scene/QevMesh.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace {

// Text gathered into large blocks before it reaches the file: a gigabyte of
// OBJ text goes out in a few hundred writes.
class BlockWriter {
  public:
    explicit BlockWriter(AtomicFileWriter& file) : file_(file), buffer_(new char[capacity]) {}
    ~BlockWriter() = default;
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Room for n more characters, n at most capacity.
    char* room(size_t n) {
        // Flushes when n more bytes would pass the buffer's end; the caller must keep n at most
        // capacity, since an empty buffer is the most room there is.
        if (used_ + n > capacity)
            flush();
        return buffer_.get() + used_;
    }
    // end must lie inside the span that room handed out; it becomes the new fill mark.
    void advance(char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }

    void bytes(const char* data, size_t n) {
        // A block over half the buffer is flushed around rather than copied, and the pending bytes
        // go out first so the file order is kept.
        if (n > capacity / 2) {
            flush();
            file_.write(data, n);
            return;
        }
        char* p = room(n);
        memcpy(p, data, n);
        advance(p + n);
    }
    void literal(const char* text) { bytes(text, strlen(text)); }
    // Outside text (a path): a line feed inside it is written as text mode
    // writes it, CR LF.
    void text(const TextString& value) {
        std::string converted;
        appendTextModeBytes(converted, value.text() ? value.text() : "",
                            static_cast<size_t>(value.length()));
        bytes(converted.data(), converted.size());
    }
    void flush() {
        if (used_ > 0)
            file_.write(buffer_.get(), used_);
        used_ = 0;
    }

  private:
    // 4 MiB.
    static constexpr size_t capacity = size_t(1) << 22;
    AtomicFileWriter& file_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

// The longest vertex, texture-vertex or face line.
constexpr size_t maxLineLength = 3 * (fixedTextCapacity + 1) + 8;

char* writeIndex(char* out, int32_t index) {
    // Slots are 0-based and OBJ indices 1-based; widening first keeps INT32_MAX + 1 from
    // overflowing. Slot 0 becomes "1", slot 41 becomes "42".
    return std::to_chars(out, out + 24, static_cast<int64_t>(index) + 1).ptr;
}

void writeVertices(BlockWriter& out, const MVArray<MVVec3>& vertices) {
    for (const MVVec3* v = vertices.data(); v != vertices.dataEnd(); ++v) {
        // One reservation covers the whole line, so the pointer can be advanced without further
        // checks.
        char* p = out.room(maxLineLength);
        *p++ = 'v';
        for (int axis = 0; axis < 3; ++axis) {
            *p++ = ' ';
            p = formatFixed(p, v->c[axis], 15);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.advance(p);
    }
}

void writeTextureVertices(BlockWriter& out, const MVArray<MVUV>& uvs) {
    for (const MVUV* uv = uvs.data(); uv != uvs.dataEnd(); ++uv) {
        char* p = out.room(maxLineLength);
        *p++ = 'v';
        *p++ = 't';
        *p++ = ' ';
        p = formatFixed(p, uv->c[0], 9);
        *p++ = ' ';
        p = formatFixed(p, uv->c[1], 9);
        *p++ = '\r';
        *p++ = '\n';
        out.advance(p);
    }
}

// One face line: a triangle when the fourth slot is -1, else a quad.
void writeFace(BlockWriter& out, const int32_t* slots, const int32_t* uvIds) {
    // Same rule as the parser's validation: a -1 fourth slot marks a triangle.
    const int corners = slots[3] == -1 ? 3 : 4;
    // A corner without a UV index (a face read without "vt" indices) has no
    // OBJ spelling: such a face is written without UVs, as it was read.
    if (uvIds && std::find(uvIds, uvIds + corners, -1) != uvIds + corners)
        uvIds = nullptr;
    char* p = out.room(maxLineLength);
    *p++ = 'f';
    for (int c = 0; c < corners; ++c) {
        *p++ = ' ';
        p = writeIndex(p, slots[c]);
        if (uvIds) {
            *p++ = '/';
            p = writeIndex(p, uvIds[c]);
        }
    }
    *p++ = '\r';
    *p++ = '\n';
    out.advance(p);
}

void writeMaterialUse(BlockWriter& out, int group) {
    char* p = out.room(32);
    memcpy(p, "usemtl Mat", 10);
    // For group 7 the line is "usemtl Mat7\r\n"; 32 bytes fit the prefix, any uint16 group and the
    // line end.
    p = std::to_chars(p + 10, p + 24, group).ptr;
    *p++ = '\r';
    *p++ = '\n';
    out.advance(p);
}

// Groups become materials only when the faces have more than one.
bool hasSeveralGroups(const MVQevMesh& mesh) {
    const MVArray<uint16_t>& groups = mesh.polygroups;
    if (groups.isEmpty())
        return false;
    for (const uint16_t* g = groups.data(); g != groups.dataEnd(); ++g)
        if (*g != groups.data()[0])
            return true;
    return false;
}

// Faces in order; with groupsUsed, a "usemtl" line wherever the group
// changes, each group met marked.
void writeFaces(BlockWriter& out, const MVQevMesh& mesh, bool withUVs, MVBoolArray* groupsUsed) {
    const int32_t* slots = mesh.faceIndices.data();
    const int32_t* uvIds = withUVs ? mesh.cornerUVIndices.data() : nullptr;
    const int faces = mesh.faceCount();
    int current = -1;
    if (groupsUsed) {
        // The group is a uint16 promoted to int, so 65535 + 1 is 65536 and never wraps. The first
        // face therefore always differs and emits a "usemtl" line.
        current = mesh.polygroups.data()[0] + 1; // matches no face at first
        groupsUsed->set(mesh.polygroups.data()[0]);
    }
    for (int f = 0; f < faces; ++f) {
        if (groupsUsed && mesh.polygroups.data()[f] != current) {
            current = mesh.polygroups.data()[f];
            writeMaterialUse(out, current);
            groupsUsed->set(current);
        }
        writeFace(out, slots + 4 * f, uvIds ? uvIds + 4 * f : nullptr);
    }
}

// path without its last n characters, plus suffix.
TextString replaceEnd(const TextString& path, int n, const char* suffix) {
    // A path no longer than n keeps nothing, giving the suffix alone.
    const int keep = path.length() > n ? path.length() - n : 0;
    TextString base = keep > 0 ? path.substring(0, keep) : TextString("");
    return base + TextString(suffix);
}

bool commitMaterialFile(const TextString& path, const std::string& text) {
    AtomicFileWriter file(path);
    if (!file.isOpen())
        return false;
    file.write(text.data(), text.size());
    return file.commit();
}

std::string defaultMaterialText(const MVQevMesh& mesh, bool withTexture) {
    std::string text = "newmtl defaultMat\r\n";
    if (withTexture) {
        text += "map_Kd ";
        appendTextModeBytes(text, mesh.texturePath.text(),
                            static_cast<size_t>(mesh.texturePath.length()));
        text += "\r\n";
    }
    return text;
}

std::string groupMaterialText(const MVBoolArray& groupsUsed) {
    std::string text;
    for (int g = groupsUsed.findFirst(true); g >= 0; g = groupsUsed.findNext(true, g + 1)) {
        text += "newmtl Mat" + std::to_string(g) + "\r\n";
        text += "Kd 1.0 1.0 1.0\r\n";
    }
    return text;
}

// The files of one call, so that a failure can take every one of them away.
struct ObjOutputs {
    TextString obj;
    TextString materials[2];
    int materialCount = 0;

    void removeAll() const {
        // Each recorded path is removed only if it exists, so a file that was never created is
        // skipped.
        removeIfFile(obj);
        for (int i = 0; i < materialCount; ++i)
            removeIfFile(materials[i]);
    }
    static void removeIfFile(const TextString& path) {
        if (MVDiskServer::fileExists(path))
            removeFile(path.text());
    }
};

bool writeObj(MVQevMesh& mesh, const TextString& objPath, bool groupsAsMaterials, bool withTexture,
              bool withNormalMap, bool withDisplacementMap, ObjOutputs& outputs) {
    AtomicFileWriter file(objPath);
    if (!file.isOpen())
        return false;
    BlockWriter out(file);

    // Each requested map is kept only when the mesh has a path for it; with none left, no MTL and
    // no "mtllib" header are written.
    withTexture = withTexture && !mesh.texturePath.isEmpty();
    withNormalMap = withNormalMap && !mesh.normalMapPath.isEmpty();
    withDisplacementMap = withDisplacementMap && !mesh.displacementMapPath.isEmpty();
    if (withTexture || withNormalMap || withDisplacementMap) {
        // Drops the last four characters, so "model.obj" gives "model.mtl". The path is recorded
        // before the commit, so a failed commit still lets removeAll clean it up.
        const TextString mtlPath = replaceEnd(objPath, 4, ".mtl");
        outputs.materials[outputs.materialCount++] = mtlPath;
        if (!commitMaterialFile(mtlPath, defaultMaterialText(mesh, withTexture)))
            return false;
        TextString mtlName = mtlPath;
        // The header names the MTL by file name alone.
        fileNameOfPath(mtlName);
        out.literal("mtllib ");
        out.text(mtlName);
        out.literal("\r\nusemtl defaultMat\r\n\r\n");
    }

    // getUVIndices is called before the vertices are written, so the UV table is built before any
    // UV output.
    const MVArray<int32_t>& uvIds = mesh.getUVIndices(); // builds the UV table
    writeVertices(out, mesh.vertices);
    // Texture vertices and "/uv" parts are written only when the UV index array has one entry per
    // face slot.
    const bool faceUVs = uvIds.size() == mesh.faceIndices.size();
    if (faceUVs)
        writeTextureVertices(out, mesh.uvTable);

    groupsAsMaterials = groupsAsMaterials && hasSeveralGroups(mesh);
    MVBoolArray groupsUsed;
    if (groupsAsMaterials)
        groupsUsed.reset(65536, false);
    writeFaces(out, mesh, faceUVs, groupsAsMaterials ? &groupsUsed : nullptr);

    // Unlike the default MTL, this "mtllib" line is written after the faces, once the set of
    // groups used is known.
    if (groupsAsMaterials) {
        const TextString mtlPath = replaceEnd(objPath, 3, "mtl");
        outputs.materials[outputs.materialCount++] = mtlPath;
        if (!commitMaterialFile(mtlPath, groupMaterialText(groupsUsed)))
            return false;
        out.literal("mtllib ");
        out.text(mtlPath);
        out.literal("\r\n");
    }
    // The buffered tail must reach the file before commit.
    out.flush();
    return file.commit();
}

} // namespace

bool saveToObjFile(MVQevMesh& mesh, const TextString& objPath, bool polygroupsAsMaterials,
                   bool /*smoothing: no smoothing groups are written*/, bool withTexture,
                   bool withNormalMap, bool withDisplacementMap) {
    if (objPath.isEmpty())
        return false;
    ObjOutputs outputs;
    outputs.obj = objPath;
    bool ok = false;
    try {
        ok = mesh.satisfiesInvariants() &&
             writeObj(mesh, objPath, polygroupsAsMaterials, withTexture, withNormalMap,
                      withDisplacementMap, outputs);
    } catch (const std::exception&) {
        // Catching here lets an allocation failure fall through to removeAll, like any failed
        // write.
        ok = false; // out of memory: reported like any other failed write
    }
    // This also removes MTL files that were already committed by this call.
    if (!ok)
        outputs.removeAll();
    return ok;
}

bool saveMapNames(const MVQevMesh& mesh, const TextString& path) {
    AtomicFileWriter out(path);
    if (!out.isOpen())
        return false;
    BinaryFile file;
    file.borrow(out.stream());
    bool ok = true;
    // Each non-empty path is written as an int32 tag followed by its data: 8 then the texture
    // path, 9 then the normal map path, 10 then the displacement amount and path.
    if (!mesh.texturePath.isEmpty())
        ok = file.write(int32_t(8)) && file.write(mesh.texturePath);
    if (ok && !mesh.normalMapPath.isEmpty())
        ok = file.write(int32_t(9)) && file.write(mesh.normalMapPath);
    if (ok && !mesh.displacementMapPath.isEmpty())
        ok = file.write(int32_t(10)) && file.write(mesh.displacementAmount) &&
             file.write(mesh.displacementMapPath);
    file.close();
    // On a write error the writer is marked failed before commit.
    if (!ok)
        out.fail();
    return out.commit();
}
