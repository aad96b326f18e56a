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

// At most this many bytes of triangle bits per byte of the buffer (8 MiB,
// 67M faces, with the default buffer); a larger face block has its faces
// read again beside the UVs, so memory stays bounded whatever the file.
constexpr size_t kTriangleBytesPerBufferByte = 8;

// chunk: the working buffer. The UV pass knows the shapes of the faces by
// their bits in triangles: those of the whole face block, set by the face
// pass when it comes first (blockBits), else those of the faces behind one
// chunk of UVs, read again into faces.
struct Buffers {
    explicit Buffers(size_t chunkBytes)
        : chunk(std::max(kElementQuantum, chunkBytes / kElementQuantum * kElementQuantum)) {}
    std::vector<unsigned char> chunk;
    std::vector<QevTriangleBits> triangles;
    std::vector<unsigned char> faces;
    bool blockBits = false;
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

// The UV pass reads the faces behind a chunk of UVs again only when the
// face pass did not keep their bits.
bool changeUVs(FILE* source, const QevRegion& faces, int64_t done, size_t count, Buffers& buffers) {
    unsigned char* uvs = buffers.chunk.data();
    if (faces.tag == BLOCK_TRIANGLES || buffers.blockBits) {
        reverseQevFaceUVs(uvs, count, faces.tag, buffers.triangles.data(), size_t(done));
        return true;
    }
    if (!readBytesAt(source, faces.start + done * faces.elementBytes, buffers.faces.data(),
                     count * size_t(faces.elementBytes)))
        return false;
    std::fill(buffers.triangles.begin(), buffers.triangles.end(), 0);
    markQevTriangles(buffers.faces.data(), count, faces.tag, buffers.triangles.data(), 0);
    reverseQevFaceUVs(uvs, count, faces.tag, buffers.triangles.data(), 0);
    return true;
}

// Reads, changes and writes the span a chunk of whole elements at a time.
bool changeSpan(FILE* source, const Span& span, const QevVertexMap& map, const QevRegion& faces,
                Buffers& buffers, AtomicFileWriter& out) {
    const QevRegion& r = span.region;
    const int64_t perChunk = int64_t(buffers.chunk.size()) / r.elementBytes;
    unsigned char* chunk = buffers.chunk.data();
    for (int64_t done = 0; done < r.count;) {
        const int64_t n = std::min(perChunk, r.count - done);
        const size_t bytes = size_t(n * r.elementBytes);
        if (!readBytesAt(source, r.start + done * r.elementBytes, chunk, bytes))
            return false;
        switch (span.kind) {
        case Span::vertices:
            transformQevVertices(chunk, size_t(n), map);
            break;
        case Span::faces:
            reverseQevFaces(chunk, size_t(n), faces.tag,
                            buffers.blockBits ? buffers.triangles.data() : nullptr, size_t(done));
            break;
        case Span::uvs:
            if (!changeUVs(source, faces, done, size_t(n), buffers))
                return false;
            break;
        }
        if (!out.write(chunk, bytes))
            return false;
        done += n;
    }
    return true;
}

// Makes room for what the UV pass needs of the faces (nothing for a block
// of triangles).
void prepareFaceShapes(const QevLayout& layout, bool mirrored, Buffers& buffers) {
    const QevRegion& faces = layout.faces;
    if (!mirrored || !faces.present() || !layout.uvs.present() || faces.tag == BLOCK_TRIANGLES)
        return;
    const size_t words = qevTriangleWords(size_t(faces.count));
    const bool keep =
        faces.start < layout.uvs.start &&
        words * sizeof(QevTriangleBits) <= buffers.chunk.size() * kTriangleBytesPerBufferByte;
    if (keep) {
        buffers.triangles.assign(words, 0);
        buffers.blockBits = true;
        return;
    }
    const size_t uvFaces = buffers.chunk.size() / size_t(qevElementBytes(layout.uvs.tag));
    buffers.triangles.assign(qevTriangleWords(uvFaces), 0);
    buffers.faces.resize(uvFaces * size_t(faces.elementBytes));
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
    prepareFaceShapes(layout, settings.mirrored, buffers);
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
