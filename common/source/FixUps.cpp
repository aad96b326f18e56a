/*
 * Both routines change each element in place, walking from data() to dataEnd().
 */
#include "FixUps.h"

void flipVerticesYZ(MVArray<MVVec3>& vertices) {
    for (MVVec3* v = vertices.data(); v != vertices.dataEnd(); ++v) {
        v->c[1] = -v->c[1];
        v->c[2] = -v->c[2];
    }
}

void flipTextureV(MVArray<MVUV>& uvs) {
    for (MVUV* uv = uvs.data(); uv != uvs.dataEnd(); ++uv)
        uv->c[1] = 1.0f - uv->c[1];
}
