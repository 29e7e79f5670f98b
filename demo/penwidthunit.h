#pragma once
// The pen-width dialog: six rows of line widths; a press on a row closes it with that width.

#include <string>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/bitbtn.h"
#include "platform/ui/form.h"

class Tpenwidthform : public TForm {
 public:
  explicit Tpenwidthform(TComponent* AOwner);

  TKivArrayBtn* penwidthBtn = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;

  void penwidthBtnBtnChange(TObject* sender, Byte BtnNr, TBtnStatus status, TMouseButton button);
  void penwidthBtnBtnPaint(TObject* sender, Byte BtnNr, TBtnStatus status);
  void penwidthBtnBtnName(TObject* sender, Byte BtnNr, std::string& Name, std::string& Description);
};

extern Tpenwidthform* penwidthform;
// The chosen row, 0 to 5 (row n stands for width n+1); 10 means no row.
extern Byte PenWidthChoice;

// Shows the dialog beside the main window's property column with the current width preselected.
// Returns true when a width was chosen, and only then writes it into Width.
bool SelectPenWidth(Byte& Width);
