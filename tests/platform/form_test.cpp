// A window's routing of the pointer and keys to its controls, its deferred repaint and what it
// presents, on the headless backend.
#include <gtest/gtest.h>
#include <malloc.h>

#include "platform/ui/bitbtn.h"
#include "platform/ui/paintbox.h"
#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

// Two overlapping controls: b, created later, lies on top of a where they meet (x 40 to 49).
class Routing : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    a = &Add(*main, "a", {10, 10, 50, 50});
    b = &Add(*main, "b", {40, 10, 90, 50});
    a->SetColor(clWhite);
    main->Show();
    app.Flush();
    log.Clear();
  }
  LogControl* a = nullptr;
  LogControl* b = nullptr;
};

TEST_F(Routing, EnterLeaveAndMovesInControlCoordinates) {
  backend.Move(*main, 20, 15);  // over a
  backend.Move(*main, 45, 20);  // over both: b is on top
  backend.Move(*main, 5, 5);    // the form's background
  backend.Move(*main, 30, 30);  // a again
  backend.Move(0, 0);           // off the window: it gets PointerLeft
  RunScript();
  EXPECT_EQ(Notices(),
            "a enter\na move 10,5\n"
            "a leave\nb enter\nb move 5,10\n"
            "b leave\n"
            "a enter\na move 20,20\n"
            "a leave\n");
}

TEST_F(Routing, LeftPressCapturesUntilReleaseRightDoesNot) {
  backend.Press(*main, 20, 20);           // left on a: captured
  backend.Move(*main, 60, 20);            // over b, still a's
  backend.Move(*main, 250, 20);           // outside the window, still a's
  backend.Release(*main, 250, 20);        // a's release; then the pointer has left the window
  backend.Press(*main, 20, 20, mbRight);  // right on a: not captured
  backend.Move(*main, 60, 20);
  backend.Release(*main, 60, 20, mbRight);
  RunScript();
  EXPECT_EQ(Notices(),
            "a enter\na move 10,10\na down left 10,10\n"
            "a leave\na move 50,10 L\n"
            "a move 240,10 L\n"
            "a up left 240,10\n"
            "a enter\na move 10,10\na down right 10,10\n"
            "a leave\nb enter\nb move 20,10\n"
            "b up right 20,10\n");
  EXPECT_FALSE(backend.MouseCaptured());
}

TEST_F(Routing, ReleaseOverAnotherControlEntersItAfterTheCapture) {
  backend.Press(*main, 20, 20);
  backend.Release(*main, 60, 20);
  RunScript();
  EXPECT_EQ(Notices(),
            "a enter\na move 10,10\na down left 10,10\n"
            "a leave\na move 50,10 L\na up left 50,10\nb enter\n");
}

TEST_F(Routing, DisabledControlsAreSkippedAndADisabledFormDropsInput) {
  b->SetEnabled(false);
  backend.Move(*main, 45, 20);  // b is on top but disabled: a gets it
  RunScript();
  EXPECT_EQ(Notices(), "a enter\na move 35,10\n");
  log.Clear();
  main->SetEnabled(false);  // the hovered control hears that the pointer is gone
  backend.Click(*main, 20, 20);
  RunScript();
  EXPECT_EQ(Notices(), "a leave\n");
}

TEST_F(Routing, ShownCursorIsTheHoveredControls) {
  a->SetCursor(crHandPoint);
  backend.Move(*main, 20, 20);
  RunScript();
  EXPECT_EQ(backend.Cursor(), crHandPoint);
  b->SetCursor(crHandPoint);  // not hovered: nothing shown changes
  b->SetCursor(crDefault);
  a->SetCursor(crDefault);  // hovered: shown at once, the default as the arrow
  EXPECT_EQ(backend.Cursor(), crArrow);
  a->SetCursor(crHandPoint);
  backend.Move(*main, 5, 5);
  RunScript();
  EXPECT_EQ(backend.Cursor(), crArrow);
}

TEST_F(Routing, InvalidateRepaintsOnTheLoopTurnAndPresentsOnlyTheDamage) {
  b->SetColor(clRed);  // a change of colour repaints b
  a->Invalidate();
  EXPECT_TRUE(log.lines.empty()) << "repaint must wait for the loop";
  backend.ClearFrames();
  app.ProcessMessages(false);
  // Background, then the controls that meet the damage, in stacking order.
  EXPECT_EQ(log.Text(), "a paint\nb paint\n");
  ASSERT_EQ(backend.Frames().size(), 1u);
  EXPECT_EQ(backend.Frames()[0].areas, (std::vector<TRect>{{10, 10, 90, 50}}));
  const Bitmap shot = backend.WindowImage(*main);
  EXPECT_EQ(Map(shot, {36, 8, 44, 11}, {{0x00F0F0F0, '.'}, {clWhite, 'w'}, {clRed, 'R'}}),
            "........\n"
            "........\n"
            "wwwwRRRR\n");
}

TEST_F(Routing, DirectDrawingIsPresentedAfterTheEventThatCausedIt) {
  a->OnDown = [this] {
    a->Canvas().SetBrushColor(clBlue);
    a->Canvas().FillRect({0, 0, 2, 3});
  };
  backend.Press(*main, 20, 20);
  backend.ClearFrames();
  ASSERT_TRUE(app.ProcessMessages(true));
  ASSERT_EQ(backend.Frames().size(), 1u);
  EXPECT_EQ(backend.Frames()[0].areas, (std::vector<TRect>{{10, 10, 12, 13}}));
  EXPECT_EQ(backend.WindowImage(*main).Pixel(11, 12), clBlue);
}

TEST_F(Routing, ScreenShowsPresentedWindowsOverGrey) {
  const Bitmap screen = backend.ScreenImage();
  EXPECT_EQ(screen.Pixel(99, 50), HeadlessBackend::kBackground);
  EXPECT_EQ(screen.Pixel(100, 50), 0x00F0F0F0u);
  EXPECT_EQ(screen.Pixel(110, 60), clWhite) << "a's colour";
}

TEST_F(Routing, ExposedRepaintsAndPresentsTheWholeWindow) {
  backend.ClearFrames();
  backend.Expose(*main);
  RunScript();
  EXPECT_EQ(log.Text(), "a paint\nb paint\n");
  ASSERT_EQ(backend.Frames().size(), 1u);
  EXPECT_EQ(backend.Frames()[0].areas, (std::vector<TRect>{{0, 0, 200, 100}}));
}

class Showing : public WindowTest {};

TEST_F(Showing, ScreenCentreAppliesAtTheFirstShowingOnly) {
  main->SetPosition(poScreenCenter);
  main->Show();
  EXPECT_EQ(main->Left(), (1280 - 200) / 2);
  EXPECT_EQ(main->Top(), (1024 - 100) / 2);
  main->Hide();
  main->SetLeft(7);
  main->Show();
  EXPECT_EQ(main->Left(), 7);
  EXPECT_EQ(backend.Windows(), std::vector<TForm*>{main});
}

class TabOrder : public WindowTest {};

TEST_F(TabOrder, FocusFollowsTabOrderAmongFocusableControls) {
  auto& x = Add<TBitBtn>(*main, "x", {0, 0, 20, 20});
  Add(*main, "plain", {0, 30, 20, 50});  // takes no focus
  auto& y = Add<TBitBtn>(*main, "y", {30, 0, 50, 20});
  auto& z = Add<TBitBtn>(*main, "z", {60, 0, 80, 20});
  x.SetTabOrder(2);
  y.SetTabOrder(0);
  z.SetTabOrder(1);
  main->Show();
  EXPECT_EQ(main->FocusedControl(), &y) << "the first in tab order gets the focus";
  struct Step {
    std::uint16_t key;
    TShiftState shift;
    TControl* focus;
  } steps[] = {{Key::Tab, 0, &z}, {Key::Tab, 0, &x}, {Key::Tab, 0, &y}, {Key::Tab, ssShift, &x}};
  for (const Step& s : steps) {
    backend.Key(s.key, s.shift);
    RunScript();
    EXPECT_EQ(main->FocusedControl(), s.focus) << "after " << s.key << " shift " << s.shift;
  }
}

TEST_F(TabOrder, SpaceAndEnterGoToTheFocusedControl) {
  auto& k = Add(*main, "k", {0, 0, 20, 20});
  k.focusable = true;
  main->Show();
  backend.Key(Key::Space);
  backend.Key(Key::Return);
  backend.Key(Key::Escape);  // no cancel button: the focused control gets it too
  RunScript();
  EXPECT_EQ(log.Only({"k key"}), (std::vector<std::string>{"k key 32", "k key 13", "k key 27"}));
}

// A focused control that is hidden or disabled hands the focus on to the next one in tab order,
// as Tab would: Space then goes there, never to a button nobody can see or use.
TEST_F(TabOrder, AControlThatCanNoLongerTakeTheFocusHandsItOn) {
  struct Case {
    const char* name;
    void (*lose)(TBitBtn&);
  } cases[] = {
      {"hidden", [](TBitBtn& b) { b.SetVisible(false); }},
      {"disabled", [](TBitBtn& b) { b.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& a = Add(*main, "a", {60, 0, 80, 20});
    auto& x = Add<TBitBtn>(*main, "x", {0, 0, 20, 20});
    auto& k = Add(*main, "k", {30, 0, 50, 20});
    a.focusable = k.focusable = true;
    x.OnClick = [this](TObject*) { log.Add("x click"); };
    main->Show();
    main->SetFocusedControl(&x);
    c.lose(x);
    EXPECT_EQ(main->FocusedControl(), &k);
    backend.Key(Key::Space);
    RunScript();
    EXPECT_EQ(log.Only({"x click", "k key"}), (std::vector<std::string>{"k key 32"}));
    main->Hide();
    main->RemoveControl(a);
    main->RemoveControl(x);
    main->RemoveControl(k);
    log.Clear();
  }
}

// The window that the backend makes for a form is where the form draws: its image is the backing
// store, whether the application had its backend before or after it took the form.
TEST(FormWindow, TheWindowsImageIsTheBackingStore) {
  for (const bool backend_first : {true, false}) {
    SCOPED_TRACE(backend_first ? "backend first" : "form first");
    HeadlessBackend backend;
    TApplication app;
    if (backend_first) app.SetBackend(&backend);
    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetColor(clYellow);
    form->SetClientWidth(30);
    EXPECT_EQ(form->Window() != nullptr, backend_first);
    app.SetBackend(&backend);
    ASSERT_NE(form->Window(), nullptr);
    EXPECT_EQ(&form->ClientBitmap(), &form->Window()->Image());
    form->SetClientHeight(20);
    EXPECT_EQ(form->Window()->Image().Bounds(), (TRect{0, 0, 30, 20}));
    // A hidden window's pixels are left alone until its first showing fills them.
    form->Show();
    EXPECT_EQ(form->ClientBitmap().Pixel(29, 19), ColorToRGB(clYellow));
    app.Flush();
    EXPECT_EQ(backend.WindowImage(*form).Pixel(0, 0), ColorToRGB(clYellow));
  }
}

// A form without a window keeps its size, and has pixels only once something asks for them: a
// form that a window description sizes gets its window next, and pixels made before it would
// only be thrown away. Once made, they follow the size and the colour as a window's image does.
TEST(FormWindow, AWindowlessFormMakesItsPixelsWhenFirstAskedFor) {
  const auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  HeadlessBackend backend;  // outlives the form's window
  TForm form(nullptr);
  form.SetColor(clYellow);
  auto& box = static_cast<TPaintBox&>(form.InsertControl(std::make_unique<TPaintBox>(&form)));
  box.SetBounds(0, 0, 10, 10);
  const std::size_t before = heap();
  form.SetClientWidth(2000);
  form.SetClientHeight(2000);  // 16 MB of pixels, if they were made now
  // Drawn where nobody can see it: the form is repainted whole when it is seen.
  box.Canvas().FillRect({0, 0, 10, 10});
  EXPECT_LT(heap() - before, std::size_t(1) << 20);
  EXPECT_EQ(form.ClientRect(), (TRect{0, 0, 2000, 2000}));

  form.SetClientWidth(30);
  form.SetClientHeight(20);
  EXPECT_EQ(form.ClientBitmap().Bounds(), (TRect{0, 0, 30, 20}));
  EXPECT_EQ(form.ClientBitmap().Pixel(29, 19), ColorToRGB(clYellow));
  form.ClientBitmap().SetPixel(0, 0, clRed);
  form.SetClientWidth(40);
  EXPECT_EQ(form.ClientBitmap().Bounds(), (TRect{0, 0, 40, 20}));
  EXPECT_EQ(form.ClientBitmap().Pixel(0, 0), ColorToRGB(clYellow));
  EXPECT_EQ(form.ClientBitmap().Pixel(39, 19), ColorToRGB(clYellow));

  // The window that comes later has the size, and the form's own pixels go.
  form.AttachWindow(backend);
  EXPECT_EQ(form.Window()->Image().Bounds(), (TRect{0, 0, 40, 20}));
  EXPECT_EQ(&form.ClientBitmap(), &form.Window()->Image());
}

// Entries and events still waiting for a window that is destroyed never reach it.
TEST_F(Routing, InputForDestroyedWindowsIsDropped) {
  main->Show();
  backend.Action([&] { app.DestroyForms(); });
  backend.Key(*main, Key::Space);
  backend.CloseWindow(*main);
  backend.Click(150, 80);
  RunScript();
  EXPECT_TRUE(app.Forms().empty());
  EXPECT_EQ(backend.Pending(), 0u);
}

TEST(PaintBox, PreparesCanvasFontAndSolidBrushBeforeOnPaint) {
  HeadlessBackend backend;
  TApplication app;
  app.SetBackend(&backend);
  TForm* form = nullptr;
  app.CreateForm(form);
  form->SetClientWidth(50);
  form->SetClientHeight(50);
  auto& box = static_cast<TPaintBox&>(form->InsertControl(std::make_unique<TPaintBox>(form)));
  box.SetBounds(5, 5, 20, 20);
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-13);
  box.SetFont(font);
  box.SetColor(clYellow);
  box.Canvas().SetBrushStyle(bsClear);
  std::string seen;
  box.OnPaint = [&](TObject* sender) {
    EXPECT_EQ(sender, &box);
    const TCanvas& c = box.Canvas();
    seen = c.Font().Name() + " " + std::to_string(c.Font().Height()) +
           (c.Brush().Style() == bsSolid ? " solid " : " clear ") +
           std::to_string(c.Brush().Color());
  };
  form->Show();
  app.Flush();
  EXPECT_EQ(seen, "Arial -13 solid " + std::to_string(clYellow));
}

}  // namespace
