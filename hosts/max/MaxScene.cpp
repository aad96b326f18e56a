/*
 * Turns an OBJ layer into a 3ds Max style triangle mesh and writes it as tagged records.
 * importObjAsMax takes over the layer's arrays, turns Y up into Z up, and splits each face into
 * triangles. Each triangle gets an edge visibility per corner, a group and a smoothing value.
 * writeXMaxRecords passes each chosen record through RecordWriter into an AtomicFileWriter,
 * appends mapRecords untagged, and commits only when every write succeeded.
 */
#include "MaxScene.h"

#include "AtomicFile.h"

#include <algorithm>

namespace {

// The records as the side script's writer lays them out, each gathered in
// one buffer of about 1 MiB at a time before it reaches the file.
class RecordWriter {
  public:
    explicit RecordWriter(AtomicFileWriter& file) : file_(file) {}

    template <typename T> void array(int32_t tag, const std::vector<T>& items, size_t elementSize) {
        // count is in elements of elementSize bytes, not items. 300 position floats are 1200
        // bytes, which with elementSize 12 gives a count of 100. The data then goes out in slices
        // of at most kBlock bytes.
        const int32_t count = static_cast<int32_t>(items.size() * sizeof(T) / elementSize);
        bytes(&tag, 4);
        bytes(&count, 4);
        const char* data = reinterpret_cast<const char*>(items.data());
        const size_t size = items.size() * sizeof(T);
        for (size_t at = 0; at < size; at += kBlock)
            bytes(data + at, std::min(kBlock, size - at));
    }
    // After the first failed write no further bytes are written, and ok_ stays false.
    void bytes(const void* data, size_t size) { ok_ = ok_ && file_.write(data, size); }
    bool ok() const { return ok_; }

  private:
    static constexpr size_t kBlock = size_t(1) << 20;
    AtomicFileWriter& file_;
    bool ok_ = true;
};

// A tag outside 1 to 7 writes nothing.
void writeRecord(RecordWriter& out, const MaxTriMesh& mesh, int tag) {
    switch (tag) {
    case 1:
        out.array(1, mesh.positions, 12);
        break;
    case 2:
        out.array(2, mesh.corners, 4);
        break;
    case 3:
        out.array(3, mesh.visible, 1);
        break;
    case 4:
        out.array(4, mesh.groups, 2);
        break;
    case 5:
        out.array(5, mesh.smoothing, 4);
        break;
    case 6:
        out.array(6, mesh.uvs, 8);
        break;
    case 7:
        out.array(7, mesh.uvCorners, 4);
        break;
    }
}

} // namespace

bool importObjAsMax(LayerMesh& layer, MaxTriMesh& mesh, std::string& error) {
    mesh = MaxTriMesh();
    mesh.positions.swap(layer.positions);
    // (x, y, z) becomes (x, -z, y), e.g. (1, 2, 3) becomes (1, -3, 2). i + 2 < size skips a
    // trailing incomplete triple.
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        const float y = mesh.positions[i + 1];
        mesh.positions[i + 1] = -mesh.positions[i + 2];
        mesh.positions[i + 2] = y;
    }
    mesh.uvs.swap(layer.uvs);
    const size_t faces = layer.faceCount();
    // One corner with a UV makes UVs required on every corner.
    bool withUVs = false;
    for (int32_t vt : layer.cornerVt)
        if (vt >= 0) {
            withUVs = true;
            break;
        }
    size_t triangles = 0;
    for (size_t f = 0; f < faces; ++f) {
        const uint32_t n = layer.faceStart[f + 1] - layer.faceStart[f];
        if (n > 4) {
            error = "a face with more than four corners";
            return false;
        }
        // A quad adds two triangles and a triangle adds one.
        triangles += n - 2;
    }
    mesh.corners.reserve(triangles * 3);
    mesh.visible.reserve(triangles * 3);
    mesh.groups.reserve(triangles);
    mesh.smoothing.assign(triangles, 1);
    if (withUVs)
        mesh.uvCorners.reserve(triangles * 3);
    for (size_t f = 0; f < faces; ++f) {
        const uint32_t first = layer.faceStart[f];
        const uint32_t n = layer.faceStart[f + 1] - first;
        // Quad (a, b, c, d): (c, d, a) and (c, a, b), the diagonal a-c hidden.
        static const int kQuad[6] = {2, 3, 0, 2, 0, 1};
        // The flag is per corner, for the edge to the next corner. The first triangle has c-d and
        // d-a shown and a-c hidden. The second has c-a hidden and a-b and b-c shown.
        static const uint8_t kQuadShown[6] = {1, 1, 0, 0, 1, 1};
        static const int kTriangle[3] = {0, 1, 2};
        static const uint8_t kTriangleShown[3] = {1, 1, 1};
        const int* order = n == 4 ? kQuad : kTriangle;
        const uint8_t* shown = n == 4 ? kQuadShown : kTriangleShown;
        for (uint32_t i = 0; i < (n - 2) * 3; ++i) {
            mesh.corners.push_back(layer.cornerV[first + order[i]]);
            mesh.visible.push_back(shown[i]);
            if (withUVs) {
                const int32_t vt = layer.cornerVt[first + order[i]];
                if (vt < 0) {
                    error = "a face without UVs beside faces with them";
                    return false;
                }
                mesh.uvCorners.push_back(vt);
            }
        }
        // Faces beyond faceGroups get group 0, once per triangle of the face.
        const uint16_t group = f < layer.faceGroups.size() ? layer.faceGroups[f] : 0;
        for (uint32_t t = 0; t < n - 2; ++t)
            mesh.groups.push_back(group);
    }
    // Positions and UVs were already swapped out; this releases the layer's other arrays.
    layer = LayerMesh();
    return true;
}

void moveUp(MaxTriMesh& mesh) {
    for (size_t i = 2; i < mesh.positions.size(); i += 3)
        mesh.positions[i] += 1.0f;
}

bool writeXMaxRecords(const std::string& path, const MaxTriMesh& mesh,
                      const std::vector<int>& tags) {
    AtomicFileWriter file(path.c_str());
    if (!file.isOpen())
        return false;
    RecordWriter out(file);
    for (int tag : tags)
        writeRecord(out, mesh, tag);
    // The map records are appended untagged, exactly as held.
    out.bytes(mesh.mapRecords.data(), mesh.mapRecords.size());
    // commit is not reached after a failed write.
    return out.ok() && file.commit();
}

bool writeXMax(const std::string& path, const MaxTriMesh& mesh) {
    // Records 7 and 6 are left out of the order when the mesh has no UVs.
    if (mesh.uvCorners.empty())
        return writeXMaxRecords(path, mesh, {3, 5, 1, 4, 2});
    return writeXMaxRecords(path, mesh, {7, 3, 5, 6, 1, 4, 2});
}
