#pragma once
// A main window whose control opens a dialog modally, for the tests of modal showings.

#include <string>
#include <vector>

#include "platform/ui/bitbtn.h"
#include "tests/platform/window_fixture.h"

// The main form holds a control `opener` whose press shows `dialog` modally and logs the result.
// The dialog at (400, 300) has OK (mrOk, tab order 0) and cancel (mrCancel, tab order 1).
class Modal : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    opener = &Add(*main, "opener", {10, 10, 60, 40});
    app.CreateForm(dialog);
    dialog->SetName("dialog");
    dialog->SetLeft(400);
    dialog->SetTop(300);
    dialog->SetClientWidth(100);
    dialog->SetClientHeight(80);
    ok = &Add<kiv::TBitBtn>(*dialog, "ok", {10, 10, 85, 35});
    ok->SetCaption("OK");
    ok->SetModalResult(kiv::mrOk);
    ok->SetTabOrder(0);
    cancel = &Add<kiv::TBitBtn>(*dialog, "cancel", {10, 40, 85, 65});
    cancel->SetCaption("cancel");
    cancel->SetModalResult(kiv::mrCancel);
    cancel->SetTabOrder(1);
    opener->OnDown = [this] {
      log.Add("main enabled " + std::to_string(main->Enabled()));
      const kiv::TModalResult r = dialog->ShowModal();
      log.Add("result " + std::to_string(r));
    };
    ok->OnClick = [this](kiv::TObject*) {
      log.Add("ok clicked, form result " + std::to_string(dialog->ModalResult()) +
              ", main enabled " + std::to_string(main->Enabled()));
    };
    main->Show();
    app.Flush();
    log.Clear();
  }
  std::vector<std::string> Results() const { return log.Only({"result"}); }

  kiv::TForm* dialog = nullptr;
  LogControl* opener = nullptr;
  kiv::TBitBtn* ok = nullptr;
  kiv::TBitBtn* cancel = nullptr;
};
