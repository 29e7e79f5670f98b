#include "demo/Unit1.h"

#include "demo/colorUnit.h"
#include "demo/descriptions.h"
#include "demo/penwidthunit.h"
#include "platform/ui/bind.h"
#include "platform/ui/loader.h"

using namespace kiv;

TForm1* Form1 = nullptr;
const std::array<std::string_view, 7> ToolCaptions = {"load",    "save", "line",     "circle",
                                                      "ellipse", "rect", "roundrect"};
Byte SelectedTool = 7;
Byte SelectedProp = 2;
Byte PenWidth = 0;
TColor PenColor = 0x00000000;

namespace {

// The information panel's lines, drawn and read alike.
constexpr const char* kInformation[] = {"this project does nothing",
                                        "it only demonstrates the arraybutton component"};

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  RegisterKivArrayBtn();
  Handlers() = {
      {"mainbtnBtnPaint", TBtnPaintProc(Bind<&TForm1::mainbtnBtnPaint>(this))},
      {"mainbtnBtnChange", TBtnChangeProc(Bind<&TForm1::mainbtnBtnChange>(this))},
      {"propbtnBtnPaint", TBtnPaintProc(Bind<&TForm1::propbtnBtnPaint>(this))},
      {"PaintBox1Paint", TNotifyEvent(Bind<&TForm1::PaintBox1Paint>(this))},
      {"propbtnBtnChange", TBtnChangeProc(Bind<&TForm1::propbtnBtnChange>(this))},
      {"mainbtnBtnName", TBtnNameProc(Bind<&TForm1::mainbtnBtnName>(this))},
      {"propbtnBtnName", TBtnNameProc(Bind<&TForm1::propbtnBtnName>(this))},
  };
  LoadForm(*this, "TForm1", kUnit1Description,
           {{"mainbtn", [this](TControl& c) { mainbtn = &dynamic_cast<TKivArrayBtn&>(c); }},
            {"PaintBox1", [this](TControl& c) { PaintBox1 = &dynamic_cast<TPaintBox&>(c); }},
            {"propbtn", [this](TControl& c) { propbtn = &dynamic_cast<TKivArrayBtn&>(c); }}});
  mainbtn->SetAccessibleName("tools");
  propbtn->SetAccessibleName("properties");
  // The panel's drawn text is what a screen reader reads of it.
  PaintBox1->SetAccessibleRole(arLabel);
  PaintBox1->SetAccessibleName(std::string(kInformation[0]) + "; " + kInformation[1]);
  // The panel's handler fills the whole panel first.
  PaintBox1->SetOpaque(true);
}

// What a screen reader reads for a tool: its caption.
void TForm1::mainbtnBtnName(TObject*, Byte BtnNr, std::string& Name, std::string&) {
  if (BtnNr < ToolCaptions.size()) Name = ToolCaptions[BtnNr];
}

// A property cell is read with the value recorded for it.
void TForm1::propbtnBtnName(TObject*, Byte BtnNr, std::string& Name, std::string& Description) {
  if (BtnNr == 0) {
    Name = "pen width";
    Description = PenWidth == 0 ? "not chosen" : "width " + std::to_string(PenWidth);
  } else if (BtnNr == 1) {
    Name = "colour";
    Description = DescribeColor(PenColor);
  }
}

// The pictogram goes under the caption; both are drawn over the face that the control has just
// painted. The caption is bold while the button is highlighted or down.
void TForm1::mainbtnBtnPaint(TObject*, Byte BtnNr, TBtnStatus status) {
  TCanvas& canvas = mainbtn->Canvas();
  const TRect r = mainbtn->GetBtnRect(BtnNr);
  canvas.SetPenColor(0x00E0E0E0);
  canvas.SetPenWidth(2);
  canvas.SetBrushStyle(bsClear);
  switch (BtnNr) {
    case 2:
      canvas.MoveTo(r.Left + 5, r.Bottom - 5);
      canvas.LineTo(r.Right - 5, r.Top + 5);
      break;
    case 3: {
      const std::int32_t cx = r.Left + mainbtn->BtnWidth() / 2;
      const std::int32_t cy = r.Top + mainbtn->BtnHeight() / 2;
      const std::int32_t radius = (std::int32_t(mainbtn->BtnHeight()) - 8) / 2;
      canvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
      break;
    }
    case 4: canvas.Ellipse(r.Left + 8, r.Top + 3, r.Right - 8, r.Bottom - 3); break;
    case 5: canvas.Rectangle(r.Left + 8, r.Top + 5, r.Right - 8, r.Bottom - 5); break;
    case 6: canvas.RoundRect(r.Left + 8, r.Top + 5, r.Right - 8, r.Bottom - 5, 10, 10); break;
    default: break;
  }
  canvas.SetFontHeight(20);
  canvas.SetFontStyle(status == stFlat ? 0 : fsBold);
  canvas.SetFontColor(clBlack);
  // A grid made larger than the seven tools has no caption for the extra cells.
  if (BtnNr >= ToolCaptions.size()) return;
  const std::string_view caption = ToolCaptions[BtnNr];
  const std::int32_t w = canvas.TextWidth(caption);
  const std::int32_t h = canvas.TextHeight(caption);
  canvas.TextOut(r.Left + (std::int32_t(mainbtn->BtnWidth()) - w) / 2,
                 r.Top + (std::int32_t(mainbtn->BtnHeight()) - h) / 2, caption);
}

void TForm1::mainbtnBtnChange(TObject*, Byte BtnNr, TBtnStatus status, TMouseButton) {
  SelectedTool = 7;
  if (status == stDown) SelectedTool = BtnNr;
}

void TForm1::PaintBox1Paint(TObject*) {
  TCanvas& canvas = PaintBox1->Canvas();
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clMaroon);
  canvas.SetBrushColor(0x00E0FFFF);
  canvas.Rectangle(0, 0, PaintBox1->Width(), PaintBox1->Height());
  canvas.SetFontHeight(30);
  canvas.SetFontColor(clBlack);
  canvas.TextOut(20, 20, kInformation[0]);
  canvas.TextOut(20, 50, kInformation[1]);
}

// The pictograms look the same in every status; only the face around them changes.
void TForm1::propbtnBtnPaint(TObject*, Byte BtnNr, TBtnStatus) {
  TCanvas& canvas = propbtn->Canvas();
  const TRect r = propbtn->GetBtnRect(BtnNr);
  canvas.SetPenColor(clBlack);
  if (BtnNr == 0) {
    for (std::int32_t w = 1; w <= 3; ++w) {
      canvas.SetPenWidth(w);
      const std::int32_t y = r.Top + 10 * w;
      canvas.MoveTo(r.Left + 5, y);
      canvas.LineTo(r.Right - 5, y);
    }
  } else if (BtnNr == 1) {
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t x = r.Left + 6 + 17 * i;
      canvas.SetBrushColor(TColor(0x000000FF) << (8 * i));
      canvas.Rectangle(x, r.Top + 8, x + 15, r.Bottom - 8);
    }
  }
}

// The dialog runs inside the control's mouse-down handling; when it closes the cell is let up
// again, so the property cells are never left down.
void TForm1::propbtnBtnChange(TObject*, Byte BtnNr, TBtnStatus status, TMouseButton) {
  SelectedProp = 2;
  if (status != stDown) return;
  SelectedProp = BtnNr;
  if (BtnNr == 0) {
    SelectPenWidth(PenWidth);
    propbtn->ReleaseBtn(0);
  } else if (BtnNr == 1) {
    SelectColor(PenColor);
    propbtn->ReleaseBtn(1);
  }
}
