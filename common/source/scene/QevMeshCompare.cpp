// Corner permutations and the comparison of two meshes' topology and UVs.
#include "QevMesh.h"

#include "AssertDialog.h"

namespace {

// Reading from a copy keeps a slot's source from being overwritten earlier in the loop. perm must
// be as long as values; callers check this.
template <class T> void permuteWithinFaces(MVArray<T>& values, const int32_t* perm) {
    MVArray<T> old = values;
    const T* from = old.data();
    T* to = values.data();
    for (int s = 0; s < values.size(); ++s)
        to[s] = from[perm[s]];
}

// s & ~3 is the first slot of s's face and s | 3 its last: slot 6 may name only slots 4 to 7.
bool staysInItsFace(const MVArray<int32_t>& perm) {
    const int32_t* p = perm.data();
    for (int s = 0; s < perm.size(); ++s)
        if (p[s] < (s & ~3) || p[s] > (s | 3))
            return false;
    return true;
}

// Where q is p turned by some rotation: the rotation (1..3), 0 for no turn,
// -1 for neither.
int rotationOf(const int32_t* p, const int32_t* q, int corners) {
    // Tries each turn from 0 upward and compares only the face's corners, so a triangle's fourth
    // slot is ignored. For p = (a, b, c) and q = (b, c, a) the result is 1, because q[k] == p[k +
    // 1] for every k.
    for (int r = 0; r < corners; ++r) {
        bool match = true;
        for (int k = 0; k < corners && match; ++k)
            match = q[k] == p[(k + r) % corners];
        if (match)
            return r;
    }
    return -1;
}

} // namespace

void MVQevMesh::permuteCorners(const MVArray<int32_t>& perm) {
    if (perm.isEmpty())
        return;
    // A slot outside its own face would read another face's corner: refused.
    if (perm.size() != faceIndices.size() || !staysInItsFace(perm))
        return;
    permuteWithinFaces(faceIndices, perm.data());
    // An array of another length, usually an empty one, is left as it is.
    if (cornerUVs.size() == perm.size())
        permuteWithinFaces(cornerUVs, perm.data());
    if (!hardEdges.isEmpty())
        assertFailed("false", __FILE__, 629); // hard edges are not reordered
    if (cornerUVIndices.size() == perm.size())
        permuteWithinFaces(cornerUVIndices, perm.data());
}

int MVQevMesh::compareTopology(const MVQevMesh& other, MVArray<int32_t>& perm) const {
    // This early return leaves perm as the caller passed it; every later mismatch empties it.
    if (vertices.size() != other.vertices.size() || faceIndices.size() != other.faceIndices.size())
        return 2;
    perm.clear();
    const int32_t* mine = faceIndices.data();
    const int32_t* theirs = other.faceIndices.data();
    for (int f = 0; f + 3 < faceIndices.size(); f += 4) {
        const int32_t* p = mine + f;
        const int32_t* q = theirs + f;
        const bool triangle = p[3] == -1;
        if (triangle != (q[3] == -1)) {
            perm.clear();
            return 2;
        }
        const int corners = triangle ? 3 : 4;
        const int r = rotationOf(p, q, corners);
        if (r < 0) {
            perm.clear();
            return 2;
        }
        if (r == 0)
            continue;
        // perm is created lazily as the identity, so it stays empty when no face is turned, and
        // permuteCorners ignores an empty perm. For r = 1 on a triangle at f the face gets (f+2,
        // f, f+1): q[2] is a, this mesh's corner at f. other.permuteCorners(perm) then gives other
        // this mesh's corner order.
        if (perm.isEmpty()) {
            perm.resizeForOverwrite(faceIndices.size());
            for (int s = 0; s < perm.size(); ++s)
                perm.data()[s] = s;
        }
        // Each slot of this face maps to the other's slot holding its vertex.
        for (int k = 0; k < corners; ++k)
            perm.data()[f + k] = f + (k - r + corners) % corners;
    }
    return 0;
}

int MVQevMesh::compareUVs(MVQevMesh& other) {
    // Non-const on both meshes, because each may build its UV table here.
    const MVArray<int32_t>& mine = getUVIndices();
    const MVArray<int32_t>& theirs = other.getUVIndices();
    if (theirs.isEmpty())
        return mine.isEmpty() ? 0 : 8;
    if (mine.isEmpty())
        return 16;
    if (mine.size() != theirs.size())
        return 24;
    // Maps each of other's UV ids to the id this mesh has in the same slot. The UVs agree when
    // every id of other meets only one id of this mesh, so the two numberings may differ.
    MVArray<int32_t> otherUVToThisUV(other.uvTable.size(), -1);
    int32_t* map = otherUVToThisUV.data();
    for (int s = 0; s < mine.size(); ++s) {
        const int32_t o = theirs.data()[s];
        // Slots whose id of other lies outside other's table are skipped rather than compared.
        if (o < 0 || o >= otherUVToThisUV.size())
            continue;
        if (map[o] == -1)
            map[o] = mine.data()[s];
        else if (map[o] != mine.data()[s])
            return 24;
    }
    return 0;
}
