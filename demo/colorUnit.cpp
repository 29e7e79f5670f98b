#include "demo/colorUnit.h"

#include <typeinfo>

#include "demo/Unit1.h"
#include "demo/descriptions.h"
#include "platform/ui/bind.h"
#include "platform/ui/loader.h"

using namespace kiv;

Tcolorform* colorform = nullptr;
const std::array<Byte, 20> ColorLevels = {0,   32,  64,  96,  112, 128, 144, 160, 168, 176,
                                          184, 192, 200, 208, 216, 224, 232, 240, 248, 255};
std::array<Byte, 3> ChannelLevel = {0, 0, 0};
TColor MixedColor = 0x00000000;
TColor PreviewColor = 0x00000000;

namespace {

// The column handlers serve array-button controls only; any other sender is a programming error
// and fails like the platform's invalid type conversion.
TKivArrayBtn& Column(TObject* sender) {
  auto* column = dynamic_cast<TKivArrayBtn*>(sender);
  if (!column) throw std::bad_cast();
  return *column;
}

// A column's Tag names its channel; rows index the level table. Other values would reach
// outside the tables, so a column with such a Tag or row is left alone.
bool IsLevel(const TKivArrayBtn& column, Byte BtnNr) {
  return column.Tag() >= 0 && column.Tag() <= 2 && BtnNr < ColorLevels.size();
}

}  // namespace

TColor MixLevels(Byte red_row, Byte green_row, Byte blue_row) {
  return TColor(ColorLevels[red_row]) | TColor(ColorLevels[green_row]) << 8 |
         TColor(ColorLevels[blue_row]) << 16;
}

Tcolorform::Tcolorform(TComponent* AOwner) : TForm(AOwner) {
  RegisterKivArrayBtn();
  Handlers() = {
      {"PaintBox1Paint", TNotifyEvent(Bind<&Tcolorform::PaintBox1Paint>(this))},
      {"redbtnBtnChange", TBtnChangeProc(Bind<&Tcolorform::redbtnBtnChange>(this))},
      {"redbtnBtnPaint", TBtnPaintProc(Bind<&Tcolorform::redbtnBtnPaint>(this))},
      {"redbtnLeave", TNotifyEvent(Bind<&Tcolorform::redbtnLeave>(this))},
      {"redbtnBtnName", TBtnNameProc(Bind<&Tcolorform::redbtnBtnName>(this))},
  };
  LoadForm(*this, "Tcolorform", kcolorUnitDescription,
           {{"redbtn", [this](TControl& c) { redbtn = &dynamic_cast<TKivArrayBtn&>(c); }},
            {"greenbtn", [this](TControl& c) { greenbtn = &dynamic_cast<TKivArrayBtn&>(c); }},
            {"bluebtn", [this](TControl& c) { bluebtn = &dynamic_cast<TKivArrayBtn&>(c); }},
            {"PaintBox1", [this](TControl& c) { PaintBox1 = &dynamic_cast<TPaintBox&>(c); }},
            {"BitBtn1", [this](TControl& c) { BitBtn1 = &dynamic_cast<TBitBtn&>(c); }},
            {"BitBtn2", [this](TControl& c) { BitBtn2 = &dynamic_cast<TBitBtn&>(c); }}});
  redbtn->SetAccessibleName("red");
  greenbtn->SetAccessibleName("green");
  bluebtn->SetAccessibleName("blue");
  PaintBox1->SetAccessibleName("preview");
  PaintBox1->SetAccessibleDescription(DescribeColor(PreviewColor));
}

std::string DescribeColor(TColor color) {
  return "red " + std::to_string(color & 0xFF) + ", green " + std::to_string((color >> 8) & 0xFF) +
         ", blue " + std::to_string((color >> 16) & 0xFF);
}

// Level row n of a column is read as its channel and row: "red 0" to "red 19".
void Tcolorform::redbtnBtnName(TObject* sender, Byte BtnNr, std::string& Name, std::string&) {
  static constexpr std::array<const char*, 3> channels = {"red", "green", "blue"};
  const TKivArrayBtn& column = Column(sender);
  if (IsLevel(column, BtnNr))
    Name = std::string(channels[std::size_t(column.Tag())]) + " " + std::to_string(BtnNr);
}

bool SelectColor(TColor& Color) {
  colorform->SetLeft(Form1->Left() + Form1->propbtn->Left() + Form1->propbtn->Width() + 20);
  colorform->SetTop(Form1->Top() + Form1->propbtn->Top() + Form1->propbtn->BtnHeight());
  colorform->ShowModal();
  if (colorform->ModalResult() != mrOk) return false;
  Color = MixedColor;
  return true;
}

// Every level shows its intensity inside the bevel; only the bevel shows its status. The row that
// the pointer has just come onto previews the mix with this row in place of its channel's level.
void Tcolorform::redbtnBtnPaint(TObject* sender, Byte BtnNr, TBtnStatus status) {
  TKivArrayBtn& column = Column(sender);
  if (!IsLevel(column, BtnNr)) return;
  const std::int32_t channel = column.Tag();
  TRect r = column.GetBtnRect(BtnNr);
  r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  TCanvas& canvas = column.Canvas();
  canvas.SetBrushColor(TColor(ColorLevels[BtnNr]) << (8 * channel));
  canvas.SetBrushStyle(bsSolid);
  canvas.FillRect(r);
  if (status != stHI) return;
  std::array<Byte, 3> rows = ChannelLevel;
  rows[std::size_t(channel)] = BtnNr;
  PreviewColor = MixLevels(rows[0], rows[1], rows[2]);
  PaintBox1->Invalidate();
}

// A press commits the level; the preview box already shows it when the row was highlighted first.
void Tcolorform::redbtnBtnChange(TObject* sender, Byte BtnNr, TBtnStatus status, TMouseButton) {
  TKivArrayBtn& column = Column(sender);
  if (status != stDown || !IsLevel(column, BtnNr)) return;
  ChannelLevel[std::size_t(column.Tag())] = BtnNr;
  PreviewColor = MixLevels(ChannelLevel[0], ChannelLevel[1], ChannelLevel[2]);
  MixedColor = PreviewColor;
}

void Tcolorform::redbtnLeave(TObject*) {
  PreviewColor = MixedColor;
  PaintBox1->Invalidate();
}

void Tcolorform::PaintBox1Paint(TObject*) {
  TCanvas& canvas = PaintBox1->Canvas();
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushStyle(bsSolid);
  canvas.SetBrushColor(PreviewColor);
  canvas.Rectangle(0, 0, PaintBox1->Width(), PaintBox1->Height());
  // Read out as it is shown.
  PaintBox1->SetAccessibleDescription(DescribeColor(PreviewColor));
}
