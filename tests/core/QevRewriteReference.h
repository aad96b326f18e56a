// The rewrite of a binary mesh file done the plain way, on the whole file in
// memory: the yardstick that the streamed rewrite must match byte for byte.
#pragma once

#include "QevRewrite.h"

#include <optional>
#include <string>

// The rewritten file, or nothing when the rewrite refuses the file.
std::optional<std::string> referenceQevRewrite(const std::string& file,
                                               const QevRewriteSettings& settings);
