/*
 * Marks every edge of a mesh hard or smooth from the angle between the two faces that use it. Each
 * face's normal is computed once by NormalMaker, which reads corner positions through cornerVertex
 * and skips corners whose area falls below a tolerance scaled by areaTolerance to the mesh's size.
 * The face table is then walked entry by entry: an edge's first use stores that entry's index, and
 * its second use compares the two faces' normals with threshold.
 */
#include "MayaEdgeSmoothing.h"

#include "MayaFaces.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The square of a millionth of the bounding box's diagonal: an area.
double areaTolerance(const std::vector<float>& vertices) {
    // Fewer than three floats hold no vertex; the tolerance is then zero and any corner with a
    // nonzero area counts.
    if (vertices.size() < 3)
        return 0.0;
    float low[3] = {vertices[0], vertices[1], vertices[2]};
    float high[3] = {low[0], low[1], low[2]};
    // The i + 2 bound leaves out a trailing partial vertex.
    for (size_t i = 3; i + 2 < vertices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], vertices[i + k]);
            high[k] = std::max(high[k], vertices[i + k]);
        }
    double diagonal2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        // Widened to double before subtracting and squaring. A box 1000 long and flat in y and z
        // gives diagonal2 = 1e6 and a tolerance of 1e-6, that is (1000 / 1e6)^2.
        const double d = static_cast<double>(high[k]) - low[k];
        diagonal2 += d * d;
    }
    // (diagonal / 1e6)^2
    return diagonal2 * 1e-12;
}

// A sum of unit vectors shorter than this has no direction worth keeping.
constexpr double unitSumTolerance2 = 1e-12;

struct NormalMaker {
    const std::vector<int>& cornerVertex;
    const std::vector<float>& vertices;
    double tolerance;

    Vec3 position(size_t entry) const {
        const float* v = &vertices[static_cast<size_t>(cornerVertex[entry]) * 3];
        return {v[0], v[1], v[2]};
    }

    Vec3 normal(size_t face) const {
        const size_t b = face * 4;
        // cornerVertex holds -1 for a triangle's fourth entry, so any negative value there means
        // three corners.
        const size_t corners = cornerVertex[b + 3] < 0 ? 3 : 4;
        Vec3 corner[4];
        for (size_t k = 0; k < corners; ++k)
            corner[k] = position(b + k);
        Vec3 n = {0.0, 0.0, 0.0};
        for (size_t k = 0; k < corners; ++k) {
            // Each corner's cross product uses the edge arriving and the edge leaving it, with
            // indices wrapping: in a triangle, corner 0's previous is corner 2.
            const Vec3& previous = corner[(k + corners - 1) % corners];
            const Vec3& next = corner[(k + 1) % corners];
            const Vec3 x = cross(corner[k] - previous, next - corner[k]);
            const double area = std::sqrt(dot(x, x));
            // Each corner adds a unit vector, so corners weigh equally whatever their size; a
            // corner below tolerance adds nothing.
            if (area > tolerance) {
                n.x += x.x / area;
                n.y += x.y / area;
                n.z += x.z / area;
            }
        }
        const double length2 = dot(n, n);
        // Written as a negated test so that a NaN length also gives the zero normal.
        if (!(length2 > unitSumTolerance2))
            return {0.0, 0.0, 0.0};
        const double length = std::sqrt(length2);
        return {n.x / length, n.y / length, n.z / length};
    }
};

} // namespace

std::vector<int> classifyMayaEdges(const std::vector<int>& faceEdges,
                                   const std::vector<int>& cornerVertex,
                                   const std::vector<float>& vertices, size_t edgeCount,
                                   float threshold) {
    // Each face's normal once, instead of once per edge that needs it.
    const NormalMaker maker{cornerVertex, vertices, areaTolerance(vertices)};
    // faceCount comes from faceEdges, so cornerVertex must have one entry per faceEdges entry.
    const size_t faceCount = faceEdges.size() / 4;
    std::vector<float> normals(faceCount * 3);
    for (size_t face = 0; face < faceCount; ++face) {
        const Vec3 n = maker.normal(face);
        normals[face * 3] = static_cast<float>(n.x);
        normals[face * 3 + 1] = static_cast<float>(n.y);
        normals[face * 3 + 2] = static_cast<float>(n.z);
    }
    auto normalOf = [&](size_t face) {
        const float* n = &normals[face * 3];
        return Vec3{n[0], n[1], n[2]};
    };
    std::vector<int> state(edgeCount, -1);
    for (size_t i = 0; i < faceEdges.size(); ++i) {
        const int entry = faceEdges[i];
        if (entry == mayaNoCorner)
            continue;
        // ~entry gives the edge of a backwards entry: -1 is edge 0, -6 is edge 5.
        int& s = state[static_cast<size_t>(entry < 0 ? ~entry : entry)];
        // The first use stores its entry index, which is never negative; a later use then finds s
        // >= 0. After classification s is mayaHardEdge or mayaSmoothEdge, both negative and not
        // -1. An edge used only once keeps its entry index in the result.
        if (s == -1) {
            s = static_cast<int>(i);
        } else if (s < 0) {
            s = mayaHardEdge; // a third or later use
        } else {
            // Dividing an entry index by 4 gives its face.
            const Vec3 a = normalOf(static_cast<size_t>(s) / 4);
            const Vec3 b = normalOf(i / 4);
            // Folded faces can give a dot a rounding step beyond -1; 180
            // degrees must still make every shared edge smooth.
            const double cosine = std::max(-1.0, std::min(1.0, dot(a, b)));
            // A degenerate face's zero normal gives a cosine of 0, so its edges are smooth only
            // when threshold is at most 0.
            s = cosine >= threshold ? mayaSmoothEdge : mayaHardEdge;
        }
    }
    return state;
}
