// The UV weld against the plain chain walk: the same ids in the same order
// and the same bits in every entry, on corner lists made from the input.
#include "MayaUVWeld.h"
#include "MayaWeldReference.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const float values[] = {0.0f,
                            -0.0f,
                            0.5f,
                            std::nextafter(0.5f, 1.0f),
                            1.0f,
                            -1.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            0.25f};
    // First byte: UV table size (0 means one pair per slot) and vertex range.
    const size_t tableSize = data[0] & 15;
    const int vertexRange = 1 + (data[1] & 31);
    std::vector<MayaUV> uvs;
    std::vector<int> cornerUV, cornerVertex;
    size_t at = 2;
    for (size_t i = 0; i < tableSize && at + 1 < size; ++i, at += 2)
        uvs.push_back({values[data[at] & 7], values[data[at + 1] & 7]});
    for (; at + 1 < size; at += 2) {
        cornerVertex.push_back(data[at] == 255 ? -1 : data[at] % vertexRange);
        if (tableSize > 0)
            cornerUV.push_back(data[at + 1] == 255 ? -1
                                                   : static_cast<int>(data[at + 1] % tableSize));
        else
            uvs.push_back({values[data[at + 1] & 7], values[(data[at + 1] >> 3) & 7]});
    }
    if (tableSize > 0 && uvs.size() < tableSize)
        return 0; // the input ran out inside the table
    std::vector<MayaUV> expectedUVs = uvs;
    std::vector<int> expectedIds = cornerUV;
    const bool welded = weldMayaUVs(uvs, cornerUV, cornerVertex, -1);
    if (!welded) {
        if (!uvs.empty() && !cornerVertex.empty())
            abort(); // refused lists that fit
        return 0;
    }
    referenceMayaWeld(expectedUVs, expectedIds, cornerVertex);
    if (cornerUV != expectedIds || uvs.size() != expectedUVs.size() ||
        (!uvs.empty() && memcmp(uvs.data(), expectedUVs.data(), uvs.size() * sizeof(MayaUV))))
        abort();
    return 0;
}
