// What drawing keeps between calls belongs to one graphics context, which the application owns
// and which outlives its windows: applications made one after the other draw the same pixels,
// windows that an application hides as it goes still draw their text, and a control that has no
// window to give it a context refuses text clearly. Run under the sanitizer build, any use of a
// freed font, glyph or run fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "control/kivArrayBtn.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

namespace kiv {}
using namespace kiv;

namespace {

// One application with one 2 x 2 grid whose cells carry a caption and a rounded frame, shown,
// painted and with the pointer resting on cell 1.
struct OneApplication {
  OneApplication() {
    app.SetBackend(&backend);
    app.CreateForm(form);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    grid = static_cast<TKivArrayBtn*>(&form->InsertControl(std::make_unique<TKivArrayBtn>(form)));
    grid->onBtnPaint = [this](TObject*, Byte n, TBtnStatus) {
      TCanvas& c = grid->Canvas();
      const TRect r = grid->GetBtnRect(n);
      c.SetBrushStyle(bsClear);
      c.RoundRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3, 8, 8);
      c.TextOut(r.Left + 6, r.Top + 6, n == 1 ? "Hg" : "load");
    };
    form->Show();
    app.Flush();
    const TRect cell = grid->GetBtnRect(1);
    backend.Move(*form, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    while (app.ProcessMessages(true)) {
    }
  }

  HeadlessBackend backend;
  TApplication app;
  TForm* form = nullptr;
  TKivArrayBtn* grid = nullptr;
};

Bitmap Pixels(TForm& form) { return form.ClientBitmap(); }

std::int32_t Differing(const Bitmap& a, const Bitmap& b) {
  std::int32_t n = 0;
  for (std::int32_t y = 0; y < a.Height(); ++y)
    for (std::int32_t x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

}  // namespace

TEST(SharedState, ApplicationsOneAfterTheOtherDrawTheSamePixels) {
  auto first = std::make_unique<OneApplication>();
  ASSERT_EQ(first->grid->HotBtn(), 1);
  const Bitmap before = Pixels(*first->form);
  first.reset();
  auto second = std::make_unique<OneApplication>();
  const Bitmap after = Pixels(*second->form);
  ASSERT_EQ(after.Width(), before.Width());
  ASSERT_EQ(after.Height(), before.Height());
  EXPECT_EQ(Differing(before, after), 0);
  // Text was drawn at all: the caption's cell holds more than its face and frame colours.
  const TRect cell = second->grid->GetBtnRect(1);
  std::int32_t dark = 0;
  for (std::int32_t y = cell.Top; y < cell.Bottom; ++y)
    for (std::int32_t x = cell.Left; x < cell.Right; ++x) dark += (after.Pixel(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 10);
}

// Each application has its own context: both draw alike side by side.
TEST(SharedState, TwoApplicationsSideBySideDrawTheSamePixels) {
  OneApplication a, b;
  EXPECT_NE(&a.app.Graphics(), &b.app.Graphics());
  EXPECT_EQ(Differing(Pixels(*a.form), Pixels(*b.form)), 0);
}

// An application that lives until the program ends hides its windows as it goes: the hot cell
// hears that the pointer left and is drawn again, caption and all, while the fonts are still
// there. The child process must end cleanly (the sanitizer build ends it otherwise).
TEST(SharedStateDeathTest, AnApplicationDestroyedAtExitStillDrawsItsText) {
  EXPECT_EXIT(
      {
        // Made before anything draws, so that it goes after whatever drawing makes.
        static std::unique_ptr<OneApplication> lasting;
        static bool exiting = false;
        lasting = std::make_unique<OneApplication>();
        if (lasting->grid->HotBtn() != 1) std::exit(2);
        lasting->grid->onBtnPaint = [paint = lasting->grid->onBtnPaint](TObject* sender, Byte n,
                                                                        TBtnStatus status) {
          paint(sender, n, status);
          if (exiting) std::fprintf(stderr, "cell %d drawn at exit\n", int(n));
        };
        exiting = true;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "cell 1 drawn at exit");
}

// A control outside any window has no graphics context: text is refused with the platform's
// error, and nothing is drawn or measured.
TEST(SharedState, TextWithoutAWindowIsRefusedClearly) {
  TKivArrayBtn lone(nullptr);
  lone.SetName("lone");
  TCanvas& canvas = lone.Canvas();
  const struct {
    const char* what;
    void (*call)(TCanvas&);
  } cases[] = {
      {"TextOut", [](TCanvas& c) { c.TextOut(0, 0, "x"); }},
      {"TextWidth", [](TCanvas& c) { (void)c.TextWidth("x"); }},
      {"TextHeight", [](TCanvas& c) { (void)c.TextHeight("x"); }},
  };
  for (const auto& k : cases) {
    try {
      k.call(canvas);
      ADD_FAILURE() << k.what << " did not throw";
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Control 'lone' has no parent window") << k.what;
    }
  }
}
