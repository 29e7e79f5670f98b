#pragma once
// PNG output of a bitmap (libpng).

#include <string>

#include "platform/graphics/bitmap.h"

namespace kiv {

// Writes the bitmap as an 8-bit RGB PNG; throws std::runtime_error with the reason on failure.
void WritePng(const Bitmap& bitmap, const std::string& path);
// Reads an 8-bit RGB or RGBA PNG into a bitmap; throws std::runtime_error on failure.
Bitmap ReadPng(const std::string& path);

}  // namespace kiv
