/*
 * Sends a path ending in ".qev", in any letter case, to rewriteQevFile; any other path returns
 * false.
 */
#include "MeshRewriteDispatch.h"

bool rewriteMeshFile(const TextString& path, const QevRewriteSettings& settings) {
    if (path.endsWith(".qev", true))
        return rewriteQevFile(path, settings);
    return false;
}
