#pragma once
// The main window: the tool row, the information panel and the property column.

#include <array>
#include <string>
#include <string_view>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"

class TForm1 : public kiv::TForm {
 public:
  explicit TForm1(kiv::TComponent* AOwner);

  kiv::TKivArrayBtn* mainbtn = nullptr;
  kiv::TPaintBox* PaintBox1 = nullptr;
  kiv::TKivArrayBtn* propbtn = nullptr;

  void mainbtnBtnPaint(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status);
  void mainbtnBtnChange(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status,
                        kiv::TMouseButton button);
  void propbtnBtnPaint(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status);
  void PaintBox1Paint(kiv::TObject* Sender);
  void propbtnBtnChange(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status,
                        kiv::TMouseButton button);
  void mainbtnBtnName(kiv::TObject* sender, kiv::Byte BtnNr, std::string& Name,
                      std::string& Description);
  void propbtnBtnName(kiv::TObject* sender, kiv::Byte BtnNr, std::string& Name,
                      std::string& Description);
};

extern TForm1* Form1;

// Caption of tool button n.
extern const std::array<std::string_view, 7> ToolCaptions;
// The tool whose button was pressed last, 0 to 6; 7 means no tool.
extern kiv::Byte SelectedTool;
// The property cell pressed last, 0 or 1; 2 means none.
extern kiv::Byte SelectedProp;
// The pen width, 1 to 6; 0 means not yet chosen.
extern kiv::Byte PenWidth;
// The colour, 0x00BBGGRR.
extern kiv::TColor PenColor;
