// DestroyForms called from inside a handler: the windows are hidden at once and destroyed when
// the loop is back at its top, so that the code that raised the handler never goes on with a
// freed form or control. The sanitizer build turns any such use into a failure.
#include <gtest/gtest.h>

#include "platform/ui/bitbtn.h"
#include "platform/ui/paintbox.h"
#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

class DestroyFromHandler : public WindowTest {
 public:
  // The cases below arrange the windows themselves.
  using WindowTest::Add;
  using WindowTest::app;
  using WindowTest::backend;
  using WindowTest::main;

  // What a handler calls: the windows are asked to go, and what it finds right after is noted.
  void Destroy() {
    ++calls;
    app.DestroyForms();
    listed_after = app.Forms().size();
    for (const auto& f : app.Forms()) shown_after += f->Visible() ? 1 : 0;
  }
  TBitBtn& Button(TForm& form) { return Add<TBitBtn>(form, "btn", {10, 10, 75, 25}); }

  int calls = 0;
  std::size_t listed_after = 0;
  int shown_after = 0;
  TModalResult modal_result = -1;
};

// One way a handler comes to call DestroyForms: sets up the main form (not yet shown) and
// scripts the input that raises the handler. `listed` is how many forms are still listed, hidden,
// right after the call; `modal_result` what a modal showing under way returned (-1: none ran).
struct DestroyCase {
  const char* name;
  void (*arrange)(DestroyFromHandler& t);
  std::size_t listed;
  TModalResult modal_result = -1;
};
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

const DestroyCase kCases[] = {
    {"BitBtnClickedByMouse",
     [](DestroyFromHandler& t) {
       t.Button(*t.main).OnClick = [&t](TObject*) { t.Destroy(); };
       t.backend.Click(*t.main, 20, 20);
     },
     1},
    {"BitBtnClickedByKey",
     [](DestroyFromHandler& t) {
       TBitBtn& b = t.Button(*t.main);
       b.OnClick = [&t](TObject*) { t.Destroy(); };
       b.SetModalResult(mrOk);  // the click reads the button again after the handler
       t.backend.Key(*t.main, Key::Space);
     },
     1},
    {"PaintBoxPainting",
     [](DestroyFromHandler& t) {
       auto& box = t.Add<TPaintBox>(*t.main, "box", {0, 0, 50, 50});
       t.Add(*t.main, "after", {60, 0, 10, 10});  // painted after the box, in the same repaint
       box.OnPaint = [&t](TObject*) { t.Destroy(); };
     },
     1},
    {"ControlsOwnMouseDown",
     [](DestroyFromHandler& t) {
       t.Add(*t.main, "c", {0, 0, 50, 50}).OnDown = [&t] { t.Destroy(); };
       t.backend.Click(*t.main, 20, 20);
     },
     1},
    {"ControlsOwnMouseLeave",
     [](DestroyFromHandler& t) {
       t.Add(*t.main, "c", {0, 0, 50, 50}).OnLeave = [&t] { t.Destroy(); };
       t.backend.Move(*t.main, 20, 20);
       t.backend.Move(*t.main, 150, 80);
     },
     1},
    {"InsideAModalShowing",
     [](DestroyFromHandler& t) {
       TForm* dialog = nullptr;
       t.app.CreateForm(dialog);
       dialog->SetLeft(400);
       dialog->SetClientWidth(100);
       dialog->SetClientHeight(50);
       t.Button(*dialog).OnClick = [&t](TObject*) { t.Destroy(); };
       t.Button(*t.main).OnClick = [&t, dialog](TObject*) { t.modal_result = dialog->ShowModal(); };
       t.backend.Click(*t.main, 20, 20);
       t.backend.Click(*dialog, 20, 20);
     },
     2, mrCancel},
};

class DestroyFromHandlerCases : public DestroyFromHandler,
                                public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyFromHandlerCases, FormsAreHiddenAtOnceAndDestroyedByTheLoop) {
  GetParam().arrange(*this);
  ShowAndRun();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(listed_after, GetParam().listed);
  EXPECT_EQ(shown_after, 0);
  EXPECT_TRUE(app.Forms().empty());
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_TRUE(backend.Windows().empty());
  EXPECT_EQ(modal_result, GetParam().modal_result);
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, DestroyFromHandlerCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Forms created after the call are not the ones it asked to destroy.
TEST_F(DestroyFromHandler, FormsCreatedMeanwhileStay) {
  TForm* later = nullptr;
  Button(*main).OnClick = [&](TObject*) {
    Destroy();
    app.CreateForm(later);
  };
  backend.Click(*main, 20, 20);
  ShowAndRun();
  ASSERT_EQ(app.Forms().size(), 1u);
  EXPECT_EQ(app.Forms()[0].get(), later);
  EXPECT_EQ(app.MainForm(), later);
}

// Outside any handler the forms go at once, as before.
TEST_F(DestroyFromHandler, OutsideAHandlerTheFormsGoAtOnce) {
  main->Show();
  app.DestroyForms();
  EXPECT_TRUE(app.Forms().empty());
  EXPECT_TRUE(backend.Windows().empty());
}

}  // namespace
