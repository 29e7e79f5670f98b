// A careless host destroys the windows from inside one of the grid's events. The control goes on
// with its own state after every handler, so the windows are only hidden then and destroyed when
// the loop is back at its top; the sanitizer build turns any use of a freed control into a
// failure.
#include <gtest/gtest.h>

#include "control/kivArrayBtn.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

using namespace kiv;

namespace {

// The default 2 x 2 grid at the top left of a 200 x 100 window; button 0's middle is (30, 25).
class GridDestroyed : public ::testing::Test {
 public:
  GridDestroyed() {
    app.SetBackend(&backend);
    app.Initialize();
    app.CreateForm(main);
    main->SetClientWidth(200);
    main->SetClientHeight(100);
    grid = static_cast<TKivArrayBtn*>(&main->InsertControl(std::make_unique<TKivArrayBtn>(main)));
  }
  void Destroy() {
    ++calls;
    app.DestroyForms();
    listed_after = app.Forms().size();
    shown_after = !app.Forms().empty() && app.Forms()[0]->Visible();
  }
  void RunScript() {
    while (app.ProcessMessages(true)) {
    }
  }

  HeadlessBackend backend;
  TApplication app;
  TForm* main = nullptr;
  TKivArrayBtn* grid = nullptr;
  int calls = 0;
  std::size_t listed_after = 0;
  bool shown_after = true;
};

// Which event destroys the windows, and what raises it once.
struct GridCase {
  const char* name;
  void (*arrange)(GridDestroyed& t);
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

const GridCase kCases[] = {
    {"onBtnChangeAtPress",
     [](GridDestroyed& t) {
       t.grid->onBtnChange = [&t](TObject*, Byte, TBtnStatus, TMouseButton) { t.Destroy(); };
       t.backend.Click(*t.main, 30, 25);
     }},
    {"onBtnChangeAtRelease",
     [](GridDestroyed& t) {
       t.grid->SetBtnMode(0, bmPush);
       t.grid->onBtnChange = [&t](TObject*, Byte, TBtnStatus s, TMouseButton) {
         if (s == stFlat) t.Destroy();
       };
       t.backend.Click(*t.main, 30, 25);
     }},
    {"onBtnPaintInARepaint",
     [](GridDestroyed& t) {
       t.grid->onBtnPaint = [&t](TObject*, Byte, TBtnStatus) {
         if (t.calls == 0) t.Destroy();
       };
     }},
    {"onBtnPaintOfTheHotButton",
     [](GridDestroyed& t) {
       t.grid->onBtnPaint = [&t](TObject*, Byte, TBtnStatus s) {
         if (s == stHI) t.Destroy();
       };
       t.backend.Move(*t.main, 30, 25);
     }},
    {"onBtnPaintOfAGroupRelease",
     [](GridDestroyed& t) {
       t.grid->PressBtn(1);
       t.grid->onBtnPaint = [&t](TObject*, Byte n, TBtnStatus s) {
         if (n == 1 && s == stFlat) t.Destroy();
       };
       t.backend.Click(*t.main, 30, 25);
     }},
    {"OnLeave",
     [](GridDestroyed& t) {
       t.grid->OnLeave = [&t](TObject*) { t.Destroy(); };
       t.backend.Move(*t.main, 30, 25);
       t.backend.Move(*t.main, 150, 90);
     }},
    {"onBtnPaintOfPressBtnFromTheHost",
     [](GridDestroyed& t) {
       // Outside the loop: the windows go at its next turn.
       t.backend.Action([&t] {
         t.grid->onBtnPaint = [&t](TObject*, Byte, TBtnStatus) { t.Destroy(); };
         t.grid->PressBtn(2);
         EXPECT_EQ(t.grid->GetBtnStatus(2), stDown);
       });
     }},
};

class GridDestroyedCases : public GridDestroyed, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridDestroyedCases, WindowsAreHiddenAtOnceAndDestroyedByTheLoop) {
  GetParam().arrange(*this);
  main->Show();
  RunScript();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(listed_after, 1u);
  EXPECT_FALSE(shown_after);
  EXPECT_TRUE(app.Forms().empty());
  EXPECT_TRUE(backend.Windows().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, GridDestroyedCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
