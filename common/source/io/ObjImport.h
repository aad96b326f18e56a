// Reads a Wavefront OBJ file into a mesh: vertex positions, faces as four
// corner slots (triangles and quads as written, larger faces as fans of
// triangles), texture vertices as the UV table with one UV index and one UV
// per corner slot, and the colour texture that the MTL file beside the OBJ
// gives for the first material the OBJ uses. Every other statement is
// skipped. Numbers follow the grammar of ObjNumber.h.
//
// Three passes over the file, each in blocks of 16 MiB: a pre-scan that
// counts the items (or takes them from the "#Vertex Count ", "#UV Vertex
// Count " and "#Face Count " comments at the top) to size the arrays once,
// the parse, and the MTL look-up. The counts only size the arrays: a file
// that holds more than they say grows them, so no write ever goes past an
// array.
//
// The OBJ is read like the Windows run-time's text mode (a 0x1A byte ends
// the data, CR LF is one line end, a lone CR ends a line too), the MTL in
// binary (CR and LF end lines); both builds read the same bytes alike.
#pragma once

#include "TextString.h"

#include <cstdint>
#include <cstdio>

class MVQevMesh;

struct ObjCounts {
    int64_t numVertices = 0;
    int64_t numFaces = 0;
    int64_t numIndices = 0; // face corners; not needed for sizing
    int64_t numUVs = 0;
};

class MVObjImport_QevMesh {
  public:
    // Imports path into mesh. True when the file was read; false when it
    // cannot be opened or read, a line is longer than a block (16 MiB), or
    // memory runs out, and then the mesh is untouched.
    //
    // On success the mesh gets vertices and faceIndices; with withUVs also
    // uvTable, cornerUVIndices (empty when no face carries UV indices, else
    // one per corner slot, -1 for a slot without one) and cornerUVs (the
    // table entry of each slot, (0, 0) for -1); without, those three are
    // emptied. A face that names a vertex that does not exist is dropped; a
    // UV index beyond the table becomes -1. Polygroups are kept only when
    // they still hold one per face. The texture path becomes the "map_Kd"
    // of the first used material in the ".mtl" of the same name (path ending
    // in ".obj", any case), empty when the MTL has none; it is left alone
    // when there is no material or no readable MTL.
    bool loadObjFile(const TextString& path, MVQevMesh& mesh, bool withUVs);

    // The pre-scan, from the file's current position. False on a read error
    // or a line longer than a block.
    bool prescanObjCounts(FILE* file, int64_t fileLength, ObjCounts& counts);

    // The parse into target's vertices, faceIndices and, with UVs, uvTable
    // and cornerUVIndices, sized from counts and validated as loadObjFile
    // says. firstMaterialName: the name of the first "usemtl" line that
    // names one (blanks dropped). False on a read error or an overlong line.
    bool parseObjText(FILE* file, int64_t fileLength, const ObjCounts& counts, MVQevMesh& target,
                      bool withUVs, TextString& firstMaterialName);

    // The MTL look-up: the value of the last "map_Kd" line of the material
    // materialName (one trailing blank removed), empty when there is none.
    // False on a read error or an overlong line.
    bool readMtlTexture(FILE* file, int64_t fileLength, TextString& textureName,
                        const TextString& materialName);
};
