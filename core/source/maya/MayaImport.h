// Face reversal of a Maya ASCII file before the hub imports it.
#pragma once

#include "TextString.h"

// When the import mirrors the mesh (an odd number of flips and axis swaps),
// rewrites the file in place with every face wound the other way round and
// the transform statements (".t", ".r", ".s") removed; every other byte
// stays. True when the file was written again; false, with the file
// untouched, when the import is not mirrored, the file is missing, empty or
// malformed (a face that is not a triangle or a quad, a UV list that does not
// match its face, counts or index ranges that do not fit), or could not be
// written whole.
bool reverseMayaFaces(const TextString& path, bool importMirrored);
