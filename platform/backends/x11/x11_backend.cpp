#include "platform/backends/x11/x11_backend.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/backends/x11/x11_display.h"
#include "platform/backends/x11/x11_input.h"
#include "platform/backends/x11/x11_scale.h"
#include "platform/backends/x11/x11_window.h"
#include "platform/ui/loop_source.h"
#include "platform/ui/placement.h"

namespace kiv {

X11Backend::X11Backend(std::int32_t scale)
    : x_(std::make_unique<X11Display>()),
      input_(std::make_unique<X11Input>()),
      scale_(scale > 0 ? scale : ScaleOfDisplay(x_->Get())),
      named_scale_(scale > 0) {
  poll_lists_ = std::make_unique<PollLists>();
  char names[][21] = {"_NET_CURRENT_DESKTOP", "_NET_WORKAREA"};
  char* list[] = {names[0], names[1]};
  Atom atoms[2] = {};
  XInternAtoms(x_->Get(), list, 2, False, atoms);
  net_current_desktop_ = atoms[0];
  net_workarea_ = atoms[1];
  // A held key repeats as presses alone, without a release before each, as on other systems.
  XkbSetDetectableAutoRepeat(x_->Get(), True, nullptr);
}

X11Backend::~X11Backend() = default;

std::unique_ptr<NativeWindow> X11Backend::CreateWindow(TForm& form, std::int32_t width,
                                                       std::int32_t height) {
  windows_made_ = true;
  return std::make_unique<X11Window>(form, *this, *x_, width, height);
}

bool X11Backend::QueryPointer(TPoint& screen, NativeWindow*& window) {
  ::Display* d = x_->Get();
  ::Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  window = nullptr;
  if (!XQueryPointer(d, x_->Root(), &root, &child, &x, &y, &wx, &wy, &mask)) return false;
  screen = {ToLogical(x, scale_), ToLogical(y, scale_)};
  if (child == None) return true;  // on the bare root
  // The server names the top-level window under the pointer: one of ours when no window manager
  // framed it. A frame (or another program's window) leaves the stacking kept here to decide.
  XPointer found = nullptr;
  if (XFindContext(d, child, x_->Context(), &found) == 0) {
    auto* w = reinterpret_cast<X11Window*>(found);
    if (w->Shown()) window = w;
    return true;
  }
  window = stack_.At(screen);
  return true;
}

bool X11Backend::Next(InputEvent& e) {
  ::Display* d = x_->Get();
  XEvent x;
  XNextEvent(d, &x);
  if (x.type == x_->ShmCompletionType()) {
    x_->PutCompleted();
    return false;
  }
  X11Window* w = seen_;
  if (!w || x.xany.window != seen_window_) {
    XPointer found = nullptr;
    if (XFindContext(d, x.xany.window, x_->Context(), &found) != 0) return false;  // destroyed
    w = reinterpret_cast<X11Window*>(found);
    seen_window_ = x.xany.window, seen_ = w;
  }
  if (input_->Translate(x, e)) {
    e.window = w;
    if (scale_ > 1) {
      e.x = ToLogical(e.x, scale_);
      e.y = ToLogical(e.y, scale_);
    }
    return true;
  }
  return w->Received(x, e);
}

// The connection is read once per look: events already in Xlib's queue are taken from there,
// and after one that was no input (a put's completion) the connection is read again only if
// something was asked of the server since it was last read and flushed. Whatever came in since
// then wakes the wait, which looks again.
bool X11Backend::PollEvent(InputEvent& e) { return Look(e, false); }

bool X11Backend::Look(InputEvent& e, bool readable) {
  ::Display* d = x_->Get();
  // A read takes in everything that the connection holds, so while Xlib's queue is empty and
  // nothing was asked of the server since the last read, an event can only be waiting on the
  // socket itself: unless the wait has just said so, a poll tells whether a read would find
  // anything, for much less than a pass through Xlib.
  const auto read_through = [&] { return drained_ && NextRequest(d) == drained_at_; };
  if (!readable && read_through() && QLength(d) == 0) {
    ++polls_;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (poll(&p, 1, 0) == 0) return false;
  }
  bool read = false;
  for (;;) {
    if (QLength(d) == 0) {
      // Again only if handling an event asked something of the server, whose answer may have
      // brought events in with it.
      if (read && read_through()) break;
      read = true;
      Read();
      if (QLength(d) == 0) break;
    }
    if (Next(e)) return true;
  }
  return false;
}

// Sends the requests made so far and takes in whatever the connection holds. While Xlib's
// queue holds events XPending answers at once, neither sending the requests nor reading the
// connection: they are sent here, and the connection counts as unread, so that the next look
// reads it once the queue is empty.
void X11Backend::Read() {
  ::Display* d = x_->Get();
  if (QLength(d) > 0) {
    XFlush(d);
    drained_ = false;
    return;
  }
  ++reads_;
  XPending(d);
  drained_ = true, drained_at_ = NextRequest(d);
}

void X11Backend::FlushAndRead() { Read(); }

// Xlib's queue first: it may hold events read in with a reply, which no longer show on the
// connection. XPending, finding it empty, has also flushed the requests. The event loop polls
// just before it waits: when no request was made and no event queued since that poll found
// nothing, there is nothing to look at or flush, and the wait starts with the sleep.
Backend::WaitResult X11Backend::Wait(InputEvent& e, const LoopSources& sources) {
  ::Display* d = x_->Get();
  if (!waited_) {
    waited_ = true;
    // The requests go out with the look below: they were made since the connection was read.
    for (X11Window* w : std::exchange(without_cursor_, {})) w->SetFirstCursor();
  }
  bool look = !drained_ || NextRequest(d) != drained_at_ || QLength(d) > 0;
  bool readable = false;
  for (;;) {
    if (look && Look(e, readable)) return wrEvent;
    look = true;
    readable = WaitForInput(ConnectionNumber(x_->Get()), sources, *poll_lists_);
    if (!readable) return wrWoken;
  }
}

void X11Backend::SetIcon(const kiv::WindowIcon& icon) {
  icon_.clear();
  for (const kiv::IconImage& image : icon) {
    bool carried = &image == &icon.front();
    for (std::int32_t s = 1; s <= scale_ && !carried; ++s)
      carried = kiv::IconForScale(icon, s) == &image;
    if (carried) icon_.push_back(image);
  }
}

void X11Backend::CursorAfterFirstFrame(X11Window& w) {
  if (waited_) {
    w.SetFirstCursor();
    return;
  }
  if (std::find(without_cursor_.begin(), without_cursor_.end(), &w) == without_cursor_.end())
    without_cursor_.push_back(&w);
}

void X11Backend::NoCursorAfterFirstFrame(X11Window& w) { std::erase(without_cursor_, &w); }

void X11Backend::AuditPuts() { x_->AuditPuts(); }

std::int32_t X11Backend::TornFrames() {
  x_->AwaitPuts();
  return x_->TornFrames();
}

TRect X11Backend::ScreenRect() const {
  ::Display* d = x_->Get();
  return {0, 0, DisplayWidth(d, x_->Screen()) / scale_, DisplayHeight(d, x_->Screen()) / scale_};
}

TRect X11Backend::WorkArea() const {
  const TRect device =
      WorkAreaOfDisplay(x_->Get(), x_->Screen(), {net_current_desktop_, net_workarea_});
  return LogicalArea(device, scale_);
}

void X11Backend::FitMainWindow(std::int32_t width, std::int32_t height) {
  if (named_scale_ || windows_made_) return;
  const TRect area =
      WorkAreaOfDisplay(x_->Get(), x_->Screen(), {net_current_desktop_, net_workarea_});
  const std::int32_t fitting = FittingScale(scale_, width, height, area.Width(), area.Height());
  if (fitting == scale_) return;
  std::fprintf(
      stderr, "%s: %s\n", program_invocation_short_name,
      FittedScaleNote(scale_, fitting, width, height, area.Width(), area.Height()).c_str());
  scale_ = fitting;
}

}  // namespace kiv
