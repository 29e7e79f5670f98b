#pragma once
// Who hears keys before the windows do: an assistive technology's key commands (a screen reader's
// own keys) must reach it first, and a key that it takes must not act on the program as well.

#include "platform/ui/input.h"

namespace kiv {

class KeySnooper {
 public:
  virtual ~KeySnooper() = default;
  // Hears every KeyDown and KeyUp that the application gets, before any window. True when the
  // key is taken: the windows then never see it.
  virtual bool Snoop(const InputEvent& key) = 0;
};

}  // namespace kiv
