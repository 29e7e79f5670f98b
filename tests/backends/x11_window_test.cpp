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

}  // namespace
