// Windows stay on the screen: every position a form is shown or moved at is kept inside the
// backend's work area, whether the program, a description or the window system gave it, and the
// scale is fitted to the main window before its window is made.
#include "platform/ui/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/virtual_screen.h"
#include "platform/ui/application.h"

using namespace kiv;

namespace {

TEST(Placement, KeepInsideMovesTheLeastDistance) {
  const TRect area{40, 30, 640, 480};  // 600 x 450
  const struct {
    const char* what;
    TPoint at;
    std::int32_t width, height;
    TPoint expected;
  } cases[] = {
      {"inside", {100, 100}, 200, 100, {100, 100}},
      {"left of it", {-221, 100}, 200, 100, {40, 100}},
      {"above it", {100, -197}, 200, 100, {100, 30}},
      {"beyond the right", {5104, 100}, 200, 100, {440, 100}},
      {"below", {100, 3082}, 200, 100, {100, 380}},
      {"both far", {5104, 3082}, 189, 238, {451, 242}},
      {"exactly filling it", {0, 0}, 600, 450, {40, 30}},
      {"wider than it", {300, 100}, 762, 100, {40, 100}},
      {"taller than it", {100, 300}, 200, 595, {100, 30}},
      {"larger, far off", {-5000, 9000}, 762, 595, {40, 30}},
      {"at the ends of 32 bits", {INT32_MAX, INT32_MIN}, 200, 100, {440, 30}},
      {"nothing known of the screen", {-221, -197}, 762, 595, {-221, -197}},
  };
  for (const auto& c : cases) {
    const TRect where = std::string(c.what) == "nothing known of the screen" ? TRect{} : area;
    const TPoint got = KeepInside(c.at, c.width, c.height, where);
    EXPECT_EQ(got, c.expected) << c.what << ": at " << got.X << "," << got.Y;
  }
}

TEST(Placement, LogicalAreaKeepsWholeLogicalPixelsInsideTheDeviceArea) {
  const struct {
    TRect device;
    std::int32_t scale;
    TRect expected;
  } cases[] = {
      {{0, 0, 1920, 1080}, 1, {0, 0, 1920, 1080}},
      {{0, 0, 1920, 1080}, 2, {0, 0, 960, 540}},
      {{0, 24, 1920, 1080}, 2, {0, 12, 960, 540}},
      {{1, 25, 1919, 1079}, 2, {1, 13, 959, 539}},  // a half pixel at either end stays out
      {{-3, -3, 3, 3}, 2, {-1, -1, 1, 1}},
      {{0, 0, 320, 200}, 3, {0, 0, 106, 66}},
  };
  for (const auto& c : cases) {
    const TRect got = LogicalArea(c.device, c.scale);
    EXPECT_EQ(got, c.expected) << c.device.Left << "," << c.device.Top << " " << c.device.Right
                               << "," << c.device.Bottom << " at " << c.scale << ": " << got.Left
                               << "," << got.Top << " " << got.Right << "," << got.Bottom;
  }
}

// A headless screen of 1280 x 1024 with a desktop whose panels leave the area below, and that
// records what it was told of the main window.
class PanelledBackend : public HeadlessBackend {
 public:
  TRect WorkArea() const override { return area; }
  void FitMainWindow(std::int32_t width, std::int32_t height) override {
    fitted.push_back(std::to_string(width) + "x" + std::to_string(height) +
                     (made ? " after a window" : ""));
  }
  std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                             std::int32_t height) override {
    made = true;
    return HeadlessBackend::CreateWindow(form, width, height);
  }

  TRect area{40, 30, 640, 480};
  std::vector<std::string> fitted;
  bool made = false;
};

class KeptOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    app.SetBackend(&backend);
    app.CreateForm(main);
    main->SetClientWidth(200);
    main->SetClientHeight(100);
    app.CreateForm(dialog);
    dialog->SetClientWidth(189);
    dialog->SetClientHeight(238);
  }
  static TPoint Where(const TForm& form) { return VirtualScreen::PositionOf(form); }
  void RunScript() {
    while (app.ProcessMessages(true)) {
    }
  }

  PanelledBackend backend;
  TApplication app;
  TForm* main = nullptr;
  TForm* dialog = nullptr;
};

TEST_F(KeptOnScreen, ShowingKeepsTheStoredPositionInsideTheWorkArea) {
  const struct {
    const char* what;
    TPosition position;
    TPoint stored, expected;
  } cases[] = {
      {"designed, inside", poDesigned, {100, 100}, {100, 100}},
      {"designed, off the top-left", poDesigned, {-221, -197}, {40, 30}},
      {"designed, off the bottom-right", poDesigned, {5000, 3000}, {440, 380}},
      {"centred in the work area, not the screen", poScreenCenter, {0, 0}, {240, 205}},
  };
  for (const auto& c : cases) {
    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->SetPosition(c.position);
    form->SetLeft(c.stored.X);
    form->SetTop(c.stored.Y);
    form->Show();
    EXPECT_EQ(TPoint(form->Left(), form->Top()), c.expected) << c.what;
    EXPECT_EQ(Where(*form), c.expected) << c.what << ": the window itself";
    form->Hide();
  }
}

TEST_F(KeptOnScreen, AFormLargerThanTheWorkAreaStartsAtItsTopLeft) {
  main->SetClientWidth(762);
  main->SetClientHeight(595);
  main->SetLeft(-221);
  main->SetTop(300);
  main->Show();
  EXPECT_EQ(Where(*main), TPoint(40, 30));
}

TEST_F(KeptOnScreen, TheProgramsMovesOfAShownWindowAreKeptInside) {
  main->SetLeft(100);
  main->SetTop(100);
  main->Show();
  main->SetLeft(-50);
  EXPECT_EQ(Where(*main), TPoint(40, 100));
  main->SetTop(4000);
  EXPECT_EQ(Where(*main), TPoint(40, 380));
  EXPECT_EQ(TPoint(main->Left(), main->Top()), TPoint(40, 380));
}

// The window system reports a position anywhere (a synthetic ConfigureNotify from another client,
// a window manager's placement): the form believes it, and a dialog placed beside the form from
// that position still opens on the screen, also as a modal showing.
TEST_F(KeptOnScreen, ADialogBesideAnOwnerReportedOffTheScreenOpensInside) {
  main->SetLeft(100);
  main->SetTop(100);
  main->Show();
  backend.MoveWindowTo(*main, 5000, 3000);
  backend.Action([&] {
    EXPECT_EQ(TPoint(main->Left(), main->Top()), TPoint(5000, 3000));
    dialog->SetLeft(main->Left() + 104);
    dialog->SetTop(main->Top() + 82);
    backend.Action([&] {
      EXPECT_TRUE(dialog->Visible());
      EXPECT_EQ(Where(*dialog), TPoint(451, 242));
      dialog->SetModalResult(mrCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
  });
  RunScript();
  EXPECT_FALSE(dialog->Visible());
  EXPECT_TRUE(main->Enabled());
}

TEST_F(KeptOnScreen, TheBackendHearsOfTheMainWindowOnceBeforeAnyWindowIsMade) {
  EXPECT_EQ(backend.fitted, std::vector<std::string>{"0x0"});
  // Forms taken before the backend was set: the main form's size is the one loaded by then.
  PanelledBackend later;
  TApplication second;
  TForm* form = nullptr;
  second.CreateForm(form);
  form->SetClientWidth(762);
  form->SetClientHeight(595);
  TForm* other = nullptr;
  second.CreateForm(other);
  second.SetBackend(&later);
  EXPECT_EQ(later.fitted, std::vector<std::string>{"762x595"});
}

}  // namespace
