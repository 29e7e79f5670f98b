// Errors from handlers around a modal showing: while the other windows are disabled, inside the
// nested loop, and while the showing ends. Every error reaches the caller of ShowModal, and the
// windows are left as if the showing had ended normally.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "tests/platform/modal_fixture.h"

using namespace kiv;

namespace {

// The dialog also holds `spot` (right of OK) and `nest` (right of cancel), whose press shows
// `inner` modally. `inner` at (600, 300) is covered by `inner_spot`. The main window's opener has
// been pressed: the script that a test adds runs inside the dialog's showing.
class ModalError : public Modal {
 protected:
  void SetUp() override {
    Modal::SetUp();
    spot = &Add(*dialog, "spot", {88, 10, 98, 35});
    nest = &Add(*dialog, "nest", {88, 40, 98, 65});
    app.CreateForm(inner);
    inner->SetName("inner");
    inner->SetLeft(600);
    inner->SetTop(300);
    inner->SetClientWidth(60);
    inner->SetClientHeight(60);
    inner_spot = &Add(*inner, "inner_spot", {0, 0, 60, 60});
    const auto once = [](bool& armed, const char* what) {
      if (std::exchange(armed, false)) throw std::runtime_error(what);
    };
    ok->OnClick = [=, this](TObject*) { once(click_throws, "click"); };
    spot->OnLeave = [=, this] { once(spot_leave_throws, "spot leave"); };
    opener->OnLeave = [=, this] { once(opener_leave_throws, "opener leave"); };
    inner_spot->OnLeave = [=, this] { once(inner_leave_throws, "inner leave"); };
    nest->OnDown = [this] {
      try {
        log.Add("inner result " + std::to_string(inner->ShowModal()));
      } catch (const std::runtime_error& e) {
        if (!catch_inner) throw;
        log.Add(std::string("caught ") + e.what());
      }
    };
    backend.Click(*main, 20, 20);
  }

  // Runs the script; the message of the error that left the loop, or "" when none did.
  std::string RunCatching() {
    try {
      RunScript();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  // No showing is left, every window takes input again, and nothing holds the pointer.
  void ExpectEnded() {
    for (TForm* f : {dialog, inner}) {
      EXPECT_FALSE(f->Visible()) << f->Name();
      EXPECT_FALSE(f->Modal()) << f->Name();
      EXPECT_FALSE(backend.IsShown(*f)) << f->Name();
    }
    for (TForm* f : {main, dialog, inner}) {
      EXPECT_TRUE(f->Enabled()) << f->Name();
      EXPECT_EQ(f->Captured(), nullptr) << f->Name();
    }
    EXPECT_EQ(app.ActiveModal(), nullptr);
    EXPECT_FALSE(backend.MouseCaptured());
    EXPECT_EQ(backend.FocusedWindow(), main);
  }

  // The dialog can be shown and ended again.
  void ExpectShownAgain() {
    log.Clear();
    backend.Click(*main, 20, 20);
    backend.Click(*dialog, 20, 50);  // cancel
    EXPECT_EQ(RunCatching(), "");
    EXPECT_EQ(Results(), std::vector<std::string>{"result 2"});
    ExpectEnded();
  }

  LogControl* spot = nullptr;
  LogControl* nest = nullptr;
  TForm* inner = nullptr;
  LogControl* inner_spot = nullptr;

 public:
  bool click_throws = false;
  bool spot_leave_throws = false;
  bool opener_leave_throws = false;
  bool inner_leave_throws = false;
  bool catch_inner = false;
};

// The pointer rests on `spot` when Enter clicks the focused OK, so the hiding at the end of the
// showing tells `spot` that the pointer left.
struct Failure {
  const char* name;
  bool click, spot_leave, opener_leave;
  const char* error;   // what reaches the caller
  const char* logged;  // the last line that mentions the dialog's controls
};

const Failure kFailures[] = {
    {"NoError", false, false, false, "", "result 1"},
    {"LeaveWhileTheShowingEnds", false, true, false, "spot leave", "spot leave"},
    {"ClickInTheLoop", true, false, false, "click", "spot leave"},
    // The loop's error wins over the one from ending the showing, which still ends.
    {"ClickAndLeave", true, true, false, "click", "spot leave"},
    // Disabling the main window tells its hovered control that the pointer left.
    {"LeaveWhileDisablingTheOthers", false, false, true, "opener leave", "opener leave"},
};

class ModalFailure : public ModalError, public testing::WithParamInterface<Failure> {};

TEST_P(ModalFailure, ReachesTheCallerAfterTheShowingEnded) {
  const Failure& f = GetParam();
  click_throws = f.click;
  spot_leave_throws = f.spot_leave;
  opener_leave_throws = f.opener_leave;
  backend.Move(*dialog, 90, 20);  // onto spot
  backend.Key(Key::Return);
  EXPECT_EQ(RunCatching(), f.error);
  const auto lines = log.Only({"spot", "opener leave", "result"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), f.logged);
  ExpectEnded();
  ExpectShownAgain();
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalFailure, testing::ValuesIn(kFailures),
                         [](const auto& p) { return std::string(p.param.name); });

// A dialog shown from a dialog: the inner showing's error, caught by the handler that started it
// or not, leaves the outer showing in its state before.
class ModalNestedFailure : public ModalError, public testing::WithParamInterface<bool> {};

TEST_P(ModalNestedFailure, LeavesTheOuterShowingAsItWas) {
  catch_inner = GetParam();
  inner_leave_throws = true;
  backend.Click(*dialog, 90, 50);  // nest: shows inner
  backend.Move(*inner, 30, 30);
  backend.CloseWindow(*inner);
  if (!catch_inner) {
    EXPECT_EQ(RunCatching(), "inner leave");
    EXPECT_TRUE(log.Only({"result"}).empty());
    ExpectEnded();
    ExpectShownAgain();
    return;
  }
  backend.Action([this] {
    EXPECT_EQ(app.ActiveModal(), dialog);
    EXPECT_TRUE(dialog->Modal());
    EXPECT_TRUE(dialog->Enabled());
    EXPECT_FALSE(main->Enabled());
    EXPECT_FALSE(inner->Visible());
    EXPECT_FALSE(inner->Enabled());  // as the outer showing left it
    EXPECT_EQ(backend.FocusedWindow(), dialog);
  });
  backend.Click(*dialog, 20, 20);  // OK
  EXPECT_EQ(RunCatching(), "");
  EXPECT_EQ(log.Only({"caught", "result"}),
            (std::vector<std::string>{"caught inner leave", "result 1"}));
  ExpectEnded();
  ExpectShownAgain();
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalNestedFailure, testing::Bool(),
                         [](const auto& p) { return p.param ? "Caught" : "Uncaught"; });

// The hiding at the end of a showing tells the control under the pointer that it left; its
// handler shows another dialog, which runs to its end before the first showing finishes ending.
TEST_F(ModalError, LeaveHandlerShowsAnotherDialogWhileTheShowingEnds) {
  spot->OnLeave = [this] {
    spot->OnLeave = nullptr;
    log.Add("inner result " + std::to_string(inner->ShowModal()));
    EXPECT_TRUE(dialog->Enabled());  // the inner showing disabled it and enabled it again
  };
  backend.Move(*dialog, 90, 20);  // onto spot
  backend.Key(Key::Return);
  backend.Action([this] {
    EXPECT_EQ(app.ActiveModal(), inner);
    EXPECT_FALSE(main->Enabled());
    EXPECT_FALSE(dialog->Enabled());
  });
  backend.CloseWindow(*inner);
  EXPECT_EQ(RunCatching(), "");
  EXPECT_EQ(log.Only({"inner result", "result"}),
            (std::vector<std::string>{"inner result 2", "result 1"}));
  ExpectEnded();
  ExpectShownAgain();
}

}  // namespace
