#pragma once
// The text of a window description as a tree, before anything is created. The parser knows no
// classes or properties; it checks only the shape of the text, and every node keeps its line so
// that later checks can name it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/property_value.h"

namespace kiv {

struct PropertyNode {
  std::string name;  // dotted names stay whole: "Font.Height"
  PropertyValue value;
  int line = 0;
};

struct ObjectNode {
  std::string name;
  std::string class_name;
  int line = 0;
  std::vector<PropertyNode> properties;  // in stored order
  std::vector<ObjectNode> children;      // in stored order
};

// Limits against hostile text; each is far above anything a real window needs.
constexpr int kMaxObjectDepth = 16;
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxStringLength = 4096;
constexpr std::size_t kMaxSetElements = 64;
constexpr std::size_t kMaxDescriptionLength = 1 << 20;

// Parses one top-level object and nothing after it, or throws LoadError.
ObjectNode ParseDescription(std::string_view text);

}  // namespace kiv
