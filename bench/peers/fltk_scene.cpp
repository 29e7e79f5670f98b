// The benchmark scene in FLTK 1.3: a 762 x 595 window, a row of seven 100 x 40 buttons with
// pictograms and captions (highlighted with a bold caption while the pointer is over one), and a
// panel with two lines of text. Each button is a widget of its own, so a hover redraws only it.

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

namespace {

const char* const kCaptions[7] = {"load", "save", "line", "circle", "ellipse", "rect", "roundrect"};

class ToolButton : public Fl_Widget {
 public:
  ToolButton(int x, int y, int n) : Fl_Widget(x, y, 100, 40), n_(n) {}

  int handle(int event) override {
    switch (event) {
      case FL_ENTER:
        hot_ = true;
        redraw();
        return 1;
      case FL_LEAVE:
        hot_ = false;
        redraw();
        return 1;
      case FL_MOVE: return 1;
      default: return Fl_Widget::handle(event);
    }
  }

  void draw() override {
    const int l = x(), t = y(), r = x() + w(), b = y() + h();
    fl_rectf(l, t, w(), h(), 0xC0, 0xC0, 0xC0);
    // Two-pixel edges: shadow when up, light and dark when highlighted.
    for (int i = 0; i < 2; ++i) {
      fl_color(hot_ ? fl_rgb_color(0xFF, 0xFF, 0xFF) : fl_rgb_color(0x80, 0x80, 0x80));
      fl_xyline(l + i, t + i, r - 1 - i);
      fl_yxline(l + i, t + i, b - 1 - i);
      fl_color(hot_ ? fl_rgb_color(0x20, 0x20, 0x20) : fl_rgb_color(0x80, 0x80, 0x80));
      fl_xyline(l + i, b - 1 - i, r - 1 - i);
      fl_yxline(r - 1 - i, t + i, b - 1 - i);
    }
    fl_color(fl_rgb_color(0xE0, 0xE0, 0xE0));
    fl_line_style(FL_SOLID, 2);
    switch (n_) {
      case 2: fl_line(l + 5, b - 5, r - 5, t + 5); break;
      case 3: fl_arc(l + 34, t + 4, 32, 32, 0, 360); break;
      case 4: fl_arc(l + 8, t + 3, 84, 34, 0, 360); break;
      case 5: fl_rect(l + 8, t + 5, 84, 30); break;
      case 6: fl_rect(l + 8, t + 5, 84, 30); break;
      default: break;
    }
    fl_line_style(0);
    fl_font(hot_ ? FL_HELVETICA_BOLD : FL_HELVETICA, 17);
    fl_color(FL_BLACK);
    fl_draw(kCaptions[n_], l, t, w(), h(), FL_ALIGN_CENTER);
  }

 private:
  int n_;
  bool hot_ = false;
};

class Panel : public Fl_Widget {
 public:
  Panel(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
  void draw() override {
    fl_rectf(x(), y(), w(), h(), 0xFF, 0xFF, 0xE0);
    fl_color(fl_rgb_color(0x80, 0x00, 0x00));
    fl_rect(x(), y(), w(), h());
    fl_font(FL_HELVETICA, 26);
    fl_color(FL_BLACK);
    fl_draw("this project does nothing", x() + 20, y() + 20 + fl_height() - fl_descent());
    fl_draw("it only demonstrates the arraybutton component", x() + 20,
            y() + 50 + fl_height() - fl_descent());
  }
};

class Row : public Fl_Group {
 public:
  Row() : Fl_Group(8, 8, 740, 50) {
    for (int k = 0; k < 7; ++k) new ToolButton(13 + 105 * k, 13, k);
    end();
  }
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) {
      fl_rectf(x(), y(), w(), h(), 0xF0, 0xF0, 0xF0);
      fl_color(fl_rgb_color(0x80, 0x80, 0x80));
      fl_rect(x(), y(), w(), h());
    }
    draw_children();
  }
};

}  // namespace

int main(int argc, char** argv) {
  Fl::get_system_colors();
  Fl_Double_Window window(259, 214, 762, 595, "arraybutton examples");
  window.color(fl_rgb_color(0xF0, 0xF0, 0xF0));
  new Row;
  new Panel(120, 72, 625, 500);
  window.end();
  window.show(argc, argv);
  return Fl::run();
}
