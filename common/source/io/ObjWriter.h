// The mesh as the target applications read it: a Wavefront OBJ file with
// its MTL material file, and the map-name side file (".xmax") that carries
// the three map paths to 3ds Max.
#pragma once

#include "TextString.h"

class MVQevMesh;

// Writes the mesh as OBJ text in text-mode form (every line ends in CR LF):
// vertices as "v %.15f %.15f %.15f", the UV table as "vt %.9f %.9f", faces
// as triangles or quads with 1-based indices ("v/vt" when the mesh has a UV
// index array, except for a face with a corner that has none). Builds the
// mesh's UV table first (buildUVTable).
//
// Materials:
//  - withTexture (when texturePath is set), withNormalMap (normalMapPath
//    set) or withDisplacementMap (displacementMapPath set): the material
//    "defaultMat" in objPath without its last 4 characters + ".mtl", with
//    "map_Kd" and the texture path when withTexture; the OBJ starts with
//    "mtllib" (the MTL's file name), "usemtl defaultMat" and an empty line.
//  - polygroupsAsMaterials, when the faces have more than one polygroup:
//    "usemtl Mat<id>" wherever the group changes, the materials of the
//    groups used in objPath without its last 3 characters + "mtl", in
//    ascending order of id, and "mtllib" with that whole path as the OBJ's
//    last line.
// smoothing is accepted and ignored.
//
// Whole or nothing: every file goes to a temporary file beside its target
// and replaces it only when whole. True when the OBJ and each MTL it names
// were written whole. False for an empty path, a mesh that breaks its
// invariants, or any open, write or close failure; then no OBJ is left at
// objPath (one from an earlier run is removed) and no MTL of this call
// either, so a stale file can never pass for this run's output.
bool saveToObjFile(MVQevMesh& mesh, const TextString& objPath, bool polygroupsAsMaterials,
                   bool smoothing, bool withTexture, bool withNormalMap, bool withDisplacementMap);

// Writes the side file: for each non-empty path in this order, the record
// texture (int32 8, text record), normal map (int32 9, text record),
// displacement map (int32 10, float32 displacementAmount, text record); a
// text record is int32 length + 1, the text, its NUL and zero bytes up to a
// multiple of 4. No path gives an empty file. Whole or nothing: false (an
// existing file untouched) when it cannot be written whole.
bool saveMapNames(const MVQevMesh& mesh, const TextString& path);
