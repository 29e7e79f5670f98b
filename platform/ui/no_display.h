#pragma once
// The one refusal of every backend that cannot reach a display, and of a program that finds none
// to try, so that a user reads the same words whichever window system was chosen.

#include <string>

namespace kiv {

// Names the display that was tried, if one was named, else the window system's reason when it
// gave one.
inline std::string NoDisplayMessage(const char* display, const char* reason = nullptr) {
  std::string message = "no display: set DISPLAY, or run under Xvfb";
  if (display && *display)
    message += std::string(" (cannot open display '") + display + "')";
  else if (reason && *reason)
    message += std::string(" (") + reason + ")";
  return message;
}

}  // namespace kiv
