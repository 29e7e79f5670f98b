#pragma once
// The colour mixer: three columns of twenty intensity levels and a live preview of the mix.

#include <array>
#include <string>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/bitbtn.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"

class Tcolorform : public TForm {
 public:
  explicit Tcolorform(TComponent* AOwner);

  TKivArrayBtn* redbtn = nullptr;
  TKivArrayBtn* greenbtn = nullptr;
  TKivArrayBtn* bluebtn = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;

  void PaintBox1Paint(TObject* Sender);
  // Shared by the three columns, which are told apart by their Tag: 0 red, 1 green, 2 blue.
  void redbtnBtnChange(TObject* sender, Byte BtnNr, TBtnStatus status, TMouseButton button);
  void redbtnBtnPaint(TObject* sender, Byte BtnNr, TBtnStatus status);
  void redbtnLeave(TObject* Sender);
  void redbtnBtnName(TObject* sender, Byte BtnNr, std::string& Name, std::string& Description);
};

extern Tcolorform* colorform;

// Intensity of level row n, the same for all three channels.
extern const std::array<Byte, 20> ColorLevels;
// Committed level row of each channel: 0 red, 1 green, 2 blue.
extern std::array<Byte, 3> ChannelLevel;
// The mix of ChannelLevel; what SelectColor hands back on OK.
extern TColor MixedColor;
// What the preview box shows.
extern TColor PreviewColor;

// The colour of three levels: red in the low byte, green shifted by 8, blue by 16.
TColor MixLevels(Byte red_row, Byte green_row, Byte blue_row);

// A colour in words, for screen readers: "red 224, green 0, blue 128".
std::string DescribeColor(TColor color);

// Shows the mixer beside the main window's property column; on OK writes the committed mix into
// Color and returns true, otherwise leaves Color alone and returns false.
bool SelectColor(TColor& Color);
