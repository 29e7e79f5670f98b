#pragma once
// EmbedHost: our controls inside someone else's window. A toolkit's widget (Qt, GTK, an immediate
// mode frame) holds a host, hands it its size, pointer and keys, and shows the host's pixels; the
// host stands in for the controls' window. It routes input as a form does (it is one inside: the
// capture of a left press, enter and leave, double clicks, the cursor, the keyboard focus), keeps
// the pixels and the areas that changed, and asks for a repaint through a callback. It has no
// window system, no event loop and no thread of its own: everything runs in the caller's calls,
// on the caller's thread.
//
// Pixels and areas are in device pixels (Scale() per logical pixel); everything else, input
// included, is logical. The pixels are 0x00RRGGBB, the order of Qt's Format_RGB32 and of X11's
// TrueColor images, so a toolkit can wrap them without a copy; CopyOpaque gives them with an
// opaque alpha byte to toolkits that want one.
//
// Handlers of the controls run inside the host's calls and may call the host again: input,
// painting, size, inserting and removing controls. A control removed while one of the host's
// calls runs is destroyed when the outermost call returns, never under its own feet. An error
// from a handler passes out of the call that raised it, with the host in order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/graphics/types.h"
#include "platform/ui/control.h"
#include "platform/ui/input.h"

namespace kiv {

class EmbedHost {
 public:
  // Empty, 0 by 0 logical pixels at scale 1, in the colour clBtnFace.
  EmbedHost();
  ~EmbedHost();
  EmbedHost(const EmbedHost&) = delete;
  EmbedHost& operator=(const EmbedHost&) = delete;

  // Controls: the host owns them, in stacking order (the last on top), and is their owner and
  // parent. Owner() is the owner to make them with.
  TComponent* Owner();
  TControl& InsertControl(std::unique_ptr<TControl> control);
  template <class C> C& Insert(std::unique_ptr<C> control) {
    C& c = *control;
    InsertControl(std::move(control));
    return c;
  }
  // Takes a control away and destroys it, at once or, from inside one of the host's calls, when
  // the outermost returns. Nothing for a control that the host does not hold.
  void RemoveControl(TControl& control);
  const std::vector<std::unique_ptr<TControl>>& Controls() const;

  // The area the controls lie on, in logical pixels, and the device pixels per logical pixel
  // (1 to 3; another scale throws std::invalid_argument and changes nothing). A new size or
  // scale repaints everything; a new scale also ends the hover, as if the pointer had left.
  void SetSize(std::int32_t width, std::int32_t height, std::int32_t scale = 1);
  std::int32_t Width() const;
  std::int32_t Height() const;
  std::int32_t Scale() const;
  // The colour of the area between controls, and the colour and font that controls which
  // follow their parent take.
  void SetColor(TColor color);
  void SetFont(const TFont& font);

  // Pointer input in logical pixels of the host's area. A press of the left button captures the
  // pointer for the control under it until the release: moves and the release go to it
  // wherever they are. A press with ssDouble is the second press of a double click. A press or
  // release where the last move did not go comes after a move there.
  void PointerMove(std::int32_t x, std::int32_t y, TShiftState shift = 0);
  void PointerPress(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState shift = 0);
  void PointerRelease(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState shift = 0);
  // The pointer left the area: the hovered control hears it left.
  void PointerLeave();
  // Whether a control holds the capture (the toolkit should keep the pointer's events coming).
  bool Captured() const;

  // The toolkit's keyboard focus came to the host's widget or went: the focused control (the
  // first that can take the focus, in tab order) shows it or stops showing it.
  void SetFocused(bool focused);
  bool Focused() const { return focused_; }
  // A key (kiv::Key::Tab, kiv::Key::Left, kiv::Key::Space ...) for the focused control. False when
  // nothing here took it, for the toolkit to use: no control takes the focus; Tab when fewer than
  // two controls take it (the toolkit moves its own focus on); Alt+F4, which belongs to the
  // toolkit's window.
  bool KeyPress(std::uint16_t key, TShiftState shift = 0);

  // Painting. NeedsPaint says whether anything changed since the last Paint. Paint repaints the
  // invalidated area and gives every area of the pixels that changed since the last Paint
  // (device pixels, within the pixels), drawn from handlers too. The list stays valid until the
  // next call of Paint. An error from a paint handler passes out, and the next Paint repaints
  // the area again.
  bool NeedsPaint() const;
  const std::vector<TRect>& Paint();
  const Bitmap& Pixels() const;
  // Copies an area of the pixels (device pixels, cut to the pixels) with an opaque alpha byte:
  // PixelOrder::Rgb gives 0xFFRRGGBB (bytes B, G, R, A in memory: Cairo, GDK's B8G8R8A8),
  // PixelOrder::Bgr gives 0xFFBBGGRR (bytes R, G, B, A: OpenGL's GL_RGBA). The area's top-left
  // goes to dst[0]; rows lie `stride` pixels apart, in memory apart from the host's pixels.
  void CopyOpaque(const TRect& area, std::uint32_t* dst, std::size_t stride,
                  PixelOrder order) const;

  // The pointer shape to show over the area: crArrow or crHandPoint.
  TCursor Cursor() const { return cursor_; }

  // Called once when something first needs a repaint after a Paint (or at the start): the toolkit
  // schedules one, it does not paint from the callback. Called again only after the next Paint.
  void SetOnNeedsPaint(std::function<void()> on_needs_paint);
  // Called when the cursor shape changes.
  void SetOnCursor(std::function<void(TCursor)> on_cursor);

  // Accessibility: the controls describe themselves and their cells (TControl's accessibility
  // interface). This clicks a cell as an assistive technology does: a left press and release at
  // its middle, with the enter and leave around them, after which the hover follows the pointer
  // again at its next move. False when the control is not the host's, hidden or disabled, or the
  // cell does not exist.
  bool ClickCell(TControl& control, std::int32_t cell);
  // A cell's rectangle in the host's logical pixels.
  static TRect CellRect(const TControl& control, std::int32_t cell);

 private:
  class Form;
  class Window;
  class Windows;
  friend class Form;
  friend class Window;

  // Counts the host's calls that run, so that removed controls outlive them.
  class Call;
  void Dispatch(const InputEvent& e);
  void Changed();  // something needs a repaint
  void CursorSet(TCursor cursor);
  void Collect();  // destroys the removed controls once no call runs
  bool Holds(const TControl& control) const;

  std::unique_ptr<Windows> windows_;
  std::unique_ptr<Form> form_;
  std::vector<std::unique_ptr<TControl>> removed_;
  std::vector<TRect> changed_;
  std::function<void()> on_needs_paint_;
  std::function<void(TCursor)> on_cursor_;
  TCursor cursor_ = crArrow;
  int calls_ = 0;
  bool asked_ = false;  // on_needs_paint_ was called since the last Paint
  bool drawn_ = false;  // pixels were drawn directly since the last Paint
  bool focused_ = false;
  TControl* focus_ = nullptr;  // the control that had the focus when it went; checked on return
};

}  // namespace kiv
