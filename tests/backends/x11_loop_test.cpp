// The X11 backend's event loop on a real X server (a private Xvfb), with pointer input from the
// XTest extension, as a user's would come: input that is already waiting is handled before the
// loop repaints, and input that comes while the loop waits is taken at once.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"
#include "tests/support/xvfb_server.h"

// After the test framework: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "platform/backends/x11/x11_backend.h"

using namespace kiv;

namespace {

// A paint box that counts the pointer moves over it and repaints after each; every paint
// records how many moves it saw.
class MoveCounter : public TPaintBox {
 public:
  explicit MoveCounter(TComponent* owner) : TPaintBox(owner) {
    OnPaint = [this](TObject*) { painted_after.push_back(moves); };
  }
  void MouseMove(TShiftState, std::int32_t, std::int32_t) override {
    ++moves;
    if (repaint) Invalidate();
  }
  bool repaint = true;
  int moves = 0;
  std::vector<int> painted_after;
};

class X11LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not installed";
    backend_.emplace(1);
    app_.SetBackend(&*backend_);
    app_.CreateForm(form_);
    form_->SetLeft(40);
    form_->SetTop(30);
    form_->SetClientWidth(200);
    form_->SetClientHeight(100);
    box_ = &static_cast<MoveCounter&>(form_->InsertControl(std::make_unique<MoveCounter>(form_)));
    box_->SetBounds(10, 10, 180, 80);
    form_->Show();
    app_.Flush();
    // The input comes from a connection of its own, as from the user's devices.
    input_ = XOpenDisplay(nullptr);
    ASSERT_NE(input_, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(input_, &event, &error, &major, &minor))
      GTEST_SKIP() << "the X server has no XTest";
    MovePointer(0, 0);
    while (app_.ProcessMessages(false) && box_->moves == 0 && Waited()) {
    }
    box_->moves = 0;
    box_->painted_after.clear();
  }
  void TearDown() override {
    if (input_) XCloseDisplay(input_);
    if (!backend_) return;
    app_.DestroyForms();
  }

  // Moves the pointer to (x, y) of the paint box and waits until the server has handled it.
  void MovePointer(std::int32_t x, std::int32_t y) {
    XTestFakeMotionEvent(input_, -1, 40 + 10 + x, 30 + 10 + y, CurrentTime);
    XSync(input_, False);
  }
  // The colour at the middle of the box as another client reads it from the screen, once it is
  // `want` or after a few seconds; `turning`: the loop takes a turn before each read.
  unsigned long ScreenColourOfTheBox(unsigned long want, bool turning) {
    const ::Window root = DefaultRootWindow(input_);
    unsigned long pixel = 0;
    for (int k = 0; k < 500 && Waited(); ++k) {
      if (turning) app_.ProcessMessages(false);
      XImage* image = XGetImage(input_, root, 40 + 10 + 90, 30 + 10 + 40, 1, 1, AllPlanes, ZPixmap);
      if (!image) return 0;
      pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      if (pixel == want) break;
    }
    return pixel;
  }
  // A bound on the loops that wait for the server: a few seconds of 1 ms naps.
  bool Waited() {
    usleep(1000);
    return ++naps_ < 5000;
  }

  XvfbServer server_;
  std::optional<X11Backend> backend_;
  TApplication app_;
  TForm* form_ = nullptr;
  MoveCounter* box_ = nullptr;
  ::Display* input_ = nullptr;
  int naps_ = 0;
};

// Moves that wait together are one turn of the loop and one repaint, which shows the last.
TEST_F(X11LoopTest, WaitingMovesAreAllHandledBeforeTheRepaint) {
  for (std::int32_t x : {20, 40, 60}) MovePointer(x, 20);
  app_.ProcessMessages(true);
  EXPECT_EQ(box_->moves, 3);
  EXPECT_EQ(box_->painted_after, std::vector<int>{3});
}

// A move that comes while the loop sleeps wakes it, and is repainted before the next sleep;
// the completion of the put that showed it wakes the loop too, with nothing to handle.
TEST_F(X11LoopTest, EachMoveWhileWaitingIsRepaintedBeforeTheNextWait) {
  for (int k = 1; k <= 4; ++k) {
    MovePointer(20 + 30 * k, 40);
    while (box_->moves < k && app_.ProcessMessages(true)) {
    }
    EXPECT_EQ(box_->moves, k);
    EXPECT_EQ(box_->painted_after.size(), std::size_t(k));
    EXPECT_EQ(box_->painted_after.back(), k);
  }
}

// A loop that polls without waiting, with nothing asked of the server since its last look found
// nothing, still sees a move that came in since: the look is skipped only while the connection
// has nothing to read.
TEST_F(X11LoopTest, AMoveAfterAnEmptyLookIsSeenByTheNextPoll) {
  // Settled: the last paint's put completed, and a look found nothing after it.
  MovePointer(40, 40);
  while (box_->moves == 0 && app_.ProcessMessages(false) && Waited()) {
  }
  for (int k = 0; k < 50 && Waited(); ++k) app_.ProcessMessages(false);
  ASSERT_EQ(box_->moves, 1);
  MovePointer(80, 40);
  while (box_->moves == 1 && app_.ProcessMessages(false) && Waited()) {
  }
  EXPECT_EQ(box_->moves, 2);
}

// The connection is read only where something can be waiting: a move that draws nothing is
// one read (the look after it finds Xlib's queue empty with nothing asked of the server since,
// and polls instead), a move that repaints three (the move, the flush of the put, which takes in
// what came meanwhile, and the put's completion); idle looks after that only poll.
TEST_F(X11LoopTest, AMoveReadsTheConnectionOnlyWhereSomethingCanBeWaiting) {
  struct Case {
    bool repaint;
    std::int64_t reads;
  };
  std::int32_t x = 20;
  for (const Case c : {Case{false, 1}, Case{true, 3}, Case{false, 1}}) {
    box_->repaint = c.repaint;
    const int moves = box_->moves;
    const std::int64_t reads = backend_->Reads();
    MovePointer(x += 10, 30);
    while (box_->moves == moves && app_.ProcessMessages(false) && Waited()) {
    }
    // Long enough for the put's completion to come and be taken.
    for (int k = 0; k < 50 && Waited(); ++k) app_.ProcessMessages(false);
    ASSERT_EQ(box_->moves, moves + 1);
    EXPECT_EQ(backend_->Reads() - reads, c.reads) << (c.repaint ? "repainting" : "not repainting");
    const std::int64_t settled = backend_->Reads(), polls = backend_->Polls();
    for (int k = 0; k < 10; ++k) app_.ProcessMessages(false);
    EXPECT_EQ(backend_->Reads(), settled);
    EXPECT_GE(backend_->Polls() - polls, 10);
  }
}

// A frame presented while Xlib's queue still holds events reaches the server at once, not with
// whatever next wakes the loop: Xlib sends its requests on a look only when its queue is empty.
// The move here was read into the queue and waits there while the box repaints red.
TEST_F(X11LoopTest, AFramePresentedWhileEventsWaitInXlibsQueueReachesTheServer) {
  box_->OnPaint = [this](TObject*) {
    box_->Canvas().SetBrushColor(clRed);
    box_->Canvas().FillRect({0, 0, 180, 80});
  };
  MovePointer(30, 30);
  for (int k = 0; k < 20 && Waited(); ++k) backend_->FlushAndRead();
  box_->Invalidate();
  app_.Flush();
  // Seen by another client, as on the screen, with no further turn of the loop.
  EXPECT_EQ(ScreenColourOfTheBox(0xFF0000, false), 0xFF0000u);
  // The move still waits in the queue, and is taken by the next look.
  while (box_->moves == 0 && app_.ProcessMessages(false) && Waited()) {
  }
  EXPECT_EQ(box_->moves, 1);
}

// A server that holds the puts back (another client grabbed it) does not hold the program: the
// wait for the last frame's put before drawing the next is given up after a while, and once the
// grab ends the newest frame shows. The other client lets go after 30 seconds, or as soon as the
// repaints have returned.
TEST_F(X11LoopTest, AServerGrabbedByAnotherClientDoesNotHoldTheRepaint) {
  TColor colour = clRed;
  box_->OnPaint = [this, &colour](TObject*) {
    box_->Canvas().SetBrushColor(colour);
    box_->Canvas().FillRect({0, 0, 180, 80});
  };
  std::mutex m;
  std::condition_variable changed;
  bool grabbed = false, repainted = false, let_go = false;
  std::thread grabber([&] {
    ::Display* d = XOpenDisplay(nullptr);
    if (d) XGrabServer(d), XSync(d, False);
    std::unique_lock lock(m);
    grabbed = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return repainted; });
    if (d) XUngrabServer(d), XCloseDisplay(d);
    let_go = true;
  });
  {
    std::unique_lock lock(m);
    changed.wait(lock, [&] { return grabbed; });
  }
  box_->Invalidate();
  app_.Flush();
  colour = clBlue;
  box_->Invalidate();
  app_.Flush();
  {
    std::lock_guard lock(m);
    EXPECT_FALSE(let_go) << "the repaint waited for the grab to end";
    repainted = true;
    changed.notify_all();
  }
  grabber.join();
  EXPECT_EQ(ScreenColourOfTheBox(0x0000FF, true), 0x0000FFu);
}

// A move still on its way to a window when the window goes is dropped, not handed to what was
// the window of the moves before it.
TEST_F(X11LoopTest, AMoveOnItsWayToAWindowThatWentIsDropped) {
  MovePointer(30, 30);
  while (box_->moves == 0 && app_.ProcessMessages(false) && Waited()) {
  }
  ASSERT_EQ(box_->moves, 1);
  MovePointer(60, 30);
  app_.DestroyForms();
  form_ = nullptr, box_ = nullptr;
  for (int k = 0; k < 50 && Waited(); ++k) app_.ProcessMessages(false);
  EXPECT_TRUE(app_.Forms().empty());
}

}  // namespace
