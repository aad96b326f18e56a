// In-place rewrite of a binary mesh file (".qev") for a target application's
// axis and winding conventions: vertices are mirrored and swapped about a
// pivot, and faces (with their corner UVs) are re-wound when the net effect
// mirrors the mesh. Everything else in the file keeps its bytes.
//
// The file is streamed block by block through a fixed buffer, so a mesh of
// tens of millions of faces rewrites in a few MB of memory inside a 32-bit
// process: the buffer and, when the faces are re-wound, a bit per face that
// the UVs need (capped; past the cap the faces are read again beside them). The new content goes to
// a temporary file that replaces the mesh only when every byte was read and written; any failure
// leaves the mesh as it was.
#pragma once

#include "TextString.h"

#include <cstddef>
#include <cstdint>

enum class QevDirection {
    exportToApp,  // after Ardune wrote the file for an application
    importFromApp // before Ardune reads a file back
};

// What a rewrite needs of the library's state, passed explicitly.
struct QevRewriteSettings {
    QevDirection direction = QevDirection::exportToApp;
    // The transfer flags as latched for the application; only the flip and
    // switch bits of the direction are used.
    uint32_t ioFlags = 0;
    // The latched mirror parity of the direction (exportMirrored or
    // importMirrored): faces are re-wound when it is set.
    bool mirrored = false;
    // The pivot is offset * scale, per axis; the scale never multiplies
    // coordinates.
    double scale = 0.0;
    double offset[3] = {0.0, 0.0, 0.0};
};

// Working buffer of a rewrite.
constexpr size_t kQevRewriteChunkBytes = size_t(1) << 20;

// True when the file was rewritten whole. False (the file untouched) when it
// is missing, empty, not a mesh file by its magic (compared ignoring case),
// cannot be read in full, or the rewritten content cannot be written and
// moved into place (a read-only file counts as one that cannot be written).
bool rewriteQevFile(const TextString& path, const QevRewriteSettings& settings);

// The same with a buffer of chunkBytes, rounded down to whole elements of
// every kind (at least 96 bytes); tests use small ones to move chunk edges.
bool rewriteQevFile(const TextString& path, const QevRewriteSettings& settings, size_t chunkBytes);
