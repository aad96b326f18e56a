// Chooses the rewrite of a mesh file by its extension, ignoring case:
// ".qev" the binary mesh rewrite, ".ma" the Maya ASCII rewrites; any other
// ending is refused.
#pragma once

#include "QevRewrite.h"
#include "TextString.h"

bool rewriteMeshFile(const TextString& path, const QevRewriteSettings& settings);
