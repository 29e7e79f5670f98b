#include "demo/penwidthunit.h"

#include "demo/Unit1.h"
#include "demo/descriptions.h"
#include "platform/ui/bind.h"
#include "platform/ui/loader.h"

using namespace kiv;

Tpenwidthform* penwidthform = nullptr;
Byte PenWidthChoice = 10;

Tpenwidthform::Tpenwidthform(TComponent* AOwner) : TForm(AOwner) {
  RegisterKivArrayBtn();
  Handlers() = {
      {"penwidthBtnBtnChange", TBtnChangeProc(Bind<&Tpenwidthform::penwidthBtnBtnChange>(this))},
      {"penwidthBtnBtnPaint", TBtnPaintProc(Bind<&Tpenwidthform::penwidthBtnBtnPaint>(this))},
      {"penwidthBtnBtnName", TBtnNameProc(Bind<&Tpenwidthform::penwidthBtnBtnName>(this))},
  };
  LoadForm(*this, "Tpenwidthform", kpenwidthunitDescription,
           {{"penwidthBtn", [this](TControl& c) { penwidthBtn = &dynamic_cast<TKivArrayBtn&>(c); }},
            {"BitBtn1", [this](TControl& c) { BitBtn1 = &dynamic_cast<TBitBtn&>(c); }},
            {"BitBtn2", [this](TControl& c) { BitBtn2 = &dynamic_cast<TBitBtn&>(c); }}});
  penwidthBtn->SetAccessibleName("pen widths");
}

// Row n is read as the width it stands for, n+1.
void Tpenwidthform::penwidthBtnBtnName(TObject*, Byte BtnNr, std::string& Name, std::string&) {
  if (BtnNr <= 5) Name = "width " + std::to_string(BtnNr + 1);
}

bool SelectPenWidth(Byte& Width) {
  // Placed from the main window afresh at every call, so the dialog follows a moved main window.
  penwidthform->SetLeft(Form1->Left() + Form1->propbtn->Left() + Form1->propbtn->Width() + 10);
  penwidthform->SetTop(Form1->Top() + Form1->propbtn->Top() + 10);

  // The window is still hidden; its full repaint at showing draws the preselected row down.
  if (Width >= 1 && Width <= 6) {
    penwidthform->penwidthBtn->PressBtn(Byte(Width - 1));
    PenWidthChoice = Byte(Width - 1);
  } else {
    for (Byte i = 0; i <= 5; ++i) penwidthform->penwidthBtn->ReleaseBtn(i);
    PenWidthChoice = 10;
  }

  penwidthform->ShowModal();

  const bool result = penwidthform->ModalResult() == mrOk && PenWidthChoice <= 5;
  if (result) Width = Byte(PenWidthChoice + 1);
  return result;
}

// A press closes the dialog at once, before the mouse button is released.
void Tpenwidthform::penwidthBtnBtnChange(TObject*, Byte BtnNr, TBtnStatus status, TMouseButton) {
  if (status != stDown) return;
  PenWidthChoice = BtnNr;
  SetModalResult(mrOk);
}

// Row n shows a black line of width n+1 across its middle, whatever its status.
void Tpenwidthform::penwidthBtnBtnPaint(TObject*, Byte BtnNr, TBtnStatus) {
  TCanvas& canvas = penwidthBtn->Canvas();
  const TRect r = penwidthBtn->GetBtnRect(BtnNr);
  canvas.SetPenWidth(BtnNr + 1);
  canvas.SetPenColor(clBlack);
  const std::int32_t y = r.Top + penwidthBtn->BtnHeight() / 2;
  canvas.MoveTo(r.Left + 5, y);
  canvas.LineTo(r.Right - 5, y);
}
