/*
 * Holds the mesh's copy, clear, invariant check, load and save. A load clears the mesh, reads the
 * header and then blocks in any order until an end block or the end of the file, and checks the
 * invariants only once every block is in. Anything the load would set outside the arrays waits in
 * LoadExtras until the load has succeeded. A save checks the invariants, streams every block into
 * an AtomicFileWriter and commits it only when all blocks went through. The UV indices and the
 * bounding box are built lazily on first request.
 */
#include "QevMesh.h"

#include "AssertDialog.h"
#include "AtomicFile.h"
#include "io/MeshBinaryFile.h"

#include <string>

// boundingBox is left out of the list, so the copy recomputes its box on its first getBoundingBox.
MVQevMesh::MVQevMesh(const MVQevMesh& other)
    : vertices(other.vertices), faceIndices(other.faceIndices), cornerUVs(other.cornerUVs),
      polygroups(other.polygroups), hardEdges(other.hardEdges), texturePath(other.texturePath),
      normalMapPath(other.normalMapPath), displacementMapPath(other.displacementMapPath),
      displacementAmount(other.displacementAmount), uvTable(other.uvTable),
      cornerUVIndices(other.cornerUVIndices) {}

MVQevMesh& MVQevMesh::operator=(const MVQevMesh& other) {
    vertices = other.vertices;
    faceIndices = other.faceIndices;
    cornerUVs = other.cornerUVs;
    polygroups = other.polygroups;
    hardEdges = other.hardEdges;
    texturePath = other.texturePath;
    normalMapPath = other.normalMapPath;
    displacementMapPath = other.displacementMapPath;
    displacementAmount = other.displacementAmount;
    uvTable = other.uvTable;
    cornerUVIndices = other.cornerUVIndices;
    return *this;
}

void MVQevMesh::clear() {
    vertices.freeMemory();
    faceIndices.freeMemory();
    cornerUVs.freeMemory();
    polygroups.freeMemory();
    hardEdges.free();
    texturePath.makeEmpty();
    normalMapPath.makeEmpty();
    displacementMapPath.makeEmpty();
    uvTable.freeMemory();
    cornerUVIndices.freeMemory();
    // With the box reset, the next getBoundingBox rebuilds it from whatever vertices the mesh then
    // holds.
    boundingBox.reset();
}

bool MVQevMesh::satisfiesInvariants() const {
    const int slots = faceIndices.size();
    if (slots % 4 != 0)
        return false;
    // -1 is accepted in any slot of faceIndices, not only in the fourth.
    if (!cornerUVs.isEmpty() && cornerUVs.size() != slots)
        return false;
    if (!cornerUVIndices.isEmpty() && cornerUVIndices.size() != slots)
        return false;
    if (!polygroups.isEmpty() && polygroups.size() != slots / 4)
        return false;
    // Converting to unsigned makes a negative index other than -1 huge, so one comparison rejects
    // it: -2 becomes 4294967294, which is never below n.
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    for (const int32_t* v = faceIndices.data(); v != faceIndices.dataEnd(); ++v)
        if (*v != -1 && static_cast<uint32_t>(*v) >= n)
            return false;
    return true;
}

namespace {

// What a load gathers beyond the mesh's own arrays; applied only on success.
struct LoadExtras {
    // Tells a displacement block with amount 0 apart from a file with no displacement block at
    // all.
    bool hasDisplacement = false;
    float displacementAmount = 0.0f;
};

// Face and UV blocks count faces, four entries each: a face block with count 3 reads 12 indices.
// count is int64, so 4 * count cannot overflow. Unknown tags are skipped over, not refused.
bool readBlock(MeshBinaryFile& file, const QevBlockHeader& h, MVQevMesh& mesh, LoadExtras& extras) {
    const int64_t count = h.count;
    switch (h.tag) {
    case BLOCK_VERTICES:
        return file.readBlockArray(h, count, mesh.vertices);
    case BLOCK_FACES:
        return file.readBlockArray(h, 4 * count, mesh.faceIndices);
    case BLOCK_UVS:
        return file.readBlockArray(h, 4 * count, mesh.cornerUVs);
    case BLOCK_POLYGROUPS:
        return file.readBlockArray(h, count, mesh.polygroups);
    case BLOCK_TEXTURE_MAP:
        return file.readBlockText(h, mesh.texturePath);
    case BLOCK_NORMAL_MAP:
        return file.readBlockText(h, mesh.normalMapPath);
    case BLOCK_DISPLACEMENT_MAP:
        // Set before the text is read; if that read fails the whole load fails and extras is
        // discarded.
        extras.hasDisplacement = true;
        extras.displacementAmount = h.extra;
        return file.readBlockText(h, mesh.displacementMapPath);
    default:
        return file.skipBlock(h);
    }
}

// Reads blocks up to the end block or the end of the file. A block that is
// malformed or cut short fails the whole read: a half-read mesh must never
// pass for the artist's mesh.
bool readBlocks(MeshBinaryFile& file, MVQevMesh& mesh, LoadExtras& extras) {
    for (;;) {
        if (file.remaining() == 0)
            return true; // ended after a whole block: reads like an end block
        QevBlockHeader h;
        if (!file.readBlockHeader(h))
            return false;
        if (h.tag == BLOCK_END)
            return true;
        // A block that blockFits rejects fails the read before its payload is touched.
        if (!file.blockFits(h) || !readBlock(file, h, mesh, extras))
            return false;
    }
}

} // namespace

// Clearing first means both a failed load and a successful one start from an empty mesh, so no
// field of the previous mesh survives.
bool MVQevMesh::loadFromQevFile(const TextString& path) {
    clear();
    MeshBinaryFile file;
    LoadExtras extras;
    const bool ok = file.open(path, "rb") && file.readHeader() && readBlocks(file, *this, extras) &&
                    satisfiesInvariants();
    file.close();
    if (!ok) {
        clear();
        return false;
    }
    // clear() never touches displacementAmount, so a failed load, or a file without a displacement
    // block, keeps the earlier amount.
    if (extras.hasDisplacement)
        displacementAmount = extras.displacementAmount;
    return true;
}

namespace {

// count is the block's unit count (faces for the face and UV blocks), while bytes covers the whole
// array: 10 faces give count 10 and 160 bytes of indices.
template <class T>
bool writeArrayBlock(MeshBinaryFile& file, int32_t tag, int32_t count, const MVArray<T>& values) {
    const uint64_t bytes = sizeof(T) * static_cast<uint64_t>(values.size());
    return file.writeBlock(tag, 0.0f, count, bytes, values.data());
}

// The path with "/" for every "\", its NUL and zero bytes up to a multiple
// of 4, so the block needs no pad. Any length is written whole.
bool writeTextureBlock(MeshBinaryFile& file, const TextString& path) {
    const size_t length = static_cast<size_t>(path.length());
    std::string payload(path.text(), length);
    for (char& c : payload)
        if (c == '\\')
            c = '/';
    // Rounds length + 1 up to a multiple of 4: length 5 gives 8 bytes (5 characters, NUL, 2
    // zeros), length 4 gives 8 (4 characters, NUL, 3 zeros).
    payload.resize((length + 4) / 4 * 4, '\0');
    return file.writeBlock(BLOCK_TEXTURE_MAP, 0.0f, static_cast<int32_t>(length + 1),
                           payload.size(), payload.data());
}

} // namespace

bool MVQevMesh::saveToQevFile(const TextString& path, bool writeTexture) const {
    // Checked before the writer opens, so a broken mesh never creates a temporary file.
    if (!satisfiesInvariants())
        return false;
    AtomicFileWriter out(path);
    if (!out.isOpen())
        return false;
    MeshBinaryFile file;
    // file writes through the writer's stream; the writer decides whether the result replaces the
    // target.
    file.borrow(out.stream());
    bool ok = file.writeHeader() &&
              writeArrayBlock(file, BLOCK_VERTICES, vertices.size(), vertices) &&
              writeArrayBlock(file, BLOCK_FACES, faceCount(), faceIndices);
    if (ok && !cornerUVs.isEmpty())
        ok = writeArrayBlock(file, BLOCK_UVS, cornerUVs.size() / 4, cornerUVs);
    if (ok && !polygroups.isEmpty())
        ok = writeArrayBlock(file, BLOCK_POLYGROUPS, polygroups.size(), polygroups);
    if (ok && writeTexture && !texturePath.isEmpty())
        ok = writeTextureBlock(file, texturePath);
    // The end block is written only when every earlier block went through.
    ok = ok && file.writeEndBlock();
    file.close();
    // After fail(), commit() returns false and the target keeps its old contents.
    if (!ok)
        out.fail();
    return out.commit();
}

// buildUVTable builds only while uvTable is empty, so later calls reuse the same indices.
MVArray<int32_t>& MVQevMesh::getUVIndices() {
    buildUVTable();
    return cornerUVIndices;
}

MVBoundingBox& MVQevMesh::getBoundingBox() {
    if (!boundingBox.isValid())
        boundingBox.extend(vertices);
    return boundingBox;
}

void MVQevMesh::computeSmoothingGroups(MVArray<uint32_t>& /*groups*/) {
    // groups is left untouched.
    assertFailed("false", __FILE__, 467);
}
