// The X11 backend's windows on a real X server (a private Xvfb): the controls draw straight into
// the image that the server reads, so no pixel of it may change while a put of it is in flight.

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"
#include "tests/support/xvfb_server.h"

// After the test framework: Xlib's macros (None, Bool, ...) would break its headers.
#include "platform/backends/x11/x11_backend.h"
#include "platform/backends/x11/x11_window.h"

#include <X11/Xatom.h>

using namespace kiv;

namespace {

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not installed";
    backend_.emplace(1);
    backend_->AuditPuts();
    app_.SetBackend(&*backend_);
    app_.CreateForm(form_);
    form_->SetClientWidth(200);
    form_->SetClientHeight(100);
    box_ = &static_cast<TPaintBox&>(form_->InsertControl(std::make_unique<TPaintBox>(form_)));
    box_->SetBounds(10, 10, 180, 80);
    // Each paint differs from the last: a torn frame is one whose pixels changed under its put.
    box_->OnPaint = [this](TObject*) {
      box_->Canvas().SetBrushColor(TColor(0x00102030 + 0x010101 * (paints_++ % 64)));
      box_->Canvas().FillRect({0, 0, 180, 80});
    };
  }
  void TearDown() override {
    if (!backend_) return;
    app_.DestroyForms();
  }

  XvfbServer server_;
  std::optional<X11Backend> backend_;
  TApplication app_;
  TForm* form_ = nullptr;
  TPaintBox* box_ = nullptr;
  int paints_ = 0;
};

// Each case shows the form and presents, then draws again at once, without reading input in
// between: the second drawing must wait for the server to read the first frame.
TEST_F(X11WindowTest, NothingIsDrawnIntoAFrameInFlight) {
  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      // Showing puts the whole image, filled in the form's colour; the first repaint follows.
      {"first paint after showing", [] {}},
      {"a repaint right after a present",
       [this] {
         box_->Invalidate();
         app_.Flush();
         box_->Invalidate();
       }},
      {"drawing from a handler right after a present",
       [this] {
         box_->Invalidate();
         app_.Flush();
         box_->Canvas().SetBrushColor(clRed);
         box_->Canvas().FillRect({0, 0, 50, 50});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t torn_before = backend_->TornFrames();
    form_->Show();
    c.draw();
    app_.Flush();
    EXPECT_EQ(backend_->TornFrames(), torn_before);
    form_->Hide();
    app_.Flush();
  }
  EXPECT_GT(paints_, 3);
}

// The sides in the window's _NET_WM_ICON, in their order, as another client reads them.
std::vector<long> IconSides(const TForm& form) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {-1};
  const ::Window w = static_cast<const X11Window*>(form.Window())->Handle();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> sides;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data) {
    const long* values = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i + 1 < count; i += 2 + std::size_t(values[i] * values[i + 1]))
      sides.push_back(values[i]);
    XFree(data);
  }
  XCloseDisplay(d);
  return sides;
}

// The platform draws no icon of its own: a window has the one the program gave, the drawing
// for the screen's scale first and the smallest after it, and none when the program gave none.
TEST_F(X11WindowTest, TheWindowHasTheIconTheProgramGaveAndNoneOtherwise) {
  // Shown and presented, with the put's completion awaited: the server has every request made
  // for the window before it.
  const auto shown = [](TApplication& app, TForm& form, X11Backend& backend) {
    form.Show();
    app.Flush();
    backend.TornFrames();
    return IconSides(form);
  };
  EXPECT_EQ(shown(app_, *form_, *backend_), std::vector<long>{});
  const auto square = [](std::int32_t side) {
    return kiv::IconImage{side, std::vector<std::uint32_t>(std::size_t(side * side), 0xFF808080u)};
  };
  app_.SetIcon({square(16), square(32)});
  TForm* given = nullptr;
  app_.CreateForm(given);
  EXPECT_EQ(shown(app_, *given, *backend_), std::vector<long>{16});
  app_.DestroyForms();

  X11Backend dense(2);
  dense.AuditPuts();
  TApplication dense_app;
  dense_app.SetIcon({square(16), square(32)});
  dense_app.SetBackend(&dense);
  TForm* dense_form = nullptr;
  dense_app.CreateForm(dense_form);
  EXPECT_EQ(shown(dense_app, *dense_form, dense), (std::vector<long>{32, 16}));
  dense_app.DestroyForms();
}

// The backend keeps a copy of the drawings that its windows may carry, and of no other: the one
// for each scale up to its own and the smallest.
TEST_F(X11WindowTest, TheBackendKeepsOnlyTheDrawingsItsWindowsMayCarry) {
  const auto drawings = [](const std::vector<std::int32_t>& sides) {
    kiv::WindowIcon icon;
    for (const std::int32_t side : sides)
      icon.push_back({side, std::vector<std::uint32_t>(std::size_t(side * side), 0xFF808080u)});
    return icon;
  };
  const struct {
    std::int32_t scale;
    std::vector<std::int32_t> given, kept;
  } cases[] = {
      {1, {16, 32, 48}, {16}},
      {2, {16, 32, 48}, {16, 32}},
      {3, {16, 32, 48}, {16, 32, 48}},
      {2, {16, 48}, {16}},  // no drawing for scale 2: the smallest stands in
      {3, {16, 48}, {16, 48}},
      {1, {}, {}},
  };
  for (const auto& c : cases) {
    X11Backend backend(c.scale);
    backend.SetIcon(drawings(c.given));
    std::vector<std::int32_t> kept;
    for (const kiv::IconImage& image : backend.Icon()) kept.push_back(image.side);
    EXPECT_EQ(kept, c.kept) << "scale " << c.scale << ", " << c.given.size() << " drawings";
  }
}

}  // namespace
