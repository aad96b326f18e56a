// The "painted" texture the stand-in Photoshop exports with a layer: a
// small valid PNG made in code. OS-free.
#pragma once

#include <cstdint>
#include <string>

// A 2 x 2 RGB image (no interlace, one stored deflate block) as PNG bytes.
std::string paintedPng();

// CRC-32 as PNG chunks use it (ISO 3309 polynomial, reflected).
uint32_t pngCrc32(const std::string& bytes);
