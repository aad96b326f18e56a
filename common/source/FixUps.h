// Coordinate fix-ups between the mesh file's frame and the target
// applications' frames.
#pragma once

#include "MVArray.h"
#include "Vec.h"

// y := -y and z := -z for every vertex: a half turn about X. Its own inverse.
void flipVerticesYZ(MVArray<MVVec3>& vertices);

// v := 1 - v in single precision for every UV; u is untouched. Values are
// neither clamped nor wrapped.
void flipTextureV(MVArray<MVUV>& uvs);
