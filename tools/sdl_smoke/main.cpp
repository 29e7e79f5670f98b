// One window with two plain test controls on the SDL2 backend (or, with the argument x11, on the
// native X11 one), driven by a loop of its own: the pointer is routed here, not by the form, so
// that the backend can be tried on its own. Every input event is printed on one line, for
// scripts that drive the program with xdotool.
//
// The left swatch shows the hand cursor and latches on a click; the right one keeps the arrow and
// only shows its press. Space or Return latches the left swatch too; Tab moves the window 20
// pixels to the right and renames it, with a title beyond Latin-1; Escape, Alt+F4 or closing the
// window ends the program. The window has an icon of the tool's own.

#include <cstdio>
#include <exception>
#include <memory>

#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/x11/x11_backend.h"
#include "platform/ui/form.h"

using namespace kiv;

namespace {

class Swatch : public TGraphicControl {
 public:
  Swatch(TComponent* owner, TColor latched_color)
      : TGraphicControl(owner), latched_color_(latched_color) {}

  void Toggle() {
    latched_ = !latched_;
    Invalidate();
  }
  bool latches = false;

  void MouseEnter() override { SetHot(true); }
  void MouseLeave() override { SetHot(false); }
  void MouseDown(TMouseButton button, TShiftState, std::int32_t, std::int32_t) override {
    if (button != mbLeft) return;
    down_ = true;
    Invalidate();
  }
  void MouseUp(TMouseButton button, TShiftState, std::int32_t x, std::int32_t y) override {
    if (button != mbLeft || !down_) return;
    down_ = false;
    if (latches && ClientRect().Contains(x, y)) latched_ = !latched_;
    Invalidate();
  }

 protected:
  void Paint() override {
    const bool sunken = down_ || latched_;
    const TColor face = latched_ ? latched_color_
                        : hot_   ? RGB(0xFA, 0xFA, 0xFA)
                                 : RGB(0xE1, 0xE1, 0xE1);
    const TColor top_left = sunken ? RGB(0x50, 0x50, 0x50) : clWhite;
    const TColor bottom_right = sunken ? clWhite : RGB(0x50, 0x50, 0x50);
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    TCanvas& c = Canvas();
    c.SetBrushColor(face);
    c.FillRect({0, 0, w, h});
    c.SetBrushColor(top_left);
    c.FillRect({0, 0, w, 2});
    c.FillRect({0, 0, 2, h});
    c.SetBrushColor(bottom_right);
    c.FillRect({0, h - 2, w, h});
    c.FillRect({w - 2, 0, w, h});
  }

 private:
  void SetHot(bool on) {
    if (hot_ == on) return;
    hot_ = on;
    Invalidate();
  }

  TColor latched_color_;
  bool hot_ = false;
  bool down_ = false;
  bool latched_ = false;
};

const char* KindName(InputEvent::Kind k) {
  static const char* const names[] = {"move",         "down",      "up",      "keydown", "keyup",
                                      "pointerleave", "close",     "exposed", "quit",    "moved",
                                      "focusgained",  "focuslost", "hidden",  "shown"};
  return names[k];
}

// A minimal pointer routing (hover, capture during a left press, the cursor), kept apart from the
// window layer's so that a failure of this program points at the backend alone.
class Router {
 public:
  explicit Router(TForm& form) : form_(form), window_(*form.Window()) {}

  void Route(const InputEvent& e) {
    if (e.kind == InputEvent::PointerLeft) return SetHovered(nullptr);
    // An exposure that reaches the program means the window's pixels were lost (SDL gave it a
    // new surface): the whole form is repainted, as the window layer does it.
    if (e.kind == InputEvent::Exposed) return form_.InvalidateArea(form_.ClientRect());
    if (e.kind != InputEvent::MouseMove && e.kind != InputEvent::MouseDown &&
        e.kind != InputEvent::MouseUp)
      return;
    TControl* target = captured_ ? captured_ : ControlAt(e.x, e.y);
    SetHovered(ControlAt(e.x, e.y));
    if (!target) return;
    const std::int32_t x = e.x - target->Left();
    const std::int32_t y = e.y - target->Top();
    if (e.kind == InputEvent::MouseMove) return target->MouseMove(e.shift, x, y);
    if (e.kind == InputEvent::MouseDown) {
      if (e.button == mbLeft) {
        captured_ = target;
        window_.Capture(true);
      }
      return target->MouseDown(e.button, e.shift, x, y);
    }
    if (e.button == mbLeft && captured_) {
      captured_ = nullptr;
      window_.Capture(false);
    }
    target->MouseUp(e.button, e.shift, x, y);
  }

 private:
  TControl* ControlAt(std::int32_t x, std::int32_t y) const {
    const auto& controls = form_.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
      if ((*it)->Visible() && (*it)->BoundsRect().Contains(x, y)) return it->get();
    return nullptr;
  }
  void SetHovered(TControl* c) {
    if (c == hovered_) return;
    if (hovered_) hovered_->MouseLeave();
    hovered_ = c;
    if (hovered_) hovered_->MouseEnter();
    window_.SetCursor(hovered_ ? hovered_->Cursor() : crArrow);
  }

  TForm& form_;
  NativeWindow& window_;
  TControl* hovered_ = nullptr;
  TControl* captured_ = nullptr;
};

// The next event, waited for; false when no more will come.
bool NextEvent(Backend& backend, InputEvent& e) {
  for (;;) {
    switch (backend.Wait(e, {})) {
      case Backend::wrEvent: return true;
      case Backend::wrEnded: return false;
      case Backend::wrWoken: break;  // interrupted: no source to have dispatched
    }
  }
}

// The tool's own icon, a plain square of its latched colour: the backend shows what it is given.
kiv::WindowIcon SmokeIcon() { return {{32, std::vector<std::uint32_t>(32 * 32, 0xFF3C7DD2u)}}; }

int Run(Backend& backend, const std::string& title) {
  backend.SetIcon(SmokeIcon());
  TForm form(nullptr);
  form.AttachWindow(backend);
  NativeWindow& window = *form.Window();
  form.SetCaption(title);
  form.SetLeft(100);
  form.SetTop(80);
  form.SetClientWidth(240);
  form.SetClientHeight(120);
  auto& left = static_cast<Swatch&>(
      form.InsertControl(std::make_unique<Swatch>(&form, RGB(0x3C, 0x7D, 0xD2))));
  left.SetBounds(20, 20, 90, 80);
  left.SetCursor(crHandPoint);
  left.latches = true;
  auto& right = form.InsertControl(std::make_unique<Swatch>(&form, clBlack));
  right.SetBounds(130, 20, 90, 80);

  form.RepaintDirty();
  form.TakeChanged();
  window.Show({{form.Left(), form.Top()}, form.Caption(), nullptr});
  window.Focus();
  const TRect screen = backend.ScreenRect();
  std::printf("screen %d %d %d %d\n", screen.Left, screen.Top, screen.Right, screen.Bottom);
  Router router(form);

  InputEvent e;
  bool done = false;
  while (!done && NextEvent(backend, e)) {
    do {
      std::printf("%s %d %d button=%d shift=%d key=%d\n", KindName(e.kind), e.x, e.y, int(e.button),
                  int(e.shift), int(e.key));
      router.Route(e);
      const bool key_down = e.kind == InputEvent::KeyDown;
      if (key_down && (e.key == Key::Space || e.key == Key::Return)) left.Toggle();
      if (key_down && e.key == Key::Tab) {
        form.SetLeft(form.Left() + 20);
        window.Move({form.Left(), form.Top()});
        form.SetCaption(title + " → moved");
        window.SetTitle(form.Caption());
      }
      done = e.kind == InputEvent::Close || e.kind == InputEvent::Quit ||
             (key_down && e.key == Key::Escape) ||
             (key_down && e.key == Key::F4 && (e.shift & ssAlt));
    } while (!done && backend.PollEvent(e));
    // The queue is empty: repaint and present what changed, then block again.
    std::fflush(stdout);
    form.RepaintDirty();
    window.Present(form.TakeChanged());
  }
  window.Hide();
  std::printf("closed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view name = argc > 1 ? argv[1] : "sdl";
  if (argc > 2 || (name != "sdl" && name != "x11")) {
    std::fprintf(stderr, "usage: sdl_smoke [sdl|x11]\n");
    return 2;
  }
  try {
    if (name == "x11") {
      X11Backend backend;
      return Run(backend, "X11 smoke");
    }
    SdlBackend backend;
    return Run(backend, "SDL smoke");
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "sdl_smoke: %s\n", ex.what());
    return 1;
  }
}
