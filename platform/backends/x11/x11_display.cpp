#include "platform/backends/x11/x11_display.h"

#include <X11/Xproto.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shmproto.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/backends/x11/x11_error.h"
#include "platform/backends/x11/x11_image.h"
#include "platform/ui/no_display.h"

namespace kiv {

// The handlers are the process's own (Xlib has one of each), so what they need lives here.
namespace {

struct ErrorState {
  int shm_major = -1;  // MIT-SHM's request code, -1 without it
  bool trapping = false;
  bool trapped = false;
  int puts_in_flight = 0;
  // Puts no longer waited for (AwaitPuts gave up on them), whose completions or errors come
  // first: the server answers requests in order.
  int puts_abandoned = 0;
  // Windows of ours that another client destroyed: requests already sent fail on them.
  std::vector<XID> gone;
  XContext context = 0;  // the display's, which holds every window of ours
};
ErrorState errors;

// A put was answered, by its completion or its error: the abandoned ones are answered first.
void PutAnswered() {
  if (errors.puts_abandoned > 0)
    --errors.puts_abandoned;
  else if (errors.puts_in_flight > 0)
    --errors.puts_in_flight;
}
std::string display_name;

// Errors that the backend causes knowingly and that mean nothing: focus given to a window that
// was unmapped in the meantime (by the user, or a dialog closed at once).
// Also any request about a window of ours that another client destroyed: the program learns of
// it from an event, which the errors of requests made meanwhile can overtake.
bool Expected(::Display* d, const XErrorEvent& e) {
  XPointer ours = nullptr;
  if ((e.error_code == BadWindow || e.error_code == BadDrawable) &&
      (XFindContext(d, e.resourceid, errors.context, &ours) == 0 ||
       std::find(errors.gone.begin(), errors.gone.end(), e.resourceid) != errors.gone.end()))
    return true;
  return e.request_code == X_SetInputFocus &&
         (e.error_code == BadMatch || e.error_code == BadWindow);
}

int OnError(::Display* d, XErrorEvent* e) {
  const bool shm = e->request_code == errors.shm_major;
  if (errors.trapping && shm && e->minor_code == X_ShmAttach) {
    errors.trapped = true;
    return 0;
  }
  // A put that failed sends no completion; nobody may wait for it.
  if (shm && e->minor_code == X_ShmPutImage) PutAnswered();
  if (Expected(d, *e)) return 0;
  char text[160] = "";
  XGetErrorText(d, e->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error: %s (request %d.%d, resource 0x%lx)\n",
               program_invocation_short_name, text, int(e->request_code), int(e->minor_code),
               e->resourceid);
  return 0;
}

// The server went away (it ended, or the connection broke). Nothing of the program can be
// shown any more; Xlib must not be called again, so no destructor runs either.
[[noreturn]] int OnIOError(::Display*) {
  std::fprintf(stderr, "%s: display lost: the connection to '%s' was closed\n",
               program_invocation_short_name, display_name.c_str());
  std::_Exit(1);
}

// The masks of a 24-bit TrueColor visual that the images can be written in, as X11PixelOrder.
bool OrderOf(const Visual& v, X11PixelOrder& order) {
  if (v.green_mask != 0xFF00) return false;
  if (v.red_mask == 0xFF0000 && v.blue_mask == 0xFF) {
    order = X11PixelOrder::Bgrx;
    return true;
  }
  if (v.red_mask == 0xFF && v.blue_mask == 0xFF0000) {
    order = X11PixelOrder::Rgbx;
    return true;
  }
  return false;
}

// The size of a pixel of this depth in the server's images; 0 when it has no such format.
int PixelBits(::Display* d, int depth) {
  int n = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &n);
  int bits = 0;
  for (int i = 0; i < n; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

// For each 8-bit value of a channel, its nearest value in the bits of `mask`, in place.
std::array<std::uint32_t, 256> ChannelTable(unsigned long mask) {
  std::array<std::uint32_t, 256> table{};
  if (mask == 0) return table;
  const int shift = __builtin_ctzl(mask);
  const std::uint32_t top = std::uint32_t(mask >> shift);  // all ones: TrueColor masks are runs
  for (std::uint32_t c = 0; c < 256; ++c) table[c] = (c * top + 127) / 255 << shift;
  return table;
}

const char* ClassName(int c) {
  switch (c) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    default: return "DirectColor";
  }
}

}  // namespace

X11Display::X11Display() {
  display_name = XDisplayName(nullptr);
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw EX11Backend(kiv::NoDisplayMessage(display_name.c_str()));
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIOError);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  context_ = XUniqueContext();
  errors.context = context_;
  try {
    ChooseVisual();
  } catch (...) {
    XCloseDisplay(display_);
    throw;
  }

  int major = 0, event = 0, error = 0;
  const char* no_shm = std::getenv("KIV_X11_NO_SHM");
  if ((!no_shm || std::string_view(no_shm) != "1") &&
      XQueryExtension(display_, "MIT-SHM", &major, &event, &error) &&
      XShmQueryExtension(display_)) {
    errors.shm_major = major;
    shm_completion_ = event + ShmCompletion;
    shm_usable_ = true;
  }

  // One round trip for all of them.
  static const char* names[] = {"WM_PROTOCOLS",
                                "WM_DELETE_WINDOW",
                                "_NET_WM_NAME",
                                "UTF8_STRING",
                                "_NET_WM_ICON",
                                "_NET_WM_PID",
                                "_NET_WM_WINDOW_TYPE",
                                "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_DIALOG",
                                "_NET_ACTIVE_WINDOW"};
  static_assert(sizeof names / sizeof *names == sizeof(Atoms) / sizeof(Atom));
  Atom values[sizeof names / sizeof *names] = {};
  XInternAtoms(display_, const_cast<char**>(names), int(sizeof names / sizeof *names), False,
               values);
  atoms_ = {values[0], values[1], values[2], values[3], values[4],
            values[5], values[6], values[7], values[8], values[9]};
}

X11Display::~X11Display() {
  if (arrow_) XFreeCursor(display_, arrow_);
  if (hand_) XFreeCursor(display_, hand_);
  if (own_colormap_) XFreeColormap(display_, colormap_);
  XCloseDisplay(display_);
  errors = {};
}

// A 24-bit TrueColor visual in 32-bit pixels is drawn into directly, the default one first. A
// server whose default visual is another depth may still offer one. Else the default visual,
// when it is TrueColor of another depth in 16- or 32-bit pixels (15, 16 or 30 bits), is drawn
// in the windows' own stores and converted when presented.
void X11Display::ChooseVisual() {
  Visual* v = DefaultVisual(display_, screen_);
  const int depth = DefaultDepth(display_, screen_);
  if (depth == 24 && v->c_class == TrueColor && OrderOf(*v, order_) &&
      PixelBits(display_, 24) == 32) {
    visual_ = v;
    depth_ = depth;
    colormap_ = DefaultColormap(display_, screen_);
    return;
  }
  XVisualInfo info{};
  if (XMatchVisualInfo(display_, screen_, 24, TrueColor, &info) && OrderOf(*info.visual, order_) &&
      PixelBits(display_, 24) == 32) {
    visual_ = info.visual;
    depth_ = 24;
    colormap_ = XCreateColormap(display_, root_, visual_, AllocNone);
    own_colormap_ = true;
    return;
  }
  const int bits = PixelBits(display_, depth);
  if (v->c_class != TrueColor || (bits != 16 && bits != 32))
    throw EX11Backend("the display '" + display_name + "' shows " + std::to_string(depth) +
                      "-bit " + ClassName(v->c_class) +
                      " colour, which the x11 backend does not draw on: it needs TrueColor of 15 "
                      "to 32 bits");
  visual_ = v;
  depth_ = depth;
  colormap_ = DefaultColormap(display_, screen_);
  order_ = X11PixelOrder::Masked;
  bits_per_pixel_ = bits;
  red_ = ChannelTable(v->red_mask);
  green_ = ChannelTable(v->green_mask);
  blue_ = ChannelTable(v->blue_mask);
}

void X11Display::BeginTrap() {
  errors.trapping = true;
  errors.trapped = false;
}

bool X11Display::EndTrap() {
  XSync(display_, False);
  errors.trapping = false;
  return !errors.trapped;
}

int& X11Display::PutsInFlight() { return errors.puts_in_flight; }

void X11Display::AwaitPuts() {
  if (errors.puts_in_flight <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + PutsWaitLimit;
  while (errors.puts_in_flight > 0) {
    XEvent e;
    if (XCheckTypedEvent(display_, shm_completion_, &e)) {
      PutCompleted();
      continue;
    }
    // Nothing yet: sleep until the server sends more. The error of a failed put also ends the
    // wait, through the error handler; a lost connection ends the program. A server that holds
    // the puts back (another client grabbed it) does not hold the program: past the limit the
    // puts are given up, and their completions, coming first, are let pass when they come. A
    // frame drawn meanwhile may show torn until the next one.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      errors.puts_abandoned += std::exchange(errors.puts_in_flight, 0);
      return;
    }
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    if (poll(&p, 1, int(left.count())) < 0 && errno != EINTR) return;
    XEventsQueued(display_, QueuedAfterReading);
  }
}

void X11Display::WindowGone(::Window w) {
  // A few at most in a program's life; the oldest go first.
  if (errors.gone.size() >= 64) errors.gone.erase(errors.gone.begin());
  errors.gone.push_back(w);
}

void X11Display::PutCompleted() {
  PutAnswered();
  if (sent_.empty()) return;
  const SentFrame frame = std::move(sent_.front());
  sent_.pop_front();
  if (frame.image && frame.image->Sum(frame.areas) != frame.sum) ++torn_;
}

void X11Display::FrameSent(const X11Image& image, std::vector<TRect> areas, std::uint64_t sum) {
  sent_.push_back({&image, std::move(areas), sum});
}

void X11Display::ImageGone(const X11Image& image) {
  for (SentFrame& f : sent_)
    if (f.image == &image) f.image = nullptr;
}

::Cursor X11Display::CursorFor(TCursor c) {
  if (c == crHandPoint) {
    if (!hand_) hand_ = XCreateFontCursor(display_, XC_hand2);
    return hand_;
  }
  if (!arrow_) arrow_ = XCreateFontCursor(display_, XC_left_ptr);
  return arrow_;
}

}  // namespace kiv
