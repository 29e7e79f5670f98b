// The platform's events survive a handler that replaces or empties its own slot while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/bitbtn.h"
#include "platform/ui/paintbox.h"
#include "tests/support/self_rewriting_handler.h"
#include "tests/support/test_host.h"

using namespace kiv;

namespace {

// One raised event of a platform control, on a window of its own.
struct EventCase {
  const char* name;
  // Returns the control's own event field by reference, so a test installs into and checks the
  // very slot that raise fires.
  TNotifyEvent& (*slot)(TControl& control);
  // Made without an owner and parented in SetUp; slot and raise cast back to the type made here,
  // so the three entries of a case must agree.
  std::unique_ptr<TControl> (*create)();
  void (*raise)(TestHost& host, TControl& control);
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

const EventCase kEvents[] = {
    {"BitBtnOnClick", [](TControl& c) -> TNotifyEvent& { return static_cast<TBitBtn&>(c).OnClick; },
     [] { return std::unique_ptr<TControl>(std::make_unique<TBitBtn>(nullptr)); },
     [](TestHost&, TControl& c) { static_cast<TBitBtn&>(c).Click(); }},
    {"PaintBoxOnPaint",
     [](TControl& c) -> TNotifyEvent& { return static_cast<TPaintBox&>(c).OnPaint; },
     [] { return std::unique_ptr<TControl>(std::make_unique<TPaintBox>(nullptr)); },
     [](TestHost& host, TControl& c) { host.Repaint(c); }},
};

class PlatformSlotRewrite : public ::testing::TestWithParam<EventCase> {
 protected:
  void SetUp() override { control->SetParent(&host); }
  std::vector<std::string> RaiseTwice() {
    // The first raise runs the handler that rewrites its slot; the second shows what the slot
    // holds afterwards.
    GetParam().raise(host, *control);
    GetParam().raise(host, *control);
    // Only entries matching these two are compared, so other logging cannot change the result.
    return log.Only({kRunningHandler, "new handler"});
  }
  TestHost host;
  std::unique_ptr<TControl> control = GetParam().create();
  // Declared after control: members initialise in declaration order, so the control exists when
  // its slot is bound.
  TNotifyEvent& slot = GetParam().slot(*control);
  CallLog log;
};

TEST_P(PlatformSlotRewrite, ReplacedSlotRunsTheNewHandlerNextTime) {
  InstallSelfRewriting(slot, log, ReplaceWithLogger(slot, log));
  EXPECT_EQ(RaiseTwice(), (std::vector<std::string>{kRunningHandler, "new handler"}));
}

TEST_P(PlatformSlotRewrite, EmptiedSlotRaisesNothingNextTime) {
  InstallSelfRewriting(slot, log, Empty(slot));
  // The emptied slot runs nothing on the second raise, leaving one entry.
  EXPECT_EQ(RaiseTwice(), (std::vector<std::string>{kRunningHandler}));
  EXPECT_FALSE(slot);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, PlatformSlotRewrite, ::testing::ValuesIn(kEvents),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
