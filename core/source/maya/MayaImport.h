// Face reversal of a Maya ASCII file before the hub imports it.
#pragma once

#include "TextString.h"

#include <cstddef>

// When the import mirrors the mesh (an odd number of flips and axis swaps),
// rewrites the file in place with every face wound the other way round and
// the transform statements (".t", ".r", ".s") removed; every other byte
// stays. True when the file was written again; false, with the file
// untouched, when the import is not mirrored, the file is missing, empty or
// malformed (a face that is not a triangle or a quad, a UV list that does not
// match its face, counts or index ranges that do not fit), or could not be
// written whole.
bool reverseMayaFaces(const TextString& path, bool importMirrored);

// The same, reading the file through a window of windowBytes (it grows for
// longer lines); tests use small ones to move the window's edges.
bool reverseMayaFaces(const TextString& path, bool importMirrored, size_t windowBytes);
