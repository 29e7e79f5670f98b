#include "tools/replay/script.h"

#include <charconv>
#include <memory>
#include <vector>

#include "platform/backends/headless/headless_backend.h"

using namespace kiv;

namespace {

// Blank-separated words of a line, up to a '#'.
std::vector<std::string_view> Words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  constexpr std::string_view kBlanks = " \t\r\v\f";
  std::vector<std::string_view> words;
  for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// A coordinate far off the screen would overflow once turned into another window's or a
// control's coordinates; such a script is a mistake, so it is refused rather than clamped.
std::int32_t Coordinate(std::string_view word, int line) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (end != word.data() + word.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range))
    throw ScriptError(line, Quoted(word) + " is not a number");
  if (ec == std::errc::result_out_of_range || v < kMinScriptCoordinate || v > kMaxScriptCoordinate)
    throw ScriptError(line, "coordinate " + std::string(word) + " out of range " +
                                std::to_string(kMinScriptCoordinate) + " to " +
                                std::to_string(kMaxScriptCoordinate));
  return std::int32_t(v);
}

TMouseButton ButtonOf(const std::vector<std::string_view>& w, std::size_t at, int line) {
  if (w.size() <= at || w[at] == "left") return mbLeft;
  if (w[at] == "right") return mbRight;
  if (w[at] == "middle") return mbMiddle;
  throw ScriptError(line, Quoted(w[at]) + " is not a mouse button (left, right or middle)");
}

struct Key {
  std::uint16_t code;
  TShiftState shift;
};

Key KeyOf(std::string_view word, int line) {
  if (word == "tab") return {kiv::Key::Tab, 0};
  if (word == "space") return {kiv::Key::Space, 0};
  if (word == "enter") return {kiv::Key::Return, 0};
  if (word == "escape") return {kiv::Key::Escape, 0};
  if (word == "alt+f4") return {kiv::Key::F4, ssAlt};
  if (word == "shift+tab") return {kiv::Key::Tab, ssShift};
  if (word == "left") return {kiv::Key::Left, 0};
  if (word == "right") return {kiv::Key::Right, 0};
  if (word == "up") return {kiv::Key::Up, 0};
  if (word == "down") return {kiv::Key::Down, 0};
  if (word == "home") return {kiv::Key::Home, 0};
  if (word == "end") return {kiv::Key::End, 0};
  throw ScriptError(line, Quoted(word) +
                              " is not a key (tab, shift+tab, space, enter, escape, alt+f4, left, "
                              "right, up, down, home or end)");
}

// One checked command, ready to be queued.
struct Command {
  enum Verb { Move, Button, KeyPress, Close, Expose, Shot } verb = Move;
  int line = 0;
  TForm* form = nullptr;  // Move: null for screen coordinates; Shot: null for the screen
  std::int32_t x = 0, y = 0;
  TMouseButton button = mbLeft;
  bool down = false, up = false;
  Key key{0, 0};
  std::string path;
};

class Reader {
 public:
  Reader(std::istream& in, WindowLookup windows) : in_(in), windows_(std::move(windows)) {}

  // The command of the next line that has one, or false at the end of the script. Every line
  // read is written to `copy` when given.
  bool Next(Command& command, std::ostream* copy) {
    while (ReadLine()) {
      if (copy) *copy << text_ << '\n';
      const auto w = Words(text_);
      if (w.empty()) continue;
      command = Parse(w);
      return true;
    }
    return false;
  }

 private:
  // One line without its '\n', held alone however long the script is.
  bool ReadLine() {
    text_.clear();
    ++line_;
    std::streambuf* buf = in_.rdbuf();
    for (;;) {
      const int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) return !text_.empty();
      if (c == '\n') return true;
      if (text_.size() == kMaxScriptLine)
        throw ScriptError(line_,
                          "line longer than " + std::to_string(kMaxScriptLine) + " characters");
      text_ += char(c);
    }
  }

  TForm* Window(std::string_view name) const {
    TForm* form = windows_(name);
    if (!form) throw ScriptError(line_, "no window named " + Quoted(name));
    return form;
  }

  void Expect(const std::vector<std::string_view>& w, std::size_t min, std::size_t max,
              const char* usage) const {
    if (w.size() < min || w.size() > max) throw ScriptError(line_, std::string("usage: ") + usage);
  }

  Command Parse(const std::vector<std::string_view>& w) const {
    Command c;
    c.line = line_;
    const std::string_view verb = w[0];
    if (verb == "move") {
      Expect(w, 3, 4, "move [WINDOW] X Y");
      c.verb = Command::Move;
      if (w.size() == 4) c.form = Window(w[1]);
      c.x = Coordinate(w[w.size() - 2], line_);
      c.y = Coordinate(w[w.size() - 1], line_);
    } else if (verb == "down" || verb == "up" || verb == "click") {
      Expect(w, 1, 2, "down|up|click [left|right|middle]");
      c.verb = Command::Button;
      c.button = ButtonOf(w, 1, line_);
      c.down = verb != "up";
      c.up = verb != "down";
    } else if (verb == "key") {
      Expect(w, 2, 3, "key KEY [WINDOW]");
      c.verb = Command::KeyPress;
      c.key = KeyOf(w[1], line_);
      if (w.size() == 3) c.form = Window(w[2]);
    } else if (verb == "close" || verb == "expose") {
      Expect(w, 2, 2, "close|expose WINDOW");
      c.verb = verb == "close" ? Command::Close : Command::Expose;
      c.form = Window(w[1]);
    } else if (verb == "shot") {
      Expect(w, 3, 3, "shot WINDOW|screen FILE");
      c.verb = Command::Shot;
      c.form = w[1] == "screen" ? nullptr : Window(w[1]);
      c.path = std::string(w[2]);
    } else {
      throw ScriptError(line_, "unknown command " + Quoted(verb));
    }
    return c;
  }

  std::istream& in_;
  WindowLookup windows_;
  int line_ = 0;
  std::string text_;
};

// A script being run: the reader, and where the last move left the pointer.
struct Run {
  Run(std::istream& in, const WindowLookup& windows, HeadlessBackend& b)
      : reader(in, windows), backend(b) {}
  Reader reader;
  HeadlessBackend& backend;
  TForm* pointer_form = nullptr;  // null: screen coordinates
  std::int32_t x = 0, y = 0;
};

void Queue(Run& run, const Command& c) {
  HeadlessBackend& backend = run.backend;
  switch (c.verb) {
    case Command::Move:
      run.pointer_form = c.form;
      run.x = c.x;
      run.y = c.y;
      if (c.form)
        backend.Move(*c.form, c.x, c.y);
      else
        backend.Move(c.x, c.y);
      return;
    case Command::Button: {
      TForm* form = run.pointer_form;
      if (c.down)
        form ? backend.Press(*form, run.x, run.y, c.button) : backend.Press(run.x, run.y, c.button);
      if (c.up)
        form ? backend.Release(*form, run.x, run.y, c.button)
             : backend.Release(run.x, run.y, c.button);
      return;
    }
    case Command::KeyPress:
      if (c.form)
        backend.Key(*c.form, c.key.code, c.key.shift);
      else
        backend.Key(c.key.code, c.key.shift);
      return;
    case Command::Close: backend.CloseWindow(*c.form); return;
    case Command::Expose: backend.Expose(*c.form); return;
    case Command::Shot:
      backend.Action([&backend, form = c.form, path = c.path, line = c.line] {
        if (!form) return backend.SaveScreen(path);
        if (!backend.IsShown(*form))
          throw ScriptError(line, "shot: window '" + form->Name() + "' is not on the screen");
        backend.SaveWindow(*form, path);
      });
      return;
  }
}

// Queues the next command and, behind it, the reading of the one after. The loop reaches that
// reading only when it has taken the command's input, so the queue never holds more than one
// command however long the script.
void Step(const std::shared_ptr<Run>& run) {
  // Nothing here looks at the frames; recording them all would grow with the script.
  run->backend.ClearFrames();
  Command c;
  if (!run->reader.Next(c, nullptr)) return;
  Queue(*run, c);
  run->backend.Action([run] { Step(run); });
}

}  // namespace

void CheckScript(std::istream& script, const WindowLookup& windows, std::ostream* copy) {
  Reader reader(script, windows);
  for (Command c; reader.Next(c, copy);) {
  }
}

void RunScript(std::istream& script, HeadlessBackend& backend, const WindowLookup& windows) {
  Step(std::make_shared<Run>(script, windows, backend));
}
