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
// Coordinates lie in -32768 to 32767, like a window description's, and a line holds at most
// 4096 characters: anything beyond is refused, never wrapped or cut.
//
// A script is read as a stream, one line at a time, so its length costs no memory: a first pass
// checks it whole, a second pass runs it.

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kiv {
class HeadlessBackend;
class TForm;
}  // namespace kiv

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason) {}
};

constexpr std::int32_t kMinScriptCoordinate = -32768;
constexpr std::int32_t kMaxScriptCoordinate = 32767;
constexpr std::size_t kMaxScriptLine = 4096;

// Finds a window by name, or returns null.
using WindowLookup = std::function<kiv::TForm*(std::string_view name)>;

// Reads the whole script and checks every line; throws ScriptError naming the first bad one.
// Each line read is also written to `copy` when given (standard input is read only once).
void CheckScript(std::istream& script, const WindowLookup& windows, std::ostream* copy = nullptr);

// Runs a script on the backend: each command is read and queued when the event loop has taken
// everything queued before it, so only one command is held at a time. `script` must stay open
// until the loop ends; run CheckScript on the same text first, as a bad line found here stops the
// loop with ScriptError after the commands before it have run.
void RunScript(std::istream& script, kiv::HeadlessBackend& backend, const WindowLookup& windows);
