// The GTK widget in a real GTK main loop on a private X server: input comes through the server
// (XTEST), as a user's does, and what the widget shows is read from the render node that it gives
// GTK, drawn by GSK's own Cairo drawing. GDK_SCALE=2 runs the same cases at scale 2.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "integrations/gtk/kiv_gtk_array_btn.h"
#include "tests/support/xvfb_server.h"

// After the test framework and GTK: Xlib's macros (None, Bool, ...) would break their headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

namespace kiv {}
using namespace kiv;

namespace {

// One X server and one GTK for the whole program: GTK opens its display once.
class GtkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<XvfbServer>("800x600x24");
    ready_ = server_->Running() && gtk_init_check();
  }
  void TearDown() override { server_.reset(); }
  static bool Ready() { return ready_; }

 private:
  std::unique_ptr<XvfbServer> server_;
  static inline bool ready_ = false;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

constexpr TColor Face = 0x00C0C0C0, DownFace = 0x00F0F0F0, Shadow = 0x00808080, Light = 0x00FFFFFF,
                 Dark = 0x00202020;

class GtkArrayBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GtkEnvironment::Ready()) GTEST_SKIP() << "no Xvfb or GTK display";
    widget_ = KIV_GTK_ARRAY_BTN(kiv_gtk_array_btn_new());
    window_ = gtk_window_new();
    // Undecorated, the widget's origin is the window's; not resizable, the window takes the
    // widget's size, smaller as well as larger.
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_child(GTK_WINDOW(window_), GTK_WIDGET(widget_));
    TKivArrayBtn& c = Grid();
    c.SetColumns(4);
    c.SetRows(2);
    c.onBtnChange = [this](TObject*, Byte n, TBtnStatus s, TMouseButton b) {
      events_.push_back(std::to_string(n) + (s == stDown ? " down " : " up ") +
                        (b == mbLeft    ? "left"
                         : b == mbRight ? "right"
                                        : "middle"));
    };
    gtk_window_present(GTK_WINDOW(window_));
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr);
    ASSERT_TRUE(Pump([&] { return gtk_widget_get_mapped(window_) && Rendered(); }))
        << "the window was not shown";
    scale_ = gtk_widget_get_scale_factor(GTK_WIDGET(widget_));
    // The renderer asked for is the one that draws: the widget shows its layers differently under
    // Cairo.
    if (const char* asked = std::getenv("GSK_RENDERER")) {
      GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window_));
      ASSERT_STREQ(G_OBJECT_TYPE_NAME(renderer),
                   std::string(asked) == "cairo" ? "GskCairoRenderer" : "GskGLRenderer");
    }
    if (const char* asked = std::getenv("GDK_SCALE")) {
      ASSERT_EQ(scale_, std::atoi(asked));
    }
    Window child;
    XTranslateCoordinates(x_, gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window_))),
                          DefaultRootWindow(x_), 0, 0, &origin_x_, &origin_y_, &child);
  }
  void TearDown() override {
    if (image_) cairo_surface_destroy(image_);
    if (window_) gtk_window_destroy(GTK_WINDOW(window_));
    if (x_) {
      // The pointer goes back to a corner, away from the next test's window.
      XTestFakeMotionEvent(x_, -1, 799, 599, 0);
      XCloseDisplay(x_);
    }
    Pump([] { return false; }, std::chrono::milliseconds(50));
  }

  TKivArrayBtn& Grid() { return gtk::Control(widget_); }

  // Runs GTK's loop until `done` holds, for five seconds at most.
  static bool Pump(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      if (done()) return true;
      g_usleep(2000);
    }
    return done();
  }

  // What the widget gives GTK to draw, drawn by GSK into an image at the device scale.
  bool Rendered() {
    if (gtk_widget_get_width(GTK_WIDGET(widget_)) == 0) return false;
    const int s = gtk_widget_get_scale_factor(GTK_WIDGET(widget_));
    const int w = gtk_widget_get_width(GTK_WIDGET(widget_));
    const int h = gtk_widget_get_height(GTK_WIDGET(widget_));
    GdkPaintable* paintable = gtk_widget_paintable_new(GTK_WIDGET(widget_));
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, w, h);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_object_unref(paintable);
    if (!node) return false;
    if (image_) cairo_surface_destroy(image_);
    image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * s, h * s);
    cairo_t* cr = cairo_create(image_);
    cairo_scale(cr, s, s);
    gsk_render_node_draw(node, cr);
    cairo_destroy(cr);
    gsk_render_node_unref(node);
    cairo_surface_flush(image_);
    return true;
  }
  // A pixel of the last rendering, at a logical point, as a TColor.
  TColor Pixel(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(image_) +
                      cairo_image_surface_get_stride(image_) * (y * scale_);
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x * scale_] & 0xFFFFFF;
    return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
  }
  // The look of a cell in the last rendering, from its top-left edge and its face.
  std::string Look(Byte n) const {
    const TRect r = const_cast<GtkArrayBtnTest*>(this)->Grid().GetBtnRect(n);
    const TColor edge = Pixel(r.Left, r.Top), face = Pixel(r.Left + 3, r.Top + 3);
    if (edge == Shadow && face == Face) return "flat";
    if (edge == Light && face == Face) return "hot";
    if (edge == Dark && face == DownFace) return "down";
    char text[32];
    std::snprintf(text, sizeof text, "%06X/%06X", unsigned(edge), unsigned(face));
    return text;
  }
  // Waits until cell n is drawn in `look`; gives the look it found.
  std::string AwaitLook(Byte n, const std::string& look) {
    Pump([&] { return Rendered() && Look(n) == look; });
    return Look(n);
  }

  // The middle of a cell on the screen.
  void PointAt(Byte n) {
    const TRect r = Grid().GetBtnRect(n);
    PointAtLogical(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
  }
  void PointAtLogical(int x, int y) {
    XTestFakeMotionEvent(x_, -1, origin_x_ + scale_ * x, origin_y_ + scale_ * y, 0);
    XFlush(x_);
  }
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(x_, button, down, 0);
    XFlush(x_);
  }
  void Key(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(x_, sym);
    XTestFakeKeyEvent(x_, code, True, 0);
    XTestFakeKeyEvent(x_, code, False, 0);
    XFlush(x_);
  }
  bool AwaitEvents(std::size_t count) {
    return Pump([&] { return events_.size() >= count; });
  }

  KivGtkArrayBtn* widget_ = nullptr;
  GtkWidget* window_ = nullptr;
  Display* x_ = nullptr;
  cairo_surface_t* image_ = nullptr;
  int scale_ = 1;
  int origin_x_ = 0, origin_y_ = 0;
  std::vector<std::string> events_;
};

TEST_F(GtkArrayBtnTest, SizeFollowsTheGrid) {
  TKivArrayBtn& c = Grid();
  EXPECT_EQ(gtk_widget_get_width(GTK_WIDGET(widget_)), c.Width());
  EXPECT_EQ(gtk_widget_get_height(GTK_WIDGET(widget_)), c.Height());
  c.SetColumns(6);
  c.SetBtnHeight(20);
  EXPECT_TRUE(Pump([&] {
    return gtk_widget_get_width(GTK_WIDGET(widget_)) == c.Width() &&
           gtk_widget_get_height(GTK_WIDGET(widget_)) == c.Height();
  })) << gtk_widget_get_width(GTK_WIDGET(widget_))
      << " x " << gtk_widget_get_height(GTK_WIDGET(widget_)) << ", the control " << c.Width()
      << " x " << c.Height();
  EXPECT_EQ(AwaitLook(5, "flat"), "flat");
}

// Every button presses, and the event names it; the pointer's moves in between draw the hover.
TEST_F(GtkArrayBtnTest, EveryButtonPressesThroughTheServer) {
  const struct {
    unsigned x_button;
    Byte cell;
    const char* event;
  } cases[] = {{1, 0, "0 down left"}, {3, 5, "5 down right"}, {2, 6, "6 down middle"}};
  std::size_t expected = 0;
  for (const auto& k : cases) {
    PointAt(k.cell);
    EXPECT_EQ(AwaitLook(k.cell, "hot"), "hot") << "cell " << int(k.cell) << " hovered";
    Button(k.x_button, true);
    Button(k.x_button, false);
    ASSERT_TRUE(AwaitEvents(++expected)) << k.event;
    EXPECT_EQ(events_.back(), k.event);
    EXPECT_EQ(AwaitLook(k.cell, "down"), "down");
    g_usleep(600 * 1000);  // the next press is no double click
  }
  // All latch in group 0: the last press let the others up.
  EXPECT_EQ(Look(0), "flat");
  EXPECT_EQ(Look(5), "flat");
}

// A push cell pressed, dragged off the widget while held and let go there: the release still
// reaches the control (it holds the capture), and the hover ends.
TEST_F(GtkArrayBtnTest, ReleaseOutsideAfterADrag) {
  Grid().SetBtnMode(1, bmPush);
  int leaves = 0;
  Grid().OnLeave = [&](TObject*) { ++leaves; };
  PointAt(1);
  ASSERT_EQ(AwaitLook(1, "hot"), "hot");
  Button(1, true);
  ASSERT_TRUE(AwaitEvents(1));
  PointAtLogical(Grid().Width() + 40, Grid().Height() + 40);
  Pump([] { return false; }, std::chrono::milliseconds(100));
  Button(1, false);
  ASSERT_TRUE(AwaitEvents(2)) << "no release reached the control";
  EXPECT_EQ(events_[1], "1 up left");
  EXPECT_EQ(AwaitLook(1, "flat"), "flat");
  EXPECT_EQ(Grid().HotBtn(), NoBtn);
  // The control heard the pointer leave once.
  Pump([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(leaves, 1);
}

// With TabStop the widget takes GTK's focus and the keys move and press the focused cell.
TEST_F(GtkArrayBtnTest, KeysWhenTheControlTakesTheFocus) {
  EXPECT_FALSE(gtk_widget_grab_focus(GTK_WIDGET(widget_))) << "taken without TabStop";
  Grid().SetTabStop(true);
  ASSERT_TRUE(gtk_widget_grab_focus(GTK_WIDGET(widget_)));
  ASSERT_TRUE(Pump([&] { return Grid().Focused(); }));
  const struct {
    KeySym key;
    Byte focus;
  } moves[] = {{XK_Right, 1}, {XK_Down, 5}, {XK_End, 7}, {XK_Home, 0}, {XK_KP_Right, 1}};
  for (const auto& m : moves) {
    Key(m.key);
    EXPECT_TRUE(Pump([&] { return Grid().FocusBtn() == m.focus; }))
        << "key " << m.key << ": focus on " << int(Grid().FocusBtn()) << ", not " << int(m.focus);
  }
  Key(XK_space);
  ASSERT_TRUE(AwaitEvents(1));
  EXPECT_EQ(events_[0], "1 down left");
  // The focused cell's dotted frame lies on its face: the edge tells that it is drawn down.
  const TRect r = Grid().GetBtnRect(1);
  EXPECT_TRUE(Pump([&] { return Rendered() && Pixel(r.Left, r.Top) == Dark; }));
}

// GTK 4.8 gives a single widget a label and a description: the control's name, and the cell the
// pointer is over.
TEST_F(GtkArrayBtnTest, AccessibleLabelAndDescription) {
  Grid().SetAccessibleName("Colours");
  Grid().onBtnName = [](TObject*, Byte n, std::string& name, std::string&) {
    name = "colour " + std::to_string(n);
  };
  EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(widget_), GTK_ACCESSIBLE_ROLE_GROUP));
  PointAt(2);
  ASSERT_EQ(AwaitLook(2, "hot"), "hot");
  gtk_test_accessible_assert_property(GTK_ACCESSIBLE(widget_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                      "Colours");
  gtk_test_accessible_assert_property(GTK_ACCESSIBLE(widget_), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                      "colour 2");
  Button(1, true);
  Button(1, false);
  ASSERT_TRUE(AwaitEvents(1));
  gtk_test_accessible_assert_property(GTK_ACCESSIBLE(widget_), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                      "colour 2, pressed");
}

// A handler's exception stops at the widget: the error handler gets it, and the control goes on.
TEST_F(GtkArrayBtnTest, HandlerExceptionsReachTheErrorHandler) {
  std::vector<std::string> errors;
  gtk::SetErrorHandler(widget_, [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      errors.push_back(error.what());
    }
  });
  auto log = Grid().onBtnChange;
  Grid().onBtnChange = [&, log](TObject* sender, Byte n, TBtnStatus s, TMouseButton b) {
    log(sender, n, s, b);
    if (n == 3) throw std::runtime_error("cell 3 refused");
  };
  for (Byte n : {Byte(3), Byte(4)}) {
    PointAt(n);
    ASSERT_EQ(AwaitLook(n, "hot"), "hot");
    Button(1, true);
    Button(1, false);
    ASSERT_TRUE(Pump([&] { return Look(n) == "down" || !Rendered(); }));
    g_usleep(600 * 1000);
  }
  ASSERT_TRUE(AwaitEvents(2));
  EXPECT_EQ(events_, (std::vector<std::string>{"3 down left", "4 down left"}));
  EXPECT_EQ(errors, std::vector<std::string>{"cell 3 refused"});
  EXPECT_EQ(AwaitLook(3, "flat"), "flat");
}

// The pictures GTK gets stay whole however many small areas change: a sweep over every cell,
// twice, then each cell's look.
TEST_F(GtkArrayBtnTest, ChangedAreasAddUpToThePicture) {
  Grid().PressBtn(6);
  for (int round = 0; round < 2; ++round) {
    for (Byte n = 0; n < 8; ++n) {
      PointAt(n);
      ASSERT_EQ(AwaitLook(n, n == 6 ? "down" : "hot"), n == 6 ? "down" : "hot") << int(n);
    }
  }
  PointAtLogical(Grid().Width() + 40, 10);
  ASSERT_EQ(AwaitLook(7, "flat"), "flat");
  for (Byte n = 0; n < 8; ++n) EXPECT_EQ(Look(n), n == 6 ? "down" : "flat") << "cell " << int(n);
}

}  // namespace
