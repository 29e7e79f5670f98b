#pragma once
// The icon that a program gives its windows (TApplication::SetIcon): the platform shows what it
// is given and draws none of its own, so a program that gives none has none. The program may draw
// it at several sizes; a backend on a dense screen takes the drawing made for its scale, whose
// edges are as sharp as the windows' own.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiv {

struct IconImage {
  std::int32_t side = 0;              // square
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, side x side, rows top to bottom
};

// Every drawing of one icon, the smallest first.
using WindowIcon = std::vector<IconImage>;

// The icon when every drawing is whole (a side of 1 to 1024 and side x side pixels) and they
// come smallest first, each side once; else std::invalid_argument naming the first fault.
inline const WindowIcon& CheckedIcon(const WindowIcon& icon) {
  for (std::size_t i = 0; i < icon.size(); ++i) {
    const IconImage& image = icon[i];
    const std::string which = "icon drawing " + std::to_string(i);
    if (image.side < 1 || image.side > 1024)
      throw std::invalid_argument(which + ": side " + std::to_string(image.side) +
                                  " out of range 1 to 1024");
    if (image.pixels.size() != std::size_t(image.side) * std::size_t(image.side))
      throw std::invalid_argument(which + ": " + std::to_string(image.pixels.size()) +
                                  " pixels for a side of " + std::to_string(image.side));
    if (i > 0 && image.side <= icon[i - 1].side)
      throw std::invalid_argument(which + ": not larger than the one before");
  }
  return icon;
}

// The drawing for a screen of `scale` device pixels per logical pixel: the one `scale` times as
// large as the smallest, else the smallest (which the window manager then scales). Null for no
// icon.
inline const IconImage* IconForScale(const WindowIcon& icon, std::int32_t scale) {
  if (icon.empty()) return nullptr;
  for (const IconImage& image : icon)
    if (image.side == icon.front().side * scale) return &image;
  return &icon.front();
}

}  // namespace kiv
