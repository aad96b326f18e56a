// Small vector operations over MVVec3 and MVUV (the members are declared in
// Vec.h). Single precision unless a function says otherwise; every output
// may also be one of the inputs.
#pragma once

#include "Vec.h"

float dotProduct(const MVVec3& a, const MVVec3& b);
// out := a - b, componentwise.
void subtractInto(MVVec3& out, const MVVec3& a, const MVVec3& b);
// out := a x b.
void crossInto(MVVec3& out, const MVVec3& a, const MVVec3& b);
void setVector(MVVec3& v, float x, float y, float z);
// -x when x < 0, else x: -0.0 keeps its sign.
float absValue(float x);
