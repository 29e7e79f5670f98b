#pragma once
// The text of a window description as a tree, before anything is created. The parser knows no
// classes or properties; it checks only the shape of the text, and every node keeps its line so
// that later checks can name it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class LoadError : public std::runtime_error {
 public:
  LoadError(int line, const std::string& reason);
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// One stored value.
struct PropertyValue {
  enum Kind { Integer, Identifier, String, Set };
  Kind kind = Integer;
  std::int64_t integer = 0;
  bool too_large = false;        // Integer beyond 64 bits, refused by every read
  std::string text;              // Identifier and String; Integer as written
  std::vector<std::string> set;  // Set
  int line = 0;

  // Typed reads that throw LoadError naming the line when the kind does not fit.
  std::int64_t AsInteger(std::int64_t min, std::int64_t max) const;
  bool AsBoolean() const;
  const std::string& AsIdentifier() const;
  const std::string& AsString() const;
};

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
