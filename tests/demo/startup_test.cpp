// The program's start: the main window at once, the dialogs at the loop's first turn, after the
// first frame and before any input, with the keyboard choice on them too.

#include "demo/startup.h"

#include "tests/demo/demo_fixture.h"

using namespace kiv;

namespace {

class StartTest : public DemoTest, public ::testing::WithParamInterface<bool> {
 protected:
  void CreateWindows() override { StartDemoWindows(*app, GetParam()); }

  // Whether every grid of every window takes the keyboard focus as the choice says.
  void ExpectKeyboard(const char* when) {
    for (const auto& form : app->Forms()) {
      for (const auto& control : form->Controls()) {
        if (auto* grid = dynamic_cast<TKivArrayBtn*>(control.get())) {
          EXPECT_EQ(grid->TabStop(), GetParam()) << when << ": " << grid->Name();
        }
      }
    }
  }
};

// A click that waits for the loop when it starts opens the pen-width dialog: the dialogs exist
// before the first input is dispatched.
TEST_P(StartTest, TheDialogsComeBeforeTheFirstInput) {
  EXPECT_EQ(app->Forms().size(), 1u);
  EXPECT_EQ(penwidthform, nullptr);
  EXPECT_EQ(colorform, nullptr);
  ExpectKeyboard("the main window alone");
  OpenPenWidth();
  Check([this] {
    ASSERT_NE(penwidthform, nullptr);
    EXPECT_TRUE(penwidthform->Visible());
    EXPECT_EQ(app->Forms().size(), 3u);
    ExpectKeyboard("in the dialog");
    penwidthform->SetModalResult(mrCancel);
  });
  Run();
  EXPECT_FALSE(penwidthform->Visible());
}

INSTANTIATE_TEST_SUITE_P(Keyboard, StartTest, ::testing::Bool());

}  // namespace
