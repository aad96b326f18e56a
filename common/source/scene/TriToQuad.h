// Triangle-to-quad conversion: the triangles of a 3ds Max mesh come back as
// the artist's faces. Two triangles that share an invisible edge, each
// touching no other such pairing, become one quad; every other triangle
// stays a triangle. UVs and groups follow their corners and triangles.
//
// The pass is linear in the number of corners: edges are numbered through
// per-vertex corner chains (no map of vertex pairs), the edge-corner table
// is a counting sort and the marks are bit arrays.
#pragma once

#include "io/XMaxFile.h"
#include "scene/QevMesh.h"

#include <cstdint>

// Numbers the undirected edges of the mesh when mesh.cornerEdgeCodes is
// empty; otherwise returns it as it is. Edges are numbered from 0 in the
// order of their smaller vertex. Corner c (from vertex a to the vertex b of
// the next corner) gets the code 2 id when a < b, 2 id + 1 when a > b, and -1
// when a = b (a degenerate corner has no edge). Corners past the last whole
// triangle get no code. Sets mesh.edgeCount. On a mesh whose corners name
// vertices it does not have, nothing is numbered (the result stays empty).
MVArray<int32_t>& numberEdges(XMaxMesh& mesh);

// Builds the edge-corner table (numbering the edges first) when it is not
// built yet; otherwise returns it as it is. Degenerate corners are in no
// edge's list.
EdgeCornerTable& buildEdgeCornerTable(XMaxMesh& mesh);

// Replaces the content of target with the faces of mesh: vertices, four
// slots per face (-1 in a triangle's fourth), corner UVs and their indices
// with the texture vertices as the UV table when mesh has texture vertices,
// and one polygroup per face when mesh has triangle groups. Without
// visibility bits every triangle stays a face. The edge data stays in mesh
// for a second conversion. False, with target left empty, when the mesh is
// not consistent (XMaxMesh::isConsistent).
bool convertToQevMesh(XMaxMesh& mesh, MVQevMesh& target);

// The same faces, UVs and groups for a caller that is done with the mesh
// (the way back from 3ds Max): arrays are moved into target or released as
// soon as the walk no longer needs them, the edge data included, so that
// the conversion peaks near 135 bytes per returned quad instead of about
// 220. Afterwards mesh holds only its map paths. False, with target left
// empty, when the mesh is not consistent.
bool convertToQevMeshReleasing(XMaxMesh& mesh, MVQevMesh& target);
