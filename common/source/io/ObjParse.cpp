// The parse of an OBJ file: numbers go straight into the mesh's arrays
// through running write positions; faces are gathered corner by corner and
// written as triangles, quads or fans.
#include "ObjImport.h"

#include "AssertDialog.h"
#include "ObjBlockReader.h"
#include "ObjNumber.h"
#include "scene/QevMesh.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace objnumber {
const DivisorTable divisors = [] {
    DivisorTable table{};
    float divisor = 1.0f;
    for (int i = 0; i < divisorCount; ++i) {
        table.value[i] = divisor;
        divisor = divisor * 10.0f;
    }
    return table;
}();
} // namespace objnumber

namespace {

// An index that can never name an element (MVArray holds fewer).
constexpr int64_t indexLimit = INT32_MAX;

int arraySize(int64_t n) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(n, 0), indexLimit));
}

// Capacities for the arrays about to be filled: the counts, but never more
// than the file could hold. Every vertex, texture vertex and face takes at
// least 6 bytes of text, so together they number at most a sixth of the
// file; count comments that promise more are scaled down to that (they may
// say anything), and the arrays grow if the text holds more after all.
ObjCounts capacitiesFor(ObjCounts counts, int64_t fileLength) {
    if (fileLength < 0)
        return counts;
    const int64_t budget = fileLength / 6 + 3;
    const int64_t total = counts.numVertices + counts.numUVs + counts.numFaces;
    if (total > budget) {
        const double scale = static_cast<double>(budget) / static_cast<double>(total);
        counts.numVertices = static_cast<int64_t>(static_cast<double>(counts.numVertices) * scale);
        counts.numUVs = static_cast<int64_t>(static_cast<double>(counts.numUVs) * scale);
        counts.numFaces = static_cast<int64_t>(static_cast<double>(counts.numFaces) * scale);
    }
    return counts;
}

// Writes float components into an array of elements of N floats, growing it
// when the counts were low. Only complete elements are kept.
template <class T, int N> class ComponentStream {
  public:
    ComponentStream(MVArray<T>& array, int64_t capacity) : array_(array) {
        array_.resizeForOverwrite(arraySize(capacity));
        reset(0);
    }
    void push(float value) {
        if (cursor_ == end_)
            grow();
        cursor_->c[component_] = value;
        if (++component_ == N) {
            component_ = 0;
            ++cursor_;
        }
    }
    void finish() { array_.resize(static_cast<int>(cursor_ - array_.data()), T()); }

  private:
    void reset(int64_t used) {
        cursor_ = array_.data() + used;
        end_ = array_.dataEnd();
    }
    void grow() {
        const int64_t used = cursor_ - array_.data();
        if (used >= indexLimit)
            throw std::length_error("more elements than an array holds");
        array_.resizeForOverwrite(arraySize(std::max<int64_t>(2 * used, 1024)));
        reset(used);
    }
    MVArray<T>& array_;
    T* cursor_ = nullptr;
    T* end_ = nullptr;
    int component_ = 0;
};

// Four corner slots at a time.
class SlotStream {
  public:
    void start(MVArray<int32_t>& array, int64_t capacity) {
        array_ = &array;
        array.resizeForOverwrite(arraySize(capacity));
        used_ = 0;
    }
    bool isStarted() const { return array_ != nullptr; }
    void push(int32_t a, int32_t b, int32_t c, int32_t d) {
        if (used_ + 4 > array_->size())
            grow();
        int32_t* out = array_->data() + used_;
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = d;
        used_ += 4;
    }
    // -1 in every slot up to `slots`, for faces written before this stream
    // began.
    void fillEmpty(int64_t slots) {
        while (used_ < slots)
            push(-1, -1, -1, -1);
    }
    int64_t used() const { return used_; }
    int32_t* data() { return array_->data(); }
    void finish(int64_t slots) { array_->resize(static_cast<int>(slots), 0); }

  private:
    void grow() {
        if (used_ + 4 > indexLimit)
            throw std::length_error("more face slots than an array holds");
        array_->resizeForOverwrite(arraySize(std::max<int64_t>(2 * used_, 4096)));
    }
    MVArray<int32_t>* array_ = nullptr;
    int64_t used_ = 0;
};

class ObjParser {
  public:
    ObjParser(MVQevMesh& target, const ObjCounts& counts, const ObjCounts& capacities, bool withUVs)
        : target_(target), withUVs_(withUVs), nvMax_(3 * counts.numVertices),
          nuvMax_(2 * counts.numUVs), vertices_(target.vertices, capacities.numVertices),
          uvs_(target.uvTable, withUVs ? capacities.numUVs : 0),
          faceCapacity_(4 * capacities.numFaces) {
        slots_.start(target.faceIndices, faceCapacity_);
    }

    void parseRegion(const char* p, const char* end);
    void finish(TextString& firstMaterialName);

  private:
    template <class Stream>
    const char* coordinateLine(const char* p, int maxNumbers, int64_t& counter, Stream* out);
    const char* faceLine(const char* p);
    const char* readCorner(const char* p);
    void emitFace();
    void startUVSlots();
    const char* materialLine(const char* p);
    void validateFaces();

    MVQevMesh& target_;
    const bool withUVs_;
    int64_t nv_ = 0;  // vertex numbers begun so far
    int64_t nuv_ = 0; // texture-vertex numbers begun so far
    const int64_t nvMax_, nuvMax_;
    ComponentStream<MVVec3, 3> vertices_;
    ComponentStream<MVUV, 2> uvs_;
    SlotStream slots_, uvSlots_;
    const int64_t faceCapacity_;
    std::vector<int64_t> face_, faceUV_;

    std::string name_;
    bool nameTaken_ = false;
};

// "v" and "vt": up to maxNumbers numbers; a bad number or a further one ends
// the line. Each number that begins is counted, each good one stored.
template <class Stream>
const char* ObjParser::coordinateLine(const char* p, int maxNumbers, int64_t& counter,
                                      Stream* out) {
    int numbers = 0;
    for (;;) {
        const char c = *p;
        if (isBlank(c)) {
            ++p;
            continue;
        }
        if (isLineEnd(c))
            return p + 1;
        if (!(isDigit(c) || c == '-' || c == '+' || c == '.') || numbers == maxNumbers)
            return skipLine(p);
        ++numbers;
        ++counter;
        float value;
        const NumberEnd end = readObjNumber(p, value);
        if (end == NumberEnd::Bad)
            return skipLine(p);
        if (out)
            out->push(value);
        if (end == NumberEnd::LineEnd)
            return p + 1;
    }
}

// One corner: vertex index [/ [UV index] [/ normal index]]. Null when the
// line must be abandoned.
const char* ObjParser::readCorner(const char* p) {
    bool negative = false;
    int64_t index = 0;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    else if (!isDigit(*p))
        return nullptr;
    for (; isDigit(*p); ++p)
        if (index < indexLimit)
            index = index * 10 + (*p - '0');
    if (!(isBlank(*p) || isLineEnd(*p) || *p == '/'))
        return nullptr;
    if (nv_ > nvMax_)
        assertFailed("nv<=nvMax", __FILE__, __LINE__);
    // -1 names the last vertex read before the face; "-0" counts as 0.
    face_.push_back(negative && index > 0 ? nv_ / 3 - index : index - 1);
    if (*p != '/')
        return p;
    ++p;
    int64_t uv = 0;
    bool hasUV = false;
    for (; isDigit(*p); ++p, hasUV = true)
        if (uv < indexLimit)
            uv = uv * 10 + (*p - '0');
    if (*p == '/') {
        for (++p; isDigit(*p) || *p == '/'; ++p) {
        }
    }
    if (!(isBlank(*p) || isLineEnd(*p)))
        return nullptr;
    if (hasUV) {
        // Reported with or without UVs kept, so that a caller reading the
        // geometry alone sees the checks of a whole read.
        if (nuv_ > nuvMax_)
            assertFailed("nuv<=nuvMax", __FILE__, __LINE__);
        faceUV_.push_back(uv - 1);
    }
    return p;
}

const char* ObjParser::faceLine(const char* p) {
    if (isLineEnd(*p))
        return p + 1;
    if (!isBlank(*p))
        return skipLine(p);
    face_.clear();
    faceUV_.clear();
    for (;;) {
        if (isBlank(*p)) {
            ++p;
            continue;
        }
        if (isLineEnd(*p)) {
            emitFace();
            return p + 1;
        }
        const char* next = readCorner(p);
        if (!next)
            return skipLine(p); // the corners read so far are dropped
        p = next;
    }
}

// The UV slots begin with the first face that has UV indices; the faces
// before it get -1 in every slot, so the two arrays stay parallel.
void ObjParser::startUVSlots() {
    uvSlots_.start(target_.cornerUVIndices, std::max<int64_t>(faceCapacity_, slots_.used()));
    uvSlots_.fillEmpty(slots_.used());
}

void ObjParser::emitFace() {
    const size_t k = face_.size();
    if (k < 3)
        return;
    // A corner before the first vertex, or beyond any array, names nothing.
    for (int64_t v : face_)
        if (v < 0 || v >= indexLimit)
            return;
    const bool withFaceUVs = withUVs_ && faceUV_.size() == k;
    if (withFaceUVs && !uvSlots_.isStarted())
        startUVSlots();
    int32_t uv[3] = {-1, -1, -1};
    const auto uvAt = [&](size_t i) {
        const int64_t id = withFaceUVs ? faceUV_[i] : -1;
        return static_cast<int32_t>(id < indexLimit ? id : -1);
    };
    const auto v = [&](size_t i) { return static_cast<int32_t>(face_[i]); };
    if (k == 4) {
        slots_.push(v(0), v(1), v(2), v(3));
        if (uvSlots_.isStarted())
            uvSlots_.push(uvAt(0), uvAt(1), uvAt(2), uvAt(3));
        return;
    }
    uv[0] = uvAt(0);
    for (size_t j = 2; j < k; ++j) { // a triangle, or a fan around corner 0
        slots_.push(v(0), v(j - 1), v(j), -1);
        if (uvSlots_.isStarted()) {
            uv[1] = uvAt(j - 1);
            uv[2] = uvAt(j);
            uvSlots_.push(uv[0], uv[1], uv[2], -1);
        }
    }
}

// "usemtl": the rest of the line, blanks dropped, names the material. The
// name ends at CR as well as LF, like every line: a file with lone CR line
// ends must not lose the lines after its material line to the name.
const char* ObjParser::materialLine(const char* p) {
    static const char rest[] = "semtl";
    for (int i = 0; i < 5; ++i)
        if (p[i] != rest[i])
            return skipLine(p + i);
    std::string name;
    for (p += 5; !isLineEnd(*p); ++p)
        if (!isBlank(*p))
            name.push_back(*p);
    if (!name.empty()) {
        name_ = name;
        nameTaken_ = true;
    }
    return p + 1;
}

void ObjParser::parseRegion(const char* p, const char* end) {
    while (p < end) {
        switch (*p) {
        case '\n':
        case '\r':
            ++p;
            break;
        case 'v':
            if (p[1] == 't')
                p = coordinateLine(p + 2, 2, nuv_, withUVs_ ? &uvs_ : nullptr);
            else
                p = coordinateLine(p + 1, 3, nv_, &vertices_);
            break;
        case 'f':
            p = faceLine(p + 1);
            break;
        case 'u':
            p = nameTaken_ ? skipLine(p) : materialLine(p + 1);
            break;
        default:
            p = skipLine(p);
        }
    }
}

// Faces that name a vertex beyond the end are dropped; UV indices beyond
// the table become -1.
void ObjParser::validateFaces() {
    const int64_t vertexCount = target_.vertices.size();
    const int32_t uvCount = target_.uvTable.size();
    const bool withIds = uvSlots_.isStarted();
    const int64_t slots = slots_.used();
    int32_t* faces = slots_.data();
    int32_t* ids = withIds ? uvSlots_.data() : nullptr;
    int64_t kept = 0;
    for (int64_t s = 0; s < slots; s += 4) {
        const int corners = faces[s + 3] == -1 ? 3 : 4;
        bool valid = true;
        for (int c = 0; c < corners; ++c)
            valid = valid && faces[s + c] < vertexCount;
        if (!valid)
            continue;
        for (int c = 0; c < 4; ++c) {
            faces[kept + c] = faces[s + c];
            if (ids)
                ids[kept + c] = ids[s + c] < uvCount ? ids[s + c] : -1;
        }
        kept += 4;
    }
    slots_.finish(kept);
    if (withIds)
        uvSlots_.finish(kept);
}

void ObjParser::finish(TextString& firstMaterialName) {
    if (nameTaken_)
        firstMaterialName = name_.c_str();
    vertices_.finish();
    if (withUVs_)
        uvs_.finish();
    validateFaces();
}

} // namespace

bool MVObjImport_QevMesh::parseObjText(FILE* file, int64_t fileLength, const ObjCounts& counts,
                                       MVQevMesh& target, bool withUVs,
                                       TextString& firstMaterialName) {
    ObjBlockReader reader(file, true, fileLength);
    ObjParser parser(target, counts, capacitiesFor(counts, fileLength), withUVs);
    const char* begin;
    const char* end;
    while (reader.next(begin, end))
        parser.parseRegion(begin, end);
    if (reader.failed())
        return false;
    parser.finish(firstMaterialName);
    return true;
}
