#pragma once
// The X11 backend's own error, apart from its Xlib-free public header's other contents so that
// the parts beneath it can throw it.

#include <stdexcept>

namespace kiv {

// Thrown when the backend cannot start, with a message fit to show the user.
class EX11Backend : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kiv
