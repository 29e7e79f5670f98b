#include "platform/backends/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/backends/x11/x11_backend.h"
#include "platform/backends/x11/x11_text.h"
#include "platform/ui/device_scale.h"

namespace kiv {

namespace {

constexpr long EventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                           EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                           FocusChangeMask | StructureNotifyMask;

// The store's order for an image's: the same pixel values. A Masked image has its own.
PixelOrder StoreOrder(X11PixelOrder o) {
  return o == X11PixelOrder::Bgrx ? PixelOrder::Rgb : PixelOrder::Bgr;
}

// A row of a store of its own into the image: the same values when the store is in the image's
// order, else red and blue exchanged by the bitmap's one swap. The top byte, unused by the
// visual, goes along unchanged either way, as it does into a wrapped image.
static_assert(SwapRedBlue(0xFF112233u) == 0xFF332211u);
void CopyRow(const PixelValue* src, std::uint32_t* __restrict dst, std::int32_t n, PixelOrder from,
             X11PixelOrder to) {
  if (from == StoreOrder(to)) {
    std::memcpy(dst, src, std::size_t(n) * 4);
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) dst[i] = SwapRedBlue(src[i]);
}

// Whether the store can be a view of the image's pixels.
bool Direct(const Bitmap& store, const X11Image& image) {
  return image.Order() != X11PixelOrder::Masked && store.Order() == StoreOrder(image.Order());
}

// A row of the store in a Masked image's pixels of 16 or 32 bits.
void ConvertRow(const Bitmap& store, std::int32_t y, const TRect& a, X11Image& image,
                const X11Display& x) {
  const PixelValue* src = store.Row(y) + a.Left;
  const int n = image.BytesPerPixel();
  unsigned char* dst = image.Bytes(y) + std::ptrdiff_t(a.Left) * n;
  for (std::int32_t i = 0; i < a.Width(); ++i, dst += n) {
    const TColor c = store.ColorOf(src[i]);
    const std::uint32_t p = x.MaskedPixel(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    if (n == 2) {
      const auto half = std::uint16_t(p);
      std::memcpy(dst, &half, 2);
    } else {
      std::memcpy(dst, &p, 4);
    }
  }
}

// _NET_WM_ICON: width, height, then 0xAARRGGBB pixels, each in a long (format 32 is a long on
// the client's side, 64 bits here). The drawing for the screen's scale comes first, then on a
// dense screen the smallest too, for window managers that want a small one and would otherwise
// shrink the big one. Empty for no icon.
std::vector<long> IconProperty(const kiv::WindowIcon& icon, std::int32_t scale) {
  std::vector<long> p;
  const auto add = [&p](const kiv::IconImage& image) {
    p.push_back(image.side);
    p.push_back(image.side);
    p.insert(p.end(), image.pixels.begin(), image.pixels.end());
  };
  const kiv::IconImage* first = kiv::IconForScale(icon, scale);
  if (!first) return p;
  add(*first);
  if (first != &icon.front()) add(icon.front());
  return p;
}

// A logical size in device pixels, at least one: X has no empty windows.
unsigned int DeviceSize(std::int32_t logical, std::int32_t scale) {
  return unsigned(std::max(logical, 1)) * unsigned(scale);
}

// WM_NAME for window managers that do not read _NET_WM_NAME: Latin-1 when the title fits in it,
// else compound text, which Xlib converts to.
void SetClassicName(::Display* d, ::Window w, std::string_view title) {
  std::string latin1;
  if (ToLatin1(title, latin1)) {
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
    return;
  }
  std::string text(title);
  char* list[] = {text.data()};
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(d, list, 1, XCompoundTextStyle, &property) < Success) return;
  XSetWMName(d, w, &property);
  XFree(property.value);
}

}  // namespace

X11Window::X11Window(TForm& form, X11Backend& backend, X11Display& x, std::int32_t width,
                     std::int32_t height)
    : NativeWindow(form), backend_(backend), x_(x), scale_(backend.Scale()) {
  MakeImage(width, height);
  gc_ = XCreateGC(x_.Get(), x_.Root(), 0, nullptr);
  Create();
}

// The X window, at the store's size. Again at the next showing when another client destroyed it.
void X11Window::Create() {
  ::Display* d = x_.Get();
  const unsigned int width = DeviceSize(store_.Width() / scale_, scale_),
                     height = DeviceSize(store_.Height() / scale_, scale_);
  XSetWindowAttributes a{};
  // No background: an exposed part keeps what it showed until the image is put there, rather
  // than flashing in a colour first.
  a.background_pixmap = None;
  a.border_pixel = 0;
  a.colormap = x_.GetColormap();
  a.event_mask = EventMask;
  a.bit_gravity = NorthWestGravity;
  window_ =
      XCreateWindow(d, x_.Root(), 0, 0, width, height, 0, x_.Depth(), InputOutput, x_.GetVisual(),
                    CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &a);
  parent_ = x_.Root();
  XSaveContext(d, window_, x_.Context(), reinterpret_cast<XPointer>(this));

  // What a window manager reads once: the class, the input model, the close protocol, the
  // process (xdotool and task lists find windows by it), the icon.
  XClassHint class_hint{};
  std::string name = program_invocation_short_name;
  std::string res_class = name;
  if (!res_class.empty())
    res_class[0] = char(std::toupper(static_cast<unsigned char>(res_class[0])));
  class_hint.res_name = name.data();
  class_hint.res_class = res_class.data();
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  XSetWMProperties(d, window_, nullptr, nullptr, nullptr, 0, nullptr, &wm_hints, &class_hint);
  Atom protocols[] = {x_.atoms().wm_delete_window};
  XSetWMProtocols(d, window_, protocols, 1);
  const long pid = long(getpid());
  XChangeProperty(d, window_, x_.atoms().net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  const std::vector<long> icon = IconProperty(backend_.Icon(), scale_);
  if (!icon.empty())
    XChangeProperty(d, window_, x_.atoms().net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
  SetSizeHints();
  if (cursor_)
    XDefineCursor(d, window_, cursor_);
  else
    backend_.CursorAfterFirstFrame(*this);
}

void X11Window::SetFirstCursor() {
  if (!cursor_) SetCursor(shape_);
}

// Another client destroyed the window: the platform hears it as closed, as by its close box, and
// nothing more is asked of the window until it is shown again, which makes a new one. Errors of
// requests that were already on their way are expected.
void X11Window::Destroyed() {
  x_.WindowGone(window_);
  backend_.Forget(*this);
  XDeleteContext(x_.Get(), window_, x_.Context());
  window_ = 0;
  parent_ = x_.Root();
  shown_ = false;
  grabbed_ = false;
  backend_.Stack().Remove(*this);
}

X11Window::~X11Window() {
  backend_.Stack().Remove(*this);
  backend_.Forget(*this);
  backend_.NoCursorAfterFirstFrame(*this);
  ::Display* d = x_.Get();
  if (grabbed_) XUngrabPointer(d, CurrentTime);
  if (window_) XDeleteContext(d, window_, x_.Context());
  store_.Resize(0, 0);  // lets go of the shared pixels before they go
  image_.reset();
  XFreeGC(d, gc_);
  if (window_) XDestroyWindow(d, window_);
  XFlush(d);
}

// Fixed size (minimum = maximum), and the position is the program's own: a window manager that
// honours USPosition places the window where asked, with the client area's top-left there
// (StaticGravity) rather than the frame's.
void X11Window::SetSizeHints() {
  if (!window_) return;
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize | USPosition | PPosition | PWinGravity;
  hints->x = at_.X * scale_;
  hints->y = at_.Y * scale_;
  hints->min_width = hints->max_width = std::max(store_.Width(), 1);
  hints->min_height = hints->max_height = std::max(store_.Height(), 1);
  hints->win_gravity = StaticGravity;
  XSetWMNormalHints(x_.Get(), window_, hints);
  XFree(hints);
}

void X11Window::SetSize(std::int32_t width, std::int32_t height) {
  if (width * scale_ == store_.Width() && height * scale_ == store_.Height()) return;
  MakeImage(width, height);
  SetSizeHints();
  if (window_)
    XResizeWindow(x_.Get(), window_, DeviceSize(width, scale_), DeviceSize(height, scale_));
}

// The store is a view of the image's pixels, so the controls draw straight into the memory that
// the server reads. The old store goes before the image is made (its pixels are not kept: a new
// size is repainted in full), so that the window's pixels are never held twice, not even for a
// moment: the program's peak memory counts such moments. An empty window, or one whose image has
// another pixel order, keeps a store of its own, copied into the image when presented. The size
// is the form's; the store is the scale times it.
void X11Window::MakeImage(std::int32_t logical_width, std::int32_t logical_height) {
  const std::int32_t width = logical_width * scale_, height = logical_height * scale_;
  const PixelOrder order = StoreOrder(x_.PixelOrder());
  store_ = Bitmap(0, 0, clBlack, order);
  image_.reset();
  if (width > 0 && height > 0) {
    image_ = std::make_unique<X11Image>(x_, width, height);
    if (Direct(store_, *image_)) {
      store_.Wrap(image_->Pixels(), width, height, std::size_t(image_->Stride()) / 4, order);
      return;
    }
  }
  store_ = Bitmap(width, height, clBlack, order);
}

// The controls draw straight into the shared image: what was put of it must have been read by
// the server first, or the screen could show a frame half drawn. Without a put in flight this
// costs nothing.
void X11Window::WillDraw() {
  if (image_ && image_->Shared() && !store_.OwnsPixels()) x_.AwaitPuts();
}

X11Image& X11Window::PresentableImage() {
  if (image_) return *image_;
  image_ = std::make_unique<X11Image>(x_, store_.Width(), store_.Height());
  const std::int32_t w = store_.Width(), h = store_.Height();
  if (w > 0 && h > 0 && Direct(store_, *image_)) {
    for (std::int32_t y = 0; y < h; ++y)
      std::memcpy(image_->Row(y), store_.Row(y), std::size_t(w) * 4);
    store_.Wrap(image_->Pixels(), w, h, std::size_t(image_->Stride()) / 4, store_.Order());
  }
  return *image_;
}

void X11Window::SetOwner(const NativeWindow* owner) {
  ::Display* d = x_.Get();
  const auto* o = dynamic_cast<const X11Window*>(owner);
  if (o)
    XSetTransientForHint(d, window_, o->window_);
  else
    XDeleteProperty(d, window_, XA_WM_TRANSIENT_FOR);
  const Atom type = o ? x_.atoms().net_wm_window_type_dialog : x_.atoms().net_wm_window_type_normal;
  XChangeProperty(d, window_, x_.atoms().net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
}

void X11Window::Show(const Showing& s) {
  ::Display* d = x_.Get();
  if (!window_) Create();
  SetTitle(s.title);
  SetOwner(s.owner);
  at_ = s.at;
  // Set before mapping, where window managers read them.
  SetSizeHints();
  moved_serial_ = NextRequest(d);
  XMoveWindow(d, window_, at_.X * scale_, at_.Y * scale_);
  shown_serial_ = NextRequest(d);
  XMapRaised(d, window_);
  shown_ = true;
  backend_.Stack().Raise(*this);
  Present({store_.Bounds()});
}

void X11Window::Hide() {
  if (!shown_) return;
  shown_ = false;
  Capture(false);
  // Withdrawn as ICCCM asks, so that a window manager forgets it too.
  XWithdrawWindow(x_.Get(), window_, x_.Screen());
  XFlush(x_.Get());
  backend_.Stack().Remove(*this);
}

void X11Window::Move(TPoint at) {
  if (at == at_) return;
  at_ = at;
  if (!window_) return;
  moved_serial_ = NextRequest(x_.Get());
  XMoveWindow(x_.Get(), window_, at.X * scale_, at.Y * scale_);
  XFlush(x_.Get());
}

void X11Window::SetTitle(std::string_view title) {
  if (!window_) return;
  ::Display* d = x_.Get();
  XChangeProperty(d, window_, x_.atoms().net_wm_name, x_.atoms().utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  SetClassicName(d, window_, title);
  XFlush(d);
}

void X11Window::Present(const std::vector<TRect>& areas) {
  if (!shown_) return;
  clipped_.clear();
  for (const TRect& area : areas) {
    const TRect a = Intersect(area, store_.Bounds());
    if (!a.IsEmpty()) clipped_.push_back(a);
  }
  if (clipped_.empty()) return;
  X11Image& image = PresentableImage();
  // A store of its own (a window of no pixels) is copied; a view of the image already holds them.
  if (store_.OwnsPixels()) {
    // The server may still be reading the last frame from the shared memory.
    if (image.Shared()) x_.AwaitPuts();
    for (const TRect& a : clipped_)
      for (std::int32_t y = a.Top; y < a.Bottom; ++y)
        if (image.Order() == X11PixelOrder::Masked)
          ConvertRow(store_, y, a, image, x_);
        else
          CopyRow(store_.Row(y) + a.Left, image.Row(y) + a.Left, a.Width(), store_.Order(),
                  image.Order());
  }
  for (std::size_t i = 0; i < clipped_.size(); ++i)
    image.Put(window_, gc_, clipped_[i], i + 1 == clipped_.size());
  // Flushing reads the connection too: the loop's look right after this one need not.
  backend_.FlushAndRead();
}

void X11Window::Focus() {
  if (!shown_) return;
  ::Display* d = x_.Get();
  // A window that is not viewable yet (a window manager maps it later) answers BadMatch, which
  // the error handler expects.
  XSetInputFocus(d, window_, RevertToParent, CurrentTime);
  XRaiseWindow(d, window_);
  // A window manager decides about focus and stacking itself; this asks it.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = x_.atoms().net_active_window;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // from an application
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, x_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  backend_.Stack().Raise(*this);
}

void X11Window::SetCursor(TCursor c) {
  shape_ = c;
  if (!backend_.Waited()) {
    backend_.CursorAfterFirstFrame(*this);
    return;
  }
  const ::Cursor wanted = x_.CursorFor(c);
  if (wanted == cursor_) return;
  cursor_ = wanted;
  if (!window_) return;
  XDefineCursor(x_.Get(), window_, wanted);
  XFlush(x_.Get());
}

void X11Window::Capture(bool on) {
  if (on == grabbed_ || (on && !window_)) return;
  ::Display* d = x_.Get();
  if (on) {
    // The press's implicit grab already holds the pointer; this one outlasts the release
    // until the platform lets go.
    constexpr unsigned int mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    grabbed_ = XGrabPointer(d, window_, False, mask, GrabModeAsync, GrabModeAsync, None, None,
                            CurrentTime) == GrabSuccess;
    return;
  }
  XUngrabPointer(d, CurrentTime);
  XFlush(d);
  grabbed_ = false;
}

TRect X11Window::ScreenBounds() const {
  return {at_.X, at_.Y, SaturatingAdd(at_.X, store_.Width() / scale_),
          SaturatingAdd(at_.Y, store_.Height() / scale_)};
}

// A real ConfigureNotify of a reparented window is relative to the frame; one of a window straight
// on the root is in root coordinates. A window manager's synthetic one (ICCCM 4.1.5) is too, but
// any client may send one with any position: the server is asked instead. The position in
// logical pixels.
TPoint X11Window::RootPositionOf(const XConfigureEvent& c) const {
  int x = c.x, y = c.y;
  if (c.send_event || parent_ != x_.Root()) {
    ::Window child = 0;
    XTranslateCoordinates(x_.Get(), window_, x_.Root(), 0, 0, &x, &y, &child);
  }
  return {ToLogical(x, scale_), ToLogical(y, scale_)};
}

bool X11Window::Received(XEvent& x, InputEvent& e) {
  e = {};
  e.window = this;
  switch (x.type) {
    case Expose:
      // The image holds what the window showed; the form has nothing to repaint. Both are in
      // device pixels.
      if (!image_) return false;
      image_->Put(
          window_, gc_,
          {x.xexpose.x, x.xexpose.y, x.xexpose.x + x.xexpose.width, x.xexpose.y + x.xexpose.height},
          x.xexpose.count == 0);
      if (x.xexpose.count == 0) XFlush(x_.Get());
      return false;
    case ConfigureNotify: {
      if (!shown_ || x.xconfigure.serial < moved_serial_) return false;
      const TPoint at = RootPositionOf(x.xconfigure);
      if (at == at_) return false;
      at_ = at;
      e.kind = InputEvent::Moved;
      e.x = at.X;
      e.y = at.Y;
      return true;
    }
    case ReparentNotify:
      if (!x.xany.send_event) parent_ = x.xreparent.parent;
      return false;
    case DestroyNotify:
      // Only the server's own: any client may send one.
      if (x.xany.send_event || x.xdestroywindow.window != window_) return false;
      Destroyed();
      e.kind = InputEvent::Close;
      return true;
    case MapNotify:
    case UnmapNotify:
      // Mapped or unmapped from outside (minimised, restored) while the form is shown.
      if (!shown_ || x.xany.serial < shown_serial_ || x.xany.send_event) return false;
      if (x.type == UnmapNotify) {
        backend_.Stack().Remove(*this);
        e.kind = InputEvent::Hidden;
      } else {
        backend_.Stack().Raise(*this);
        e.kind = InputEvent::Shown;
      }
      return true;
    case ClientMessage:
      if (x.xclient.message_type != x_.atoms().wm_protocols ||
          Atom(x.xclient.data.l[0]) != x_.atoms().wm_delete_window)
        return false;
      e.kind = InputEvent::Close;
      return true;
    default: return false;
  }
}

}  // namespace kiv
