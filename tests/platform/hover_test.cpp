// The hovered control after a handler has run: a control hears MouseEnter only while it is the
// one under the pointer, even when the MouseLeave handler of the previous one moved the hover on.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/platform/modal_fixture.h"

using namespace kiv;

namespace {

// Logs "<name> stale enter" for a MouseEnter that comes while another control, or none, is the
// window's hovered control.
class HoverCheck : public LogControl {
 public:
  HoverCheck(TForm* form, CallLog& log) : LogControl(form, log), form_(form), log_(log) {}
  void MouseEnter() override {
    LogControl::MouseEnter();
    if (form_->Hovered() != this) log_.Add(Name() + " stale enter");
  }

 private:
  TForm* form_;
  CallLog& log_;
};

class Hover : public Modal {
 protected:
  HoverCheck& AddChecked(const std::string& name, TRect r) {
    auto c = std::make_unique<HoverCheck>(main, log);
    c->SetName(name);
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return static_cast<HoverCheck&>(main->InsertControl(std::move(c)));
  }
};

// The pointer goes from `a` straight onto `b`; a's MouseLeave shows the dialog, which disables
// the main window and so ends the hover while b is about to be entered.
TEST_F(Hover, LeaveHandlerThatShowsADialogGetsNoStaleEnter) {
  HoverCheck& a = AddChecked("a", {70, 10, 100, 40});
  AddChecked("b", {100, 10, 130, 40});
  a.OnLeave = [&] {
    a.OnLeave = nullptr;
    log.Add("result " + std::to_string(dialog->ShowModal()));
  };
  backend.Move(*main, 80, 20);
  backend.Move(*main, 110, 20);
  backend.Click(*dialog, 20, 20);  // OK
  backend.Move(*main, 112, 20);
  RunScript();
  EXPECT_EQ(Results(), std::vector<std::string>{"result 1"});
  EXPECT_TRUE(log.Only({"a stale", "b stale"}).empty()) << log.Text();
}

// The leave handler moves the hover itself, by a move that it hands to the window.
TEST_F(Hover, LeaveHandlerThatMovesThePointerGetsNoStaleEnter) {
  HoverCheck& a = AddChecked("a", {70, 10, 100, 40});
  AddChecked("b", {100, 10, 130, 40});
  AddChecked("c", {130, 10, 160, 40});
  a.OnLeave = [&] {
    a.OnLeave = nullptr;
    InputEvent e;
    e.window = main->Window();
    e.x = 140;
    e.y = 20;
    main->HandleInput(e);  // onto c
  };
  backend.Move(*main, 80, 20);
  backend.Move(*main, 110, 20);
  RunScript();
  EXPECT_EQ(main->Hovered()->Name(), "c");
  EXPECT_TRUE(log.Only({"a stale", "b stale", "c stale"}).empty()) << log.Text();
}

// a's MouseLeave throws as the pointer goes straight onto b: the error passes out of the loop,
// and no control is left hovered that has not heard MouseEnter. The next move enters b.
TEST_F(Hover, LeaveHandlerThatThrowsLeavesNoUnenteredControlHovered) {
  HoverCheck& a = AddChecked("a", {70, 10, 100, 40});
  HoverCheck& b = AddChecked("b", {100, 10, 130, 40});
  a.OnLeave = [&] {
    a.OnLeave = nullptr;
    throw std::runtime_error("leave");
  };
  backend.Move(*main, 80, 20);
  backend.Move(*main, 110, 20);
  EXPECT_THROW(RunScript(), std::runtime_error);
  EXPECT_EQ(main->Hovered(), nullptr);
  EXPECT_TRUE(log.Only({"b enter"}).empty()) << log.Text();
  backend.Move(*main, 112, 20);
  RunScript();
  EXPECT_EQ(main->Hovered(), &b);
  EXPECT_EQ(log.Only({"b enter"}).size(), 1u) << log.Text();
  EXPECT_TRUE(log.Only({"a stale", "b stale"}).empty()) << log.Text();
}

}  // namespace
