#pragma once
// The main window: the tool row, the information panel and the property column.

#include <array>
#include <string>
#include <string_view>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TKivArrayBtn* mainbtn = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TKivArrayBtn* propbtn = nullptr;

  void mainbtnBtnPaint(TObject* sender, Byte BtnNr, TBtnStatus status);
  void mainbtnBtnChange(TObject* sender, Byte BtnNr, TBtnStatus status, TMouseButton button);
  void propbtnBtnPaint(TObject* sender, Byte BtnNr, TBtnStatus status);
  void PaintBox1Paint(TObject* Sender);
  void propbtnBtnChange(TObject* sender, Byte BtnNr, TBtnStatus status, TMouseButton button);
  void mainbtnBtnName(TObject* sender, Byte BtnNr, std::string& Name, std::string& Description);
  void propbtnBtnName(TObject* sender, Byte BtnNr, std::string& Name, std::string& Description);
};

extern TForm1* Form1;

// Caption of tool button n.
extern const std::array<std::string_view, 7> ToolCaptions;
// The tool whose button was pressed last, 0 to 6; 7 means no tool.
extern Byte SelectedTool;
// The property cell pressed last, 0 or 1; 2 means none.
extern Byte SelectedProp;
// The pen width, 1 to 6; 0 means not yet chosen.
extern Byte PenWidth;
// The colour, 0x00BBGGRR.
extern TColor PenColor;
