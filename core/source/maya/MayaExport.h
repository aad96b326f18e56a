// Rebuild of a Maya ASCII file after the hub exported it: UVs welded per
// vertex, edges marked hard or smooth, faces written again (reversed when the
// export mirrors the mesh).
#pragma once

#include "TextString.h"

#include <cstddef>

// Rewrites the file in place: the UV, edge and face statements are written
// again at the place of their first statement, the transform statements
// (".t", ".r", ".s") are removed and every other byte stays, the vertex
// statements included. smoothAngle is in degrees (see mayaSmoothAngle).
// True when the file was written again; false, with the file untouched, when
// it is missing, empty or malformed (counts, index ranges, edge, vertex or UV
// ids that do not fit their tables, a face that is not a triangle or a quad,
// a UV list that does not match its face), or could not be written whole.
bool rebuildMayaMesh(const TextString& path, bool exportMirrored, float smoothAngle);

// The same, reading the file through a window of windowBytes (it grows for
// longer lines); tests use small ones to move the window's edges.
bool rebuildMayaMesh(const TextString& path, bool exportMirrored, float smoothAngle,
                     size_t windowBytes);
