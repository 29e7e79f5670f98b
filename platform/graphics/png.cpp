#include "platform/graphics/png.h"

#include <stdexcept>

// Placeholder until PNG output lands.
void WritePng(const Bitmap&, const std::string& path) {
  throw std::runtime_error("PNG output is not built yet: " + path);
}
Bitmap ReadPng(const std::string& path) {
  throw std::runtime_error("PNG input is not built yet: " + path);
}
