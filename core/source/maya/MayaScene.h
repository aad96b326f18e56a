// One Maya ASCII file held whole in memory and walked line by line. Lines are
// kept byte for byte or consumed; statements that a rewrite regenerates are
// consumed where they stand and leave an insertion point, where the writer
// later puts the new text. Nothing but the statements a rewrite asks for is
// understood; everything else passes through unchanged.
#pragma once

#include "MayaOutput.h"
#include "MayaScan.h"
#include "TextString.h"

#include <cstdint>
#include <memory>
#include <vector>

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
    size_t begin;
    size_t end;
    unsigned mask;
};

class MayaScene {
  public:
    // Reads the whole file. False for an empty path, a file that does not
    // open or read whole, or an empty file.
    bool read(const TextString& path);

    // Walks the lines with the rewrite's matchers and readers:
    //   bool statement(const char* first, const char* end, MayaWalkState&)
    //   bool data(const char* first, const char* end, MayaWalkState&)
    // where first is the line's first non-blank byte. False as soon as one
    // of them refuses the file.
    template <typename Rewrite> bool walk(Rewrite& rewrite, MayaWalkState& state);

    bool hasInsertionPoint() const;

    // Writes the kept bytes with each kind's regenerated text at the first
    // insertion point that carries it, through a temporary file that replaces
    // the scene only when every byte was written:
    //   void writeKind(unsigned kind, MayaOutput&)
    template <typename KindWriter>
    bool writeBack(const TextString& path, const KindWriter& writeKind) const;

    const char* text() const { return text_.get(); }

  private:
    void keep(size_t begin, size_t end);
    void insertionPoint(unsigned kind);
    bool writePieces(AtomicFileWriter& file, MayaOutput& out, const void* writer,
                     void (*writeKind)(const void*, unsigned, MayaOutput&)) const;

    std::unique_ptr<char[]> text_;
    size_t size_ = 0;
    std::vector<MayaPiece> pieces_;
};

// Where the line that starts at `start` ends (its first CR or LF, else
// dataEnd).
size_t mayaLineEnd(const char* text, size_t start, size_t dataEnd);

template <typename Rewrite> bool MayaScene::walk(Rewrite& rewrite, MayaWalkState& state) {
    const char* const text = text_.get();
    size_t dataEnd = size_;
    size_t start = 0;
    while (start < dataEnd) {
        const size_t lineEnd = mayaLineEnd(text, start, dataEnd);
        const size_t next = lineEnd < dataEnd ? lineEnd + 1 : dataEnd;
        // The scene's closing comment ends the data; its own line still counts.
        if (maya::startsWithNoCase(text + start, text + lineEnd, "// End of "))
            dataEnd = next;
        state.remaining = static_cast<int64_t>(dataEnd - next);
        const char* first = maya::skipBlanks(text + start, text + lineEnd);
        const char* end = text + lineEnd;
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
bool MayaScene::writeBack(const TextString& path, const KindWriter& writeKind) const {
    AtomicFileWriter file(path);
    if (!file.isOpen())
        return false;
    MayaOutput out(file);
    auto call = [](const void* writer, unsigned kind, MayaOutput& output) {
        (*static_cast<const KindWriter*>(writer))(kind, output);
    };
    return writePieces(file, out, &writeKind, call);
}
