// TBitBtn's look while the left button is held on it, and its click.
#include <gtest/gtest.h>

#include "platform/ui/bitbtn.h"
#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

class BitBtnLook : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Too small for a caption or a focus frame: only the face and the bevel show.
    btn = &Add<TBitBtn>(*main, "btn", {20, 20, 28, 25});
    main->Show();
    app.Flush();
  }
  std::string Look() const {
    return Map(main->ClientBitmap(), btn->BoundsRect(),
               {{0x00F0F0F0, '.'}, {clWhite, 'W'}, {clBlack, 'K'}, {0x00A0A0A0, 'S'}});
  }
  TBitBtn* btn = nullptr;
};

TEST_F(BitBtnLook, RaisedThenSunkenWhileHeldInsideThenRaisedOutside) {
  const std::string raised =
      "WWWWWWWK\n"
      "W.....SK\n"
      "W.....SK\n"
      "WSSSSSSK\n"
      "KKKKKKKK\n";
  EXPECT_EQ(Look(), raised);
  backend.Press(*main, 22, 22);
  app.ProcessMessages(true);
  app.ProcessMessages(true);
  EXPECT_EQ(Look(),
            "KKKKKKKK\n"
            "KSSSSS.K\n"
            "KS.....K\n"
            "K......K\n"
            "KKKKKKKK\n");
  backend.Move(*main, 40, 40);
  app.ProcessMessages(true);
  EXPECT_EQ(Look(), raised);
}

TEST_F(BitBtnLook, ClickRaisesOnClickThenCopiesModalResult) {
  btn->SetModalResult(mrRetry);
  btn->OnClick = [this](TObject* sender) {
    log.Add("click, form result " + std::to_string(main->ModalResult()));
    EXPECT_EQ(sender, btn);
  };
  backend.Click(*main, 22, 22);
  RunScript();
  EXPECT_EQ(log.Text(), "click, form result 0\n");
  EXPECT_EQ(main->ModalResult(), mrRetry);
  btn->SetModalResult(mrNone);  // no result: the form's is left alone
  backend.Key(Key::Space);
  RunScript();
  EXPECT_EQ(main->ModalResult(), mrRetry);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(BitBtnLook, CaptionCentredInOwnFontAndFocusFrameDotted) {
  auto& big = Add<TBitBtn>(*main, "big", {100, 20, 175, 45});
  big.SetCaption("cancel");
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-15);
  font.SetColor(clRed);
  big.SetFont(font);
  main->SetFocusedControl(&big);
  big.Canvas().SetObserver(&log);
  app.Flush();
  const std::int32_t x = (75 - big.Canvas().TextWidth("cancel")) / 2;
  const std::int32_t y = (25 - big.Canvas().TextHeight("cancel")) / 2;
  EXPECT_EQ(log.Only({"Font.", "TextOut"}).back(),
            "TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"cancel\")");
  EXPECT_EQ(big.Canvas().Font(), font);
  EXPECT_EQ(Map(main->ClientBitmap(), {104, 24, 110, 26}, {{0x00F0F0F0, '.'}, {clBlack, 'K'}}),
            "K.K.K.\n"
            "......\n");
}

}  // namespace
