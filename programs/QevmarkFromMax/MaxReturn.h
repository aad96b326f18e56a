// What the way back from 3ds Max does to one object: its ".xmax" triangle
// mesh read, turned back into the artist's faces and saved as the object's
// mesh file in Ardune's frame. OS-free.
#pragma once

#include "TextString.h"

class MVQevMesh;

// Corners (a, b, c, d) of every quad become (c, d, a, b), with their UVs and
// UV indices; triangles stay as they are. The winding is unchanged.
void rotateQuadCorners(MVQevMesh& mesh);

// (x, y, z) := (x, z, -y) for every vertex: 3ds Max's Z up to the file's Y up.
void maxToHubAxes(MVQevMesh& mesh);

enum class MaxReturnResult { written, unreadable, unwritable };

// Reads xmaxPath and replaces qevPath by its faces, UVs (V flipped) and
// polygroups, without texture. A file that does not read whole, describes
// no consistent mesh or holds no triangle (the sender's own map-name file
// is one) is unreadable and leaves qevPath as it was. The arrays the road no
// longer needs are released as it goes, so that a 32-bit process carries
// ten million quads.
MaxReturnResult returnMaxObject(const TextString& xmaxPath, const TextString& qevPath);
