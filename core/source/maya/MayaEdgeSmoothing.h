// Hard and smooth edges from the angle between the normals of the two faces
// that share each edge.
#pragma once

#include <cstddef>
#include <vector>

// Edge states: -1 unused, c >= 0 used once (by face-table entry c),
// mayaHardEdge, mayaSmoothEdge.
constexpr int mayaHardEdge = -2;
constexpr int mayaSmoothEdge = -3;

// faceEdges: four entries per face (mayaNoCorner as a triangle's fourth),
// every edge entry within [-edgeCount, edgeCount). cornerVertex: the vertex
// of each entry, -1 for mayaNoCorner, every vertex within the table.
// vertices: x, y, z per vertex.
//
// An edge is smooth only when exactly two face corners use it and the dot
// product of their faces' normals reaches threshold. A face's normal is the
// normalised sum of its corners' unit normals; a corner adds nothing when its
// two edges span less area than the square of a millionth of the mesh's
// bounding-box diagonal, so the test means the same at every mesh scale.
std::vector<int> classifyMayaEdges(const std::vector<int>& faceEdges,
                                   const std::vector<int>& cornerVertex,
                                   const std::vector<float>& vertices, size_t edgeCount,
                                   float threshold);
