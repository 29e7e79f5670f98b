// The control loaded from window descriptions: stored properties applied in stored order through
// their writes, so the grid decides the size and an oversized grid collapses to one column.
#include <gtest/gtest.h>

#include <string>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/loader.h"

using namespace kiv;

namespace {

struct Loaded {
  std::string properties;
  Byte rows, columns;
  std::int32_t width, height;
};

const Loaded kCases[] = {
    // The main window's tool row: the stored size is what the grid computes.
    {"Left = 8\n Top = 8\n Width = 740\n Height = 50\n Border = 5\n BtnHeight = 40\n BtnWidth = "
     "100\n"
     " BtnEdge = 2\n Columns = 7\n Rows = 1\n",
     1, 7, 740, 50},
    // Seven columns stored before seven rows: 49 buttons are too many, so one column remains.
    {"Columns = 7\n Rows = 7\n", 7, 1, 60, 260},
    // No grid property stored: the stored size stands.
    {"Width = 300\n Height = 20\n", 2, 2, 300, 20},
    {"Width = 300\n Height = 20\n BtnShape = bsFlat\n", 2, 2, 300, 20},
    // One grid property is enough to replace it.
    {"Width = 300\n Height = 20\n Border = 10\n", 2, 2, 105, 85},
};

class Host : public TForm {
 public:
  Host() : TForm(nullptr) {}
};

}  // namespace

class ControlLoading : public ::testing::TestWithParam<Loaded> {};

TEST_P(ControlLoading, GridDecidesTheSize) {
  RegisterKivArrayBtn();
  Host form;
  TKivArrayBtn* grid = nullptr;
  const std::string text =
      "object Host: THost\n object grid: TKivArrayBtn\n " + GetParam().properties + " end\nend\n";
  LoadForm(form, "THost", text,
           {{"grid", [&](TControl& c) { grid = &dynamic_cast<TKivArrayBtn&>(c); }}});
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Rows(), GetParam().rows);
  EXPECT_EQ(grid->Columns(), GetParam().columns);
  EXPECT_EQ(grid->Width(), GetParam().width);
  EXPECT_EQ(grid->Height(), GetParam().height);
  for (Byte n = 0; n <= NoBtn; ++n)
    EXPECT_EQ(grid->GetBtnStatus(n), n < grid->Rows() * grid->Columns() ? stFlat : stHidden)
        << int(n);
  // The control follows its window's colour, as nothing stored its own.
  EXPECT_EQ(grid->Color(), form.Color());
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ControlLoading, ::testing::ValuesIn(kCases));

TEST(ControlLoadingErrors, ValuesOutsideAByteOrShapeFailWithTheLine) {
  RegisterKivArrayBtn();
  struct Bad {
    const char* property;
    const char* reason;
  };
  const Bad cases[] = {{"Rows = 256", "Rows"},
                       {"Rows = 18446744073709551619", "Rows: integer 18446744073709551619"},
                       {"Columns = $10000000000000004", "Columns: integer $10000000000000004"},
                       {"Border = -1", "Border"},
                       {"BtnShape = bsRound", "bsRound"},
                       {"onBtnPaint = nowhere", "nowhere"}};
  for (const Bad& bad : cases) {
    Host form;
    const std::string text = std::string("object Host: THost\n object grid: TKivArrayBtn\n  ") +
                             bad.property + "\n end\nend\n";
    try {
      LoadForm(form, "THost", text, {});
      ADD_FAILURE() << bad.property << " loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.Line(), 3) << bad.property;
      EXPECT_NE(std::string(e.what()).find(bad.reason), std::string::npos) << e.what();
    }
    EXPECT_TRUE(form.Controls().empty()) << "a failed load keeps nothing";
  }
}
