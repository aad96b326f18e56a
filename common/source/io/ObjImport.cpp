#include "ObjImport.h"

#include "FileWrappers.h"
#include "ObjBlockReader.h"
#include "scene/QevMesh.h"

#include <cstring>
#include <exception>
#include <string>

namespace {

// Closes the file on every way out.
struct FileCloser {
    FILE* file;
    ~FileCloser() { closeFile(file); }
};

// Count comments hold at most this many digits' worth; more would only
// overflow, and the arrays are capped by the file's size anyway.
constexpr int64_t countLimit = int64_t(1) << 50;

int64_t addDigit(int64_t value, char digit) {
    return value < countLimit ? value * 10 + (digit - '0') : value;
}

struct Prescan {
    bool inHeader = true; // every line so far empty or a comment
    bool stopped = false;
    int64_t vertexLines = 0, faceLines = 0, corners = 0, uvLines = 0;
    int64_t commentVertices = 0, commentUVs = 0, commentFaces = 0;

    void stop(int64_t vertices, int64_t faces, int64_t indices, ObjCounts& counts) {
        counts.numVertices = vertices;
        counts.numFaces = faces;
        counts.numIndices = indices;
        stopped = true;
    }

    // A comment in the header block: the three count comments feed their
    // values; all three present and consistent size the arrays at once.
    const char* headerComment(const char* p, ObjCounts& counts) {
        int64_t* value = nullptr;
        if (memcmp(p, "#Vertex Count ", 14) == 0) {
            value = &commentVertices;
            p += 14;
        } else if (memcmp(p, "#UV Vertex Count ", 17) == 0) {
            value = &commentUVs;
            p += 17;
        } else if (memcmp(p, "#Face Count ", 12) == 0) {
            value = &commentFaces;
            p += 12;
        } else {
            return skipLine(p);
        }
        for (; isDigit(*p); ++p)
            *value = addDigit(*value, *p);
        if (commentVertices > 0 && commentFaces > 0 && commentUVs > 0 &&
            3 * commentFaces <= commentUVs && commentUVs <= 4 * commentFaces)
            stop(commentVertices, commentFaces, commentUVs, counts);
        return skipLine(p);
    }

    // Corners of a face line: tokens that begin with a digit, up to the
    // first character that is no digit, "/" or blank.
    const char* countCorners(const char* p) {
        bool inToken = false;
        for (;; ++p) {
            const char c = *p;
            if (isLineEnd(c))
                return p + 1;
            if (isBlank(c)) {
                inToken = false;
            } else if (isDigit(c)) {
                if (!inToken)
                    ++corners;
                inToken = true;
            } else if (c == '/') {
                inToken = true;
            } else {
                return skipLine(p);
            }
        }
    }

    const char* countLine(const char* p) {
        if (p[0] == 'v') {
            if (isBlank(p[1]))
                ++vertexLines;
            else if (p[1] == 't')
                ++uvLines;
            return skipLine(p + 1);
        }
        if (p[0] == 'f' && isBlank(p[1])) {
            ++faceLines;
            return countCorners(p + 2);
        }
        return skipLine(p);
    }

    void scan(const char* p, const char* end, ObjCounts& counts) {
        while (p < end && !stopped) {
            if (isLineEnd(*p)) {
                ++p;
                continue;
            }
            if (inHeader && *p == '#') {
                p = headerComment(p, counts);
                continue;
            }
            inHeader = false;
            p = countLine(p);
            if (commentVertices > 0 && commentFaces > 0)
                stop(commentVertices, commentFaces, 4 * commentFaces, counts);
        }
    }
};

// "ewmtl" after an "n": the position after the letters, null when the line
// says something else.
const char* afterKeyword(const char* p, const char* rest) {
    for (; *rest; ++p, ++rest)
        if (*p != *rest)
            return nullptr;
    return p;
}

// The text after an MTL keyword and the blank that follows it. Null, with
// resume where reading goes on, when the line is another statement (a
// keyword run into another word, "newmtls", is one) or ends at the keyword.
const char* statementBody(const char* p, const char* rest, const char*& resume) {
    const char* q = afterKeyword(p, rest);
    if (!q || (!isLineEnd(*q) && !isBlank(*q))) {
        resume = skipLine(p);
        return nullptr;
    }
    if (isLineEnd(*q)) {
        resume = q + 1;
        return nullptr;
    }
    return q;
}

// "newmtl": the rest of the line, blanks dropped, names the material, as
// the OBJ's "usemtl" name is read: "My Head_painted" must find its map.
const char* materialNameLine(const char* p, std::string& current) {
    const char* resume;
    const char* q = statementBody(p, "ewmtl", resume);
    if (!q)
        return resume;
    current.clear();
    for (; !isLineEnd(*q); ++q)
        if (!isBlank(*q))
            current.push_back(*q);
    return q + 1;
}

// "map_Kd": the value runs from its first non-blank to the line end.
const char* textureMapLine(const char* p, std::string& texture) {
    const char* resume;
    const char* q = statementBody(p, "ap_Kd", resume);
    if (!q)
        return resume;
    while (isBlank(*q))
        ++q;
    if (isLineEnd(*q))
        return q + 1;
    const char* lineEnd = findLineEnd(q);
    texture.assign(q, lineEnd);
    return lineEnd + 1;
}

void setText(TextString& out, const std::string& text) {
    if (text.empty())
        out.makeEmpty();
    else
        out = text.c_str();
}

} // namespace

bool MVObjImport_QevMesh::prescanObjCounts(FILE* file, int64_t fileLength, ObjCounts& counts) {
    ObjBlockReader reader(file, true, fileLength);
    Prescan scan;
    counts = ObjCounts();
    const char* begin;
    const char* end;
    while (!scan.stopped && reader.next(begin, end))
        scan.scan(begin, end, counts);
    if (reader.failed())
        return false;
    if (!scan.stopped) {
        counts.numVertices = scan.vertexLines;
        counts.numFaces = scan.faceLines;
        counts.numIndices = scan.corners;
    }
    counts.numUVs = scan.uvLines > 0 ? scan.uvLines : scan.commentUVs;
    return true;
}

bool MVObjImport_QevMesh::readMtlTexture(FILE* file, int64_t fileLength, TextString& textureName,
                                         const TextString& materialName) {
    ObjBlockReader reader(file, false, fileLength);
    const char* wanted = materialName.text() ? materialName.text() : "";
    std::string current, texture;
    const char* begin;
    const char* end;
    while (reader.next(begin, end)) {
        for (const char* p = begin; p < end;) {
            if (isLineEnd(*p))
                ++p;
            else if (*p == 'n')
                p = materialNameLine(p + 1, current);
            else if (*p == 'm' && strcmp(current.c_str(), wanted) == 0)
                p = textureMapLine(p + 1, texture);
            else
                p = skipLine(p);
        }
    }
    if (reader.failed())
        return false;
    if (!texture.empty() && isBlank(texture.back()))
        texture.pop_back();
    setText(textureName, texture);
    return true;
}

namespace {

// The texture of the material in the ".mtl" beside the OBJ; false when that
// file cannot be opened or read.
bool lookUpTexture(MVObjImport_QevMesh& importer, const TextString& objPath,
                   const TextString& material, TextString& texture) {
    const TextString mtlPath = objPath.substring(0, objPath.length() - 3) + TextString("mtl");
    FileCloser mtl{openFile(mtlPath, "rb")};
    return mtl.file && importer.readMtlTexture(mtl.file, fileLength64(mtl.file), texture, material);
}

// One UV per corner slot: the table entry of its index, (0, 0) for -1.
void buildCornerUVs(MVQevMesh& loaded) {
    MVArray<MVUV> corners(loaded.cornerUVIndices.size(), MVUV());
    const int32_t* ids = loaded.cornerUVIndices.data();
    const MVUV* table = loaded.uvTable.data();
    MVUV* out = corners.data();
    for (int i = 0; i < corners.size(); ++i)
        if (ids[i] >= 0)
            out[i] = table[ids[i]];
    loaded.cornerUVs.swap(corners);
}

} // namespace

bool MVObjImport_QevMesh::loadObjFile(const TextString& path, MVQevMesh& mesh, bool withUVs) {
    FileCloser obj{openFile(path, "r")};
    if (!obj.file)
        return false;
    try {
        MVQevMesh loaded;
        TextString material;
        ObjCounts counts;
        const int64_t length = fileLength64(obj.file);
        if (!prescanObjCounts(obj.file, length, counts) || seekFile(obj.file, 0, SEEK_SET) != 0 ||
            !parseObjText(obj.file, length, counts, loaded, withUVs, material))
            return false;
        closeFile(obj.file);
        obj.file = nullptr;

        TextString texture;
        const bool textureFound = !material.isEmpty() && path.endsWith(".obj", true) &&
                                  lookUpTexture(*this, path, material, texture);
        buildCornerUVs(loaded);
        // Everything that can fail is done: the mesh takes the result.
        mesh.vertices.swap(loaded.vertices);
        mesh.faceIndices.swap(loaded.faceIndices);
        mesh.uvTable.swap(loaded.uvTable);
        mesh.cornerUVIndices.swap(loaded.cornerUVIndices);
        mesh.cornerUVs.swap(loaded.cornerUVs);
        if (textureFound)
            mesh.texturePath.swap(texture);
        if (mesh.polygroups.size() != mesh.faceCount())
            mesh.polygroups.freeMemory();
        mesh.boundingBox.reset();
        return true;
    } catch (const std::exception&) {
        return false; // out of memory or beyond the arrays' reach: the mesh is untouched
    }
}
