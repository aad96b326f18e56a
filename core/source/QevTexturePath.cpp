/*
 * Opens the mesh file, walks its blocks through findQevTexturePath with positioned reads, and
 * copies a non-empty path into texture.
 */
#include "QevTexturePath.h"

#include "FileOpen.h"
#include "FileWrappers.h"

bool readQevTexturePath(const TextString& meshPath, TextString& texture) {
    // Released first, so every false return, and a mesh naming no texture, leaves texture empty.
    texture.release();
    FILE* file = openShared(meshPath.text(), "rb");
    if (!file)
        return false;
    const int64_t size = fileLength64(file);
    std::string path;
    // A negative file length counts as not a mesh file.
    const bool isMesh = size >= 0 && findQevTexturePath(
                                         [file](int64_t offset, void* bytes, size_t count) {
                                             return readBytesAt(file, offset, bytes, count);
                                         },
                                         size, path);
    fclose(file);
    if (isMesh && !path.empty())
        texture = path.c_str();
    return isMesh;
}
