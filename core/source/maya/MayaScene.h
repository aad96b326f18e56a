// One Maya ASCII file walked line by line. Lines are kept byte for byte or
// consumed; statements that a rewrite regenerates are consumed where they
// stand and leave an insertion point, where the writer later puts the new
// text. Nothing but the statements a rewrite asks for is understood;
// everything else passes through unchanged.
//
// The file is read through a window that holds one whole line at a time
// (growing only for lines longer than it), and the writer copies the kept
// ranges from the file again: the memory a rewrite needs is its tables and
// its longest line, not the scene, which matters inside a 32-bit process.
#pragma once

#include "MayaOutput.h"
#include "MayaScan.h"
#include "TextString.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// The line window a rewrite starts with.
constexpr size_t mayaWindowBytes = size_t(1) << 20;

// Kind bits of the statements the rewrites consume or read.
enum MayaKind : unsigned {
    mayaUVCount = 0x01,
    mayaUVData = 0x02,
    mayaEdgeCount = 0x04,
    mayaEdgeData = 0x08,
    mayaVertexCount = 0x10,
    mayaVertexData = 0x20,
    mayaFaceCount = 0x40,
    mayaFaceData = 0x80,
};

// What a statement matcher or data reader sees and sets.
struct MayaWalkState {
    bool copy = true;    // the current line is kept
    unsigned kind = 0;   // kind of the statement or block being consumed
    int64_t current = 0; // index of the next data entry expected
    int64_t last = -1;   // index of the block's last entry
    // Bytes of the file after the current line: no honest count of entries
    // can exceed it, so larger counts are refused before anything is sized.
    int64_t remaining = 0;

    bool inBlock() const { return last >= current; }
};

// A count statement's count: not negative, no more entries than bytes left in
// the file, and few enough that four table entries per face fit an int.
bool mayaCountFits(int64_t count, const MayaWalkState& state);

// Starts a data block of `kind` at its header's index range (p just past the
// header literal): consumed, entries first..last. The range must lie within
// the table of `size` entries its count statement made and, when
// requiredFirst >= 0, begin there (face blocks follow each other in order).
bool openMayaBlock(unsigned kind, const char* p, const char* end, int64_t size,
                   int64_t requiredFirst, MayaWalkState& state);

// A run of kept bytes of the file, or (mask != 0) an insertion point.
struct MayaPiece {
    int64_t begin;
    int64_t end;
    unsigned mask;
};

class MayaScene {
  public:
    MayaScene() = default;
    ~MayaScene();
    MayaScene(const MayaScene&) = delete;
    MayaScene& operator=(const MayaScene&) = delete;

    // Opens the file for reading (denying writers until the rewrite is
    // done), with a window of windowBytes to start with. False for an empty
    // path, a file that does not open or an empty file.
    bool open(const TextString& path, size_t windowBytes = mayaWindowBytes);

    // Walks the lines with the rewrite's matchers and readers:
    //   bool statement(const char* first, const char* end, MayaWalkState&)
    //   bool data(const char* first, const char* end, MayaWalkState&)
    // where first is the line's first non-blank byte. False as soon as one
    // of them refuses the file, or when the file cannot be read.
    template <typename Rewrite> bool walk(Rewrite& rewrite, MayaWalkState& state);

    bool hasInsertionPoint() const;

    // Writes the kept bytes with each kind's regenerated text at the first
    // insertion point that carries it, through a temporary file that replaces
    // the scene only when every byte was written:
    //   void writeKind(unsigned kind, MayaOutput&)
    template <typename KindWriter>
    bool writeBack(const TextString& path, const KindWriter& writeKind);

  private:
    // Makes the line that starts at `start` whole in the window and gives its
    // bytes up to (not including) its first CR or LF, or up to dataEnd.
    bool lineAt(int64_t start, int64_t dataEnd, const char*& line, size_t& length);
    bool refill(int64_t start);
    void keep(int64_t begin, int64_t end);
    void insertionPoint(unsigned kind);
    bool writePieces(AtomicFileWriter& file, MayaOutput& out, const void* writer,
                     void (*writeKind)(const void*, unsigned, MayaOutput&));

    FILE* file_ = nullptr;
    int64_t size_ = 0;
    std::unique_ptr<char[]> window_;
    size_t capacity_ = 0;
    int64_t windowOffset_ = 0; // file offset of window_[0]
    size_t windowUsed_ = 0;
    size_t scanned_ = 0; // window bytes already searched for the line end
    std::vector<MayaPiece> pieces_;
};

template <typename Rewrite> bool MayaScene::walk(Rewrite& rewrite, MayaWalkState& state) {
    int64_t dataEnd = size_;
    int64_t start = 0;
    while (start < dataEnd) {
        const char* line = nullptr;
        size_t length = 0;
        if (!lineAt(start, dataEnd, line, length))
            return false;
        const int64_t lineEnd = start + static_cast<int64_t>(length);
        const int64_t next = lineEnd < dataEnd ? lineEnd + 1 : dataEnd;
        const char* end = line + length;
        // The scene's closing comment ends the data; its own line still counts.
        if (maya::startsWithNoCase(line, end, "// End of "))
            dataEnd = next;
        state.remaining = dataEnd - next;
        const char* first = maya::skipBlanks(line, end);
        if (state.inBlock()) {
            if (first < end && !rewrite.data(first, end, state))
                return false;
        } else {
            state.copy = true;
            state.kind = 0;
            if (!rewrite.statement(first, end, state))
                return false;
        }
        if (state.copy)
            keep(start, next);
        else if (state.kind != 0)
            insertionPoint(state.kind);
        start = next;
    }
    return true;
}

template <typename KindWriter>
bool MayaScene::writeBack(const TextString& path, const KindWriter& writeKind) {
    AtomicFileWriter file(path);
    if (!file.isOpen())
        return false;
    // A small scene needs no large block; a large one writes a window's worth
    // at a time.
    MayaOutput out(file, static_cast<size_t>(std::min<int64_t>(2 * size_, mayaWindowBytes)));
    auto call = [](const void* writer, unsigned kind, MayaOutput& output) {
        (*static_cast<const KindWriter*>(writer))(kind, output);
    };
    return writePieces(file, out, &writeKind, call);
}
