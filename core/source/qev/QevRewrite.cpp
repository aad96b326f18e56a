#include "QevRewrite.h"

#include "AtomicFile.h"
#include "FileOpen.h"
#include "FileWrappers.h"
#include "QevElements.h"
#include "QevLayout.h"

#include <algorithm>
#include <vector>

namespace {

// A whole number of vertices, faces of either size and UV faces.
constexpr size_t kElementQuantum = 96;

struct ReadStream {
    FILE* file;
    ~ReadStream() { close(); }
    void close() {
        if (file)
            fclose(file);
        file = nullptr;
    }
};

// chunk: the working buffer; faces: the faces behind one chunk of UVs.
struct Buffers {
    explicit Buffers(size_t chunkBytes)
        : chunk(std::max(kElementQuantum, chunkBytes / kElementQuantum * kElementQuantum)),
          faces(chunk.size() / 2) {}
    std::vector<unsigned char> chunk;
    std::vector<unsigned char> faces;
};

// One stretch of elements to change, in file order.
struct Span {
    QevRegion region;
    enum Kind { vertices, faces, uvs } kind;
};

bool magicMatches(FILE* file, int64_t fileSize) {
    static const char magic[4] = {'Q', 'e', 'v', 'b'};
    unsigned char bytes[4];
    if (fileSize < 4 || !readBytesAt(file, 0, bytes, 4))
        return false;
    for (int i = 0; i < 4; ++i)
        if (caseTable[bytes[i]] != caseTable[static_cast<unsigned char>(magic[i])])
            return false;
    return true;
}

// The old file is replaced by rename, which would pass over a read-only
// file; refuse it as an in-place write would.
bool isWritable(const TextString& path) {
    FILE* probe = openShared(path.text(), "r+");
    if (!probe)
        return false;
    fclose(probe);
    return true;
}

bool copyBytes(FILE* source, int64_t from, int64_t to, Buffers& buffers, AtomicFileWriter& out) {
    while (from < to) {
        const size_t n = size_t(std::min<int64_t>(to - from, int64_t(buffers.chunk.size())));
        if (!readBytesAt(source, from, buffers.chunk.data(), n) ||
            !out.write(buffers.chunk.data(), n))
            return false;
        from += int64_t(n);
    }
    return true;
}

void changeChunk(const Span& span, const QevVertexMap& map, const QevRegion& faces,
                 unsigned char* chunk, const unsigned char* faceBytes, size_t count) {
    switch (span.kind) {
    case Span::vertices:
        transformQevVertices(chunk, count, map);
        break;
    case Span::faces:
        reverseQevFaces(chunk, count, faces.tag);
        break;
    case Span::uvs:
        reverseQevFaceUVs(chunk, faceBytes, count, faces.tag);
        break;
    }
}

// Reads, changes and writes the span a chunk of whole elements at a time.
// UV chunks also read the unchanged faces they belong to.
bool changeSpan(FILE* source, const Span& span, const QevVertexMap& map, const QevRegion& faces,
                Buffers& buffers, AtomicFileWriter& out) {
    const QevRegion& r = span.region;
    const int64_t perChunk = int64_t(buffers.chunk.size()) / r.elementBytes;
    const bool needsFaces = span.kind == Span::uvs && faces.tag != BLOCK_TRIANGLES;
    for (int64_t done = 0; done < r.count;) {
        const int64_t n = std::min(perChunk, r.count - done);
        const size_t bytes = size_t(n * r.elementBytes);
        if (!readBytesAt(source, r.start + done * r.elementBytes, buffers.chunk.data(), bytes))
            return false;
        if (needsFaces && !readBytesAt(source, faces.start + done * faces.elementBytes,
                                       buffers.faces.data(), size_t(n * faces.elementBytes)))
            return false;
        changeChunk(span, map, faces, buffers.chunk.data(), buffers.faces.data(), size_t(n));
        if (!out.write(buffers.chunk.data(), bytes))
            return false;
        done += n;
    }
    return true;
}

// Vertices always; faces and UVs only when the direction mirrors. UVs of
// faces that the face block does not hold keep their places.
std::vector<Span> spansOf(const QevLayout& layout, bool mirrored) {
    std::vector<Span> spans;
    if (layout.vertices.present())
        spans.push_back({layout.vertices, Span::vertices});
    if (mirrored && layout.faces.present()) {
        spans.push_back({layout.faces, Span::faces});
        if (layout.uvs.present()) {
            QevRegion uvs = layout.uvs;
            uvs.count = std::min(uvs.count, layout.faces.count);
            spans.push_back({uvs, Span::uvs});
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.region.start < b.region.start; });
    return spans;
}

bool streamRewrite(FILE* source, int64_t fileSize, const QevLayout& layout,
                   const QevRewriteSettings& settings, Buffers& buffers, AtomicFileWriter& out) {
    const QevVertexMap map = makeQevVertexMap(settings);
    int64_t position = 0;
    for (const Span& span : spansOf(layout, settings.mirrored)) {
        if (!copyBytes(source, position, span.region.start, buffers, out) ||
            !changeSpan(source, span, map, layout.faces, buffers, out))
            return false;
        position = span.region.end();
    }
    return copyBytes(source, position, fileSize, buffers, out);
}

bool rewrite(const TextString& path, const QevRewriteSettings& settings, size_t chunkBytes) {
    if (!isWritable(path))
        return false;
    ReadStream source{openShared(path.text(), "r")};
    if (!source.file)
        return false;
    const int64_t fileSize = fileLength64(source.file);
    if (fileSize <= 0 || !magicMatches(source.file, fileSize))
        return false;
    Buffers buffers(chunkBytes);
    QevLayout layout;
    if (!findQevLayout(source.file, fileSize, buffers.chunk.data(), buffers.chunk.size(), layout))
        return false;
    AtomicFileWriter out(path);
    if (!out.isOpen() || !streamRewrite(source.file, fileSize, layout, settings, buffers, out))
        return false;
    // The mesh cannot be replaced while it is open.
    source.close();
    return out.commit();
}

} // namespace

bool rewriteQevFile(const TextString& path, const QevRewriteSettings& settings) {
    return rewriteQevFile(path, settings, kQevRewriteChunkBytes);
}

bool rewriteQevFile(const TextString& path, const QevRewriteSettings& settings, size_t chunkBytes) {
    try {
        return rewrite(path, settings, chunkBytes);
    } catch (...) {
        return false; // out of memory for the buffers: the file is untouched
    }
}
