#pragma once
// The colour mixer: three columns of twenty intensity levels and a live preview of the mix.

#include <array>
#include <string>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/bitbtn.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"

class Tcolorform : public kiv::TForm {
 public:
  explicit Tcolorform(kiv::TComponent* AOwner);

  kiv::TKivArrayBtn* redbtn = nullptr;
  kiv::TKivArrayBtn* greenbtn = nullptr;
  kiv::TKivArrayBtn* bluebtn = nullptr;
  kiv::TPaintBox* PaintBox1 = nullptr;
  kiv::TBitBtn* BitBtn1 = nullptr;
  kiv::TBitBtn* BitBtn2 = nullptr;

  void PaintBox1Paint(kiv::TObject* Sender);
  // Shared by the three columns, which are told apart by their Tag: 0 red, 1 green, 2 blue.
  void redbtnBtnChange(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status,
                       kiv::TMouseButton button);
  void redbtnBtnPaint(kiv::TObject* sender, kiv::Byte BtnNr, kiv::TBtnStatus status);
  void redbtnLeave(kiv::TObject* Sender);
  void redbtnBtnName(kiv::TObject* sender, kiv::Byte BtnNr, std::string& Name,
                     std::string& Description);
};

extern Tcolorform* colorform;

// Intensity of level row n, the same for all three channels.
extern const std::array<kiv::Byte, 20> ColorLevels;
// Committed level row of each channel: 0 red, 1 green, 2 blue.
extern std::array<kiv::Byte, 3> ChannelLevel;
// The mix of ChannelLevel; what SelectColor hands back on OK.
extern kiv::TColor MixedColor;
// What the preview box shows.
extern kiv::TColor PreviewColor;

// The colour of three levels: red in the low byte, green shifted by 8, blue by 16.
kiv::TColor MixLevels(kiv::Byte red_row, kiv::Byte green_row, kiv::Byte blue_row);

// A colour in words, for screen readers: "red 224, green 0, blue 128".
std::string DescribeColor(kiv::TColor color);

// Shows the mixer beside the main window's property column; on OK writes the committed mix into
// Color and returns true, otherwise leaves Color alone and returns false.
bool SelectColor(kiv::TColor& Color);
