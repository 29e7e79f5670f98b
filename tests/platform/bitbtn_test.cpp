// TBitBtn's look while the left button is held on it, and its click.
#include <gtest/gtest.h>

#include "platform/ui/bitbtn.h"
#include "platform/ui/offscreen_host.h"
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

// A control of the program's own that answers Escape, as a cancel button does: the form offers
// the dialog keys to every control, not to one class of button.
class EscapeTaker : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  bool DialogKey(std::uint16_t key) override {
    keys.push_back(key);
    return key == kiv::Key::Escape;
  }
  std::vector<std::uint16_t> keys;
};

TEST_F(BitBtnLook, TheDialogKeysGoToWhicheverControlTakesThem) {
  auto& taker = Add<EscapeTaker>(*main, "taker", {40, 40, 50, 50});
  auto& ok = Add<TBitBtn>(*main, "ok", {60, 60, 80, 70});
  ok.SetDefault(true);
  ok.SetModalResult(mrOk);
  auto& cancel = Add<TBitBtn>(*main, "cancel", {90, 60, 110, 70});
  cancel.SetCancel(true);
  cancel.SetModalResult(mrCancel);
  main->SetFocusedControl(nullptr);
  const struct {
    std::uint16_t key;
    std::vector<std::uint16_t> taker_heard;
    TModalResult result;
  } cases[] = {
      {kiv::Key::Escape,
       {kiv::Key::Escape},
       mrNone},  // taken before the cancel button, which is later
      {kiv::Key::Return, {kiv::Key::Return}, mrOk},  // offered, refused, then the default button's
      {kiv::Key::Space, {}, mrNone},                 // no dialog key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    taker.keys.clear();
    main->SetModalResult(mrNone);
    backend.Key(c.key);
    RunScript();
    EXPECT_EQ(taker.keys, c.taker_heard);
    EXPECT_EQ(main->ModalResult(), c.result);
  }
  // Hidden, the taker is passed over, and the cancel button takes Escape.
  taker.SetVisible(false);
  backend.Key(kiv::Key::Escape);
  RunScript();
  EXPECT_TRUE(taker.keys.empty());
  EXPECT_EQ(main->ModalResult(), mrCancel);
}

// A parent that records the modal results that its controls choose.
class ResultHost : public OffscreenHost {
 public:
  ResultHost() : OffscreenHost(100, 50) {}
  void ChooseModalResult(std::int32_t result) override { results.push_back(result); }
  std::vector<std::int32_t> results;
};

// A button on a parent that is no form (an embedding host) hands its result to that parent.
TEST(BitBtnParent, AClickHandsTheModalResultToAnyParent) {
  ResultHost host;
  TBitBtn btn(nullptr);
  btn.SetParent(&host);
  btn.SetModalResult(mrAbort);
  btn.Click();
  btn.SetModalResult(mrNone);  // no result: nothing handed on
  btn.Click();
  EXPECT_EQ(host.results, std::vector<std::int32_t>{mrAbort});
  btn.SetParent(nullptr);
  btn.SetModalResult(mrOk);
  btn.Click();  // without a parent, nobody to tell
  EXPECT_EQ(host.results.size(), 1u);
}

}  // namespace
