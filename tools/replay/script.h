#pragma once
// The replay tool's script language, one command a line ('#' starts a comment):
//
//   move X Y                  the pointer to screen coordinates
//   move WINDOW X Y           the pointer to a window's client coordinates
//   down [BUTTON]             press a mouse button where the pointer is (left, right, middle)
//   up [BUTTON]               release it
//   click [BUTTON]            down and up
//   key KEY [WINDOW]          tab, space, enter, escape or alt+f4, to the focused window
//   close WINDOW              the window's close box
//   expose WINDOW             the window system asks for a full repaint
//   shot WINDOW|screen FILE   a PNG of what is on the screen of a window, or of the whole screen
//
// WINDOW is Form1, penwidthform or colorform. Coordinates given for a window are resolved when the
// command runs, so a command after a click that opens a dialog can address the dialog.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class HeadlessBackend;
class TForm;

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason) {}
};

// Finds a window by name, or returns null.
using WindowLookup = std::function<TForm*(std::string_view name)>;

// Checks the whole script and queues it on the backend; throws ScriptError naming the first bad
// line, queueing nothing.
void QueueScript(std::string_view script, HeadlessBackend& backend, const WindowLookup& windows);
