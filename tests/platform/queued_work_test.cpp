// Work queued for the loop (an assistive technology's click) runs at the loop's next turn: after
// a source woke the wait, before the loop waits again, and a modal showing that the work ends
// takes no further events.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

using namespace kiv;

namespace {

// A backend whose first wait is ended by a source that queues work, as the accessibility
// bridge's D-Bus does.
class WokenBackend : public HeadlessBackend {
 public:
  std::string* log = nullptr;
  TApplication* app = nullptr;
  bool woken = false;
  WaitResult Wait(InputEvent& e, const LoopSources& sources) override {
    if (!woken) {
      woken = true;
      *log += "woken; ";
      app->Queue([this] { *log += "work; "; });
      return wrWoken;
    }
    return HeadlessBackend::Wait(e, sources);
  }
};

}  // namespace

TEST(QueuedWork, RunsAtTheTurnAfterTheSourceWokeTheWait) {
  std::string log;
  WokenBackend backend;
  backend.log = &log;
  TApplication app;
  backend.app = &app;
  app.SetBackend(&backend);
  EXPECT_TRUE(app.ProcessMessages(true));
  EXPECT_EQ(log, "woken; ");  // the caller of the source was answered before the work ran
  EXPECT_TRUE(app.HasQueued());
  backend.Action([&] { log += "script; "; });
  app.ProcessMessages(true);
  EXPECT_EQ(log, "woken; work; script; ");
}

TEST(QueuedWork, WorkThatEndsAModalShowingEndsItAtOnce) {
  std::string log;
  HeadlessBackend backend;
  TApplication app;
  app.SetBackend(&backend);
  TForm* main = nullptr;
  TForm* dialog = nullptr;
  app.CreateForm(main);
  app.CreateForm(dialog);
  main->Show();
  backend.Action([&] { app.Queue([&] { dialog->SetModalResult(mrOk); }); });
  backend.Expose(*dialog);  // the turn that takes the queued work
  backend.Action([&] { log += "after the showing"; });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(log, "");  // the script's next step waits for the loop outside
  app.ProcessMessages(true);
  EXPECT_EQ(log, "after the showing");
}
