// The accessibility tree of the demonstration, read headless: roles, names, states and extents
// computed from the live windows, the notices that announce changes, and the queued click.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/accessible.h"
#include "tests/demo/demo_fixture.h"

using namespace kiv;

namespace {

std::string Names(const AccessibleTree& tree, const AccessibleRef& ref) {
  std::string names;
  for (std::int32_t i = 0; i < tree.ChildCount(ref); ++i) {
    if (i) names += ", ";
    names += tree.Describe(tree.Child(ref, i)).name;
  }
  return names;
}

// Records the notices, as the bridge would hear them.
struct NoticeLog : AccessibleListener {
  std::vector<std::string> lines;
  void CellChanged(TControl& c, std::int32_t cell) override {
    lines.push_back("cell " + c.AccessibleName() + " " + std::to_string(cell));
  }
  void CellsChanged(TControl& c) override { lines.push_back("cells " + c.AccessibleName()); }
  void TextChanged(TControl& c) override { lines.push_back("text " + c.AccessibleName()); }
  void WindowShown(TForm& f, bool shown) override {
    lines.push_back((shown ? "shown " : "hidden ") + f.Caption());
  }
  void WindowActivated(TForm& f, bool active) override {
    lines.push_back((active ? "active " : "inactive ") + f.Caption());
  }
  void FocusMoved(TForm&) override {}
};

}  // namespace

class AccessibilityTest : public DemoTest {
 protected:
  void TearDown() override {
    app->SetAccessibility(nullptr);
    DemoTest::TearDown();
  }
  AccessibleRef Window(TForm& form) { return {&form}; }
  AccessibleRef Cell(TKivArrayBtn& control, std::int32_t n) {
    return {dynamic_cast<TForm*>(control.Owner()), &control, n};
  }
  // An assistive technology's click on a cell at this point of the script. The loop takes the
  // queued click at its next turn, which the expose after it gives.
  void Invoke(TKivArrayBtn& control, std::int32_t n) {
    Check([this, &control, n] { EXPECT_TRUE(tree().DoAction(Cell(control, n), 0)); });
    backend.Expose(*Form1);
  }
  AccessibleTree tree() const { return AccessibleTree(*app); }
};

TEST_F(AccessibilityTest, TheApplicationListsItsWindowsAndTheirControlsByName) {
  const AccessibleRef root;
  EXPECT_EQ(tree().Describe(root).role, arApplication);
  EXPECT_EQ(Names(tree(), root), "arraybutton examples, penwidth, colormixer");
  EXPECT_EQ(Names(tree(), Window(*Form1)),
            "tools, this project does nothing; it only demonstrates the arraybutton component, "
            "properties");
  EXPECT_EQ(Names(tree(), Window(*penwidthform)), "pen widths, OK, cancel");
  EXPECT_EQ(Names(tree(), Window(*colorform)), "red, green, blue, preview, OK, cancel");

  const struct {
    TControl* control;
    TAccRole role;
  } controls[] = {{Form1->mainbtn, arToolBar},  {Form1->PaintBox1, arLabel},
                  {Form1->propbtn, arPanel},    {penwidthform->BitBtn1, arPushButton},
                  {colorform->redbtn, arPanel}, {colorform->PaintBox1, arCanvas}};
  for (const auto& c : controls)
    EXPECT_EQ(tree().Describe({dynamic_cast<TForm*>(c.control->Owner()), c.control}).role, c.role)
        << c.control->Name();
}

TEST_F(AccessibilityTest, CellsAreNamedByTheirHost) {
  EXPECT_EQ(Names(tree(), {Form1, Form1->mainbtn}),
            "load, save, line, circle, ellipse, rect, roundrect");
  EXPECT_EQ(Names(tree(), {Form1, Form1->propbtn}), "pen width, colour");
  EXPECT_EQ(Names(tree(), {penwidthform, penwidthform->penwidthBtn}),
            "width 1, width 2, width 3, width 4, width 5, width 6");
  const std::string names[] = {"red", "green", "blue"};
  for (int channel = 0; channel < 3; ++channel) {
    TKivArrayBtn& column = Column(channel);
    ASSERT_EQ(tree().ChildCount({colorform, &column}), 20);
    EXPECT_EQ(tree().Describe(Cell(column, 0)).name, names[channel] + " 0");
    EXPECT_EQ(tree().Describe(Cell(column, 19)).name, names[channel] + " 19");
  }
  // A grid larger than the host's names: the extra cells are read by number, from 0.
  Form1->mainbtn->SetColumns(9);
  EXPECT_EQ(tree().Describe(Cell(*Form1->mainbtn, 7)).name, "button 7");
  EXPECT_EQ(tree().Describe(Cell(*Form1->mainbtn, 8)).name, "button 8");
  EXPECT_EQ(tree().Describe(Cell(*Form1->mainbtn, 6)).name, "roundrect");
}

TEST_F(AccessibilityTest, ExtentsAreTheCellsOnTheScreenAfterAReGrid) {
  TKivArrayBtn& tools = *Form1->mainbtn;
  Form1->Show();
  tools.SetRows(2);  // the control lays itself out anew, and moves no cell of the first row
  tools.SetColumns(4);
  tools.SetBtnWidth(50);
  ASSERT_EQ(tree().ChildCount({Form1, &tools}), 8);
  for (std::int32_t n = 0; n < 8; ++n) {
    const TRect r = tools.GetBtnRect(Byte(n));
    const std::int32_t x = Form1->Left() + tools.Left() + r.Left;
    const std::int32_t y = Form1->Top() + tools.Top() + r.Top;
    EXPECT_EQ(tree().Describe(Cell(tools, n)).extents, (TRect{x, y, x + 50, y + 40})) << n;
  }
  EXPECT_EQ(tree().Describe(Cell(tools, 5)).extents.Top, Form1->Top() + 8 + 5 + 40 + 5);
  // A cell that the new grid took away is gone.
  EXPECT_EQ(tree().Describe(Cell(tools, 8)).states, TAccStates(asDefunct));
  EXPECT_EQ(tree().Describe({Form1, &tools}).role, arPanel);  // two rows: no longer a tool bar
}

TEST_F(AccessibilityTest, StatesFollowTheCellsAndTheirWindow) {
  TKivArrayBtn& tools = *Form1->mainbtn;
  tools.SetBtnMode(0, bmPush);
  tools.SetBtnMode(6, bmToggle);
  tools.SetBtnGroup(6, 1);
  Form1->Show();
  tools.PressBtn(3);
  tools.PressBtn(6);
  const TAccStates live = asEnabled | asSensitive | asShowing | asVisible;
  const TAccStates toggling = asCheckable | asSelectable;
  const struct {
    std::int32_t cell;
    TAccRole role;
    TAccStates states;
  } cells[] = {
      {0, arPushButton, live},
      {3, arToggleButton, live | toggling | asPressed | asChecked | asSelected},
      {5, arToggleButton, live | toggling},
      {6, arToggleButton, live | toggling | asPressed | asChecked | asSelected},
  };
  for (const auto& c : cells) {
    const AccessibleInfo info = tree().Describe(Cell(tools, c.cell));
    EXPECT_EQ(info.role, c.role) << c.cell;
    EXPECT_EQ(info.states, c.states) << c.cell;
  }
  // The dialog, shown modally, is a dialog; the main window under it takes no input.
  Check([&] {
    EXPECT_EQ(tree().Describe(Window(*penwidthform)).role, arDialog);
    EXPECT_TRUE(tree().Describe(Window(*penwidthform)).states & asModal);
    EXPECT_EQ(tree().Describe(Cell(tools, 5)).states & (asSensitive | asEnabled), 0u);
    EXPECT_TRUE(tree().Describe(Cell(tools, 5)).states & asShowing);
  });
  ClickAt(*penwidthform, WidthCancel());
  SelectPenWidth(PenWidth);
  EXPECT_EQ(tree().Describe(Window(*penwidthform)).role, arFrame);
  EXPECT_EQ(tree().Describe(Window(*penwidthform)).states & (asShowing | asVisible), 0u);
  EXPECT_EQ(tree().Describe(Cell(tools, 5)).states, live | toggling);
}

TEST_F(AccessibilityTest, TheQueuedClickPressesAsThePointerWouldButLater) {
  TKivArrayBtn& tools = *Form1->mainbtn;
  backend.Action([&] {
    EXPECT_TRUE(tree().DoAction(Cell(tools, 3), 0));
    EXPECT_FALSE(tree().DoAction(Cell(tools, 3), 1));   // one action only
    EXPECT_FALSE(tree().DoAction({Form1, &tools}, 0));  // the control itself has none
    EXPECT_EQ(tools.GetBtnStatus(3), stFlat);           // not yet: the caller has its answer first
  });
  backend.Expose(*Form1);
  Check([&] {
    EXPECT_EQ(tools.GetBtnStatus(3), stDown);
    EXPECT_EQ(SelectedTool, 3);  // onBtnChange was raised, with the left button
    EXPECT_TRUE(tree().Describe(Cell(tools, 3)).states & asPressed);
    EXPECT_FALSE(tree().Describe(Cell(tools, 5)).states & asPressed);
    EXPECT_EQ(tools.HotBtn(), NoBtn);  // the pointer is elsewhere: no cell stays highlighted
  });
  Run();
}

TEST_F(AccessibilityTest, ThePenWidthIsChosenThroughActionsAlone) {
  Invoke(*Form1->propbtn, 0);
  Check([&] { EXPECT_TRUE(penwidthform->Visible()); });
  Invoke(*penwidthform->penwidthBtn, 2);
  Check([&] {
    EXPECT_FALSE(penwidthform->Visible());
    EXPECT_EQ(PenWidth, 3);
    const AccessibleInfo cell = tree().Describe(Cell(*Form1->propbtn, 0));
    EXPECT_EQ(cell.name, "pen width");
    EXPECT_EQ(cell.description, "width 3");
    EXPECT_FALSE(cell.states & asPressed);  // let up again after the dialog
  });
  Run();
}

TEST_F(AccessibilityTest, AClickOnADisabledOrHiddenWindowDoesNothing) {
  Form1->Show();
  penwidthform->SetEnabled(false);
  AccessibleTree(*app).Click(Cell(*penwidthform->penwidthBtn, 1));  // hidden
  EXPECT_EQ(PenWidthChoice, 10);
  penwidthform->SetEnabled(true);
  Form1->SetEnabled(false);
  AccessibleTree(*app).Click(Cell(*Form1->mainbtn, 2));
  EXPECT_EQ(SelectedTool, 7);
  EXPECT_EQ(Form1->mainbtn->GetBtnStatus(2), stFlat);
}

TEST_F(AccessibilityTest, ChangesAreAnnounced) {
  NoticeLog log;
  app->SetAccessibility(&log);
  Form1->Show();
  Form1->mainbtn->PressBtn(2);
  Form1->mainbtn->PressBtn(4);  // lets 2 up: the same group
  Form1->propbtn->SetColumns(2);
  colorform->PaintBox1->SetAccessibleDescription("red 1, green 2, blue 3");
  InputEvent focus;
  focus.kind = InputEvent::FocusGained;
  focus.window = Form1->Window();
  Form1->HandleInput(focus);
  // Hidden, the window is no longer active, before the window system says so.
  Form1->Hide();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "shown arraybutton examples", "cell tools 2", "cell tools 4", "cell tools 2",
                "cells properties", "text preview", "active arraybutton examples",
                "inactive arraybutton examples", "hidden arraybutton examples"}));
  EXPECT_FALSE(Form1->Active());
}
