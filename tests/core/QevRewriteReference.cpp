/*
 * Rewrites a copy of a binary mesh file held whole in memory. It checks the magic and walks the
 * blocks from offset 32, keeping the last acceptable vertex, face and UV block. It then moves
 * every vertex by the direction's flip and switch bits about the scaled offset, and when the
 * settings say mirrored it reverses the winding of each face together with its UV record. A
 * refused file yields nothing, and a file with no acceptable block comes back unchanged.
 */
#include "QevRewriteReference.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// data points into the copied file, and a null data means no acceptable block of that kind was
// seen; count is 64-bit so that count times element size cannot wrap.
struct Block {
    unsigned char* data = nullptr;
    int64_t count = 0;
    int32_t tag = 0;
};

int32_t getInt(const unsigned char* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

void setInt(unsigned char* p, int32_t v) {
    memcpy(p, &v, 4);
}

// Gives the bytes per element for the tags of VERTICES and TRIANGLES (three values), FACES and
// FACES_B (four indices), and UVS and UVS_B (four UV pairs of two floats). Any other tag gets 0,
// and its block is never used.
int elementSize(int32_t tag) {
    switch (tag) {
    case 10001:
    case 20003:
        return 12;
    case 20001:
    case 20002:
        return 16;
    case 25001:
    case 25002:
        return 32;
    default:
        return 0;
    }
}

void transform(unsigned char* v, const QevRewriteSettings& s) {
    const bool import = s.direction == QevDirection::importFromApp;
    // Gives the bit positions for the x, y and z flips and the Y/Z switch: 0, 1, 2 and 6 on
    // import, 3, 4, 5 and 7 on export, as in the qevfile flag constants.
    const int shift[4] = {import ? 0 : 3, import ? 1 : 4, import ? 2 : 5, import ? 6 : 7};
    double sign[3], p[3];
    int m[3] = {0, 1, 2};
    for (int k = 0; k < 3; ++k) {
        sign[k] = (s.ioFlags >> shift[k]) & 1 ? -1.0 : 1.0;
        p[k] = s.offset[k] * s.scale;
    }
    if ((s.ioFlags >> shift[3]) & 1)
        std::swap(m[1], m[2]);
    float old[3], now[3];
    memcpy(old, v, 12);
    for (int k = 0; k < 3; ++k) {
        // Export reads axis m[k], moves it about its own pivot and places it about pivot k, and
        // import applies the inverse. With export flip X, scale 2 and offset (1, 2, 3), pivot x is
        // 2, so x = 5 becomes -(5 - 2) + 2 = -1.
        if (import)
            now[m[k]] = (float)(sign[k] * ((double)old[k] - p[k]) + p[m[k]]);
        else
            now[k] = (float)(sign[k] * ((double)old[m[k]] - p[m[k]]) + p[k]);
    }
    memcpy(v, now, 12);
}

void swapPair(unsigned char* uv, int a, int b) {
    unsigned char t[8];
    memcpy(t, uv + 8 * a, 8);
    memcpy(uv + 8 * a, uv + 8 * b, 8);
    memcpy(uv + 8 * b, t, 8);
}

void reverse(const Block& faces, const Block& uvs) {
    for (int64_t i = 0; i < faces.count; ++i) {
        unsigned char* uv = uvs.data && i < uvs.count ? uvs.data + 32 * i : nullptr;
        if (faces.tag == 20003) {
            unsigned char* f = faces.data + 12 * i;
            int32_t b = getInt(f + 4), c = getInt(f + 8);
            setInt(f + 4, c);
            setInt(f + 8, b);
            if (uv)
                swapPair(uv, 1, 2);
            continue;
        }
        unsigned char* f = faces.data + 16 * i;
        int32_t a = getInt(f), b = getInt(f + 4), c = getInt(f + 8), d = getInt(f + 12);
        // In a FACES block a fourth index of -1 marks a triangle; in a FACES_B block a triangle
        // repeats its third index.
        bool quad = faces.tag == 20001 ? d != -1 : d != c;
        if (quad) {
            setInt(f + 4, d);
            setInt(f + 12, b);
            if (uv)
                swapPair(uv, 1, 3);
        } else if (faces.tag == 20001) {
            setInt(f + 4, c);
            setInt(f + 8, b);
            if (uv)
                swapPair(uv, 1, 2);
        } else {
            // a, b, c, c becomes a, c, b, b, and the fourth UV pair is copied from the third, so
            // the repeated corner keeps the UV of its new vertex.
            setInt(f + 4, c);
            setInt(f + 8, b);
            setInt(f + 12, b);
            if (uv) {
                swapPair(uv, 1, 2);
                memcpy(uv + 24, uv + 16, 8);
            }
        }
        (void)a;
    }
}

} // namespace

std::optional<std::string> referenceQevRewrite(const std::string& file,
                                               const QevRewriteSettings& s) {
    if (file.empty())
        return std::nullopt;
    const int64_t size = (int64_t)file.size();
    std::vector<unsigned char> data(file.begin(), file.end());
    // The zero byte past the end lets the magic check of a one- to three-byte file read one byte
    // further and fail there; for "Qev" it compares 0 with 'B'.
    data.push_back(0);
    const char* magic = "QEVB";
    for (int i = 0; i < 4; ++i)
        if (toupper(data[i]) != magic[i])
            return std::nullopt;

    Block vertices, faces, uvs;
    for (int64_t at = 32; at + 16 <= size;) {
        int32_t tag = getInt(&data[at]), blockSize = getInt(&data[at + 4]);
        int64_t count = getInt(&data[at + 8]);
        // An end tag or a size below 16 ends the walk, which also ensures that at advances by at
        // least 16.
        if (tag == 0 || blockSize < 16)
            break;
        int64_t bytes = count * elementSize(tag);
        // A block is accepted only if its tag has an element size, its count is not negative, and
        // its elements fit both the declared size and the file. A later accepted block of a kind
        // replaces an earlier one.
        if (elementSize(tag) && count >= 0 && 16 + bytes <= blockSize && at + 16 + bytes <= size) {
            Block found{&data[at + 16], count, tag};
            if (tag == 10001)
                vertices = found;
            else if (tag / 10000 == 2 && tag < 25000)
                faces = found;
            else
                uvs = found;
        }
        at += blockSize;
    }

    for (int64_t i = 0; i < vertices.count; ++i)
        transform(vertices.data + 12 * i, s);
    if (s.mirrored && faces.data)
        reverse(faces, uvs);
    return std::string(data.begin(), data.begin() + size);
}
