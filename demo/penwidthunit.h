#pragma once
// The pen-width dialog: six rows of line widths; a press on a row closes it with that width.

#include <string>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/bitbtn.h"
#include "platform/ui/form.h"

class Tpenwidthform : public kiv::TForm {
 public:
  explicit Tpenwidthform(kiv::TComponent* AOwner);

  kiv::TKivArrayBtn* penwidthBtn = nullptr;
  kiv::TBitBtn* BitBtn1 = nullptr;
  kiv::TBitBtn* BitBtn2 = nullptr;

  void penwidthBtnBtnChange(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status,
                            kiv::TMouseButton button);
  void penwidthBtnBtnPaint(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status);
  void penwidthBtnBtnName(kiv::TObject* sender, kiv::Byte BtnNr, std::string& Name,
                          std::string& Description);
};

extern Tpenwidthform* penwidthform;
// The chosen row, 0 to 5 (row n stands for width n+1); 10 means no row.
extern kiv::Byte PenWidthChoice;

// Shows the dialog beside the main window's property column with the current width preselected.
// Returns true when a width was chosen, and only then writes it into Width.
bool SelectPenWidth(kiv::Byte& Width);
