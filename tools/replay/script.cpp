#include "tools/replay/script.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/backends/headless/headless_backend.h"

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line.substr(0, line.find('#')))};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::int32_t Number(const std::string& word, int line) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size())
    throw ScriptError(line, "'" + word + "' is not a number");
  return v;
}

TMouseButton ButtonOf(const std::vector<std::string>& w, std::size_t at, int line) {
  if (w.size() <= at || w[at] == "left") return mbLeft;
  if (w[at] == "right") return mbRight;
  if (w[at] == "middle") return mbMiddle;
  throw ScriptError(line, "'" + w[at] + "' is not a mouse button (left, right or middle)");
}

struct Key {
  std::uint16_t code;
  TShiftState shift;
};

Key KeyOf(const std::string& word, int line) {
  if (word == "tab") return {VK_TAB, 0};
  if (word == "space") return {VK_SPACE, 0};
  if (word == "enter") return {VK_RETURN, 0};
  if (word == "escape") return {VK_ESCAPE, 0};
  if (word == "alt+f4") return {VK_F4, ssAlt};
  throw ScriptError(line, "'" + word + "' is not a key (tab, space, enter, escape or alt+f4)");
}

}  // namespace

void QueueScript(std::string_view script, HeadlessBackend& backend, const WindowLookup& windows) {
  // Commands are checked first and queued only when the whole script is sound.
  std::vector<std::function<void()>> commands;
  struct Pointer {
    TForm* form = nullptr;  // null: screen coordinates
    std::int32_t x = 0, y = 0;
  };
  auto pointer = std::make_shared<Pointer>();

  auto window = [&](const std::string& name, int line) {
    TForm* form = windows(name);
    if (!form) throw ScriptError(line, "no window named '" + name + "'");
    return form;
  };
  auto expect = [](const std::vector<std::string>& w, std::size_t min, std::size_t max, int line,
                   const char* usage) {
    if (w.size() < min || w.size() > max) throw ScriptError(line, std::string("usage: ") + usage);
  };

  int line = 0;
  std::size_t start = 0;
  while (start <= script.size()) {
    const std::size_t end = std::min(script.find('\n', start), script.size());
    ++line;
    const auto w = Words(script.substr(start, end - start));
    start = end + 1;
    if (w.empty()) continue;
    const std::string& verb = w[0];
    if (verb == "move") {
      expect(w, 3, 4, line, "move [WINDOW] X Y");
      Pointer p;
      if (w.size() == 4) p.form = window(w[1], line);
      p.x = Number(w[w.size() - 2], line);
      p.y = Number(w[w.size() - 1], line);
      commands.push_back([&backend, pointer, p] {
        *pointer = p;
        if (p.form)
          backend.Move(*p.form, p.x, p.y);
        else
          backend.Move(p.x, p.y);
      });
    } else if (verb == "down" || verb == "up" || verb == "click") {
      expect(w, 1, 2, line, "down|up|click [left|right|middle]");
      const TMouseButton b = ButtonOf(w, 1, line);
      const bool down = verb != "up", up = verb != "down";
      commands.push_back([&backend, pointer, b, down, up] {
        const Pointer& p = *pointer;
        if (down) p.form ? backend.Press(*p.form, p.x, p.y, b) : backend.Press(p.x, p.y, b);
        if (up) p.form ? backend.Release(*p.form, p.x, p.y, b) : backend.Release(p.x, p.y, b);
      });
    } else if (verb == "key") {
      expect(w, 2, 3, line, "key KEY [WINDOW]");
      const Key k = KeyOf(w[1], line);
      TForm* form = w.size() == 3 ? window(w[2], line) : nullptr;
      commands.push_back([&backend, k, form] {
        if (form)
          backend.Key(*form, k.code, k.shift);
        else
          backend.Key(k.code, k.shift);
      });
    } else if (verb == "close" || verb == "expose") {
      expect(w, 2, 2, line, "close|expose WINDOW");
      TForm* form = window(w[1], line);
      const bool close = verb == "close";
      commands.push_back([&backend, form, close] {
        if (close)
          backend.CloseWindow(*form);
        else
          backend.Expose(*form);
      });
    } else if (verb == "shot") {
      expect(w, 3, 3, line, "shot WINDOW|screen FILE");
      TForm* form = w[1] == "screen" ? nullptr : window(w[1], line);
      const std::string path = w[2];
      commands.push_back([&backend, form, path, line] {
        backend.Action([&backend, form, path, line] {
          if (!form) return backend.SaveScreen(path);
          if (!backend.IsShown(*form))
            throw ScriptError(line, "shot: window '" + form->Name() + "' is not on the screen");
          backend.SaveWindow(*form, path);
        });
      });
    } else {
      throw ScriptError(line, "unknown command '" + verb + "'");
    }
  }
  for (auto& c : commands) c();
}
