#pragma once
// A value stored in a window description, as a property's writer receives it, and the error
// that a refused value raises. Apart from the parser so that a unit registering its own classes
// (loader.h) sees only what a writer needs.

#include <cstdint>
#include <stdexcept>
#include <string>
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

}  // namespace kiv
