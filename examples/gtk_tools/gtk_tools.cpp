// gtk_tools: a GTK 4 window with a tool row and a colour palette made of the array-button
// control, beside a preview that GTK draws itself with cairo.
//
//   tools    Line, Box and Oval latch in group 1, so one shape is chosen at a time; Fill is a
//            toggle of its own group; Swap is a push button that swaps pen and paper when it is
//            let up.
//   palette  2 x 8 colours latching in group 1: the left button picks the pen colour, the right
//            button the paper colour (the cell pressed stays down either way).
//
// Each change is one line on the output stream, and once the window is laid out a line "layout"
// gives where the two grids and the preview lie in the window's surface (logical pixels), so
// that a script driving the program from outside knows where to point.
#include <gtk/gtk.h>

#include <cstdio>
#include <utility>

#include "control/kivArrayBtn.h"
#include "integrations/gtk/kiv_gtk_array_btn.h"

namespace kiv {}
using namespace kiv;

namespace {

enum Tool : Byte { kLine = 0, kBox = 1, kOval = 2, kFill = 3, kSwap = 4, kToolCount = 5 };
const char* const kToolNames[kToolCount] = {"Line", "Box", "Oval", "Fill", "Swap"};

constexpr Byte kPaletteColumns = 8;
constexpr Byte kPaletteRows = 2;
constexpr TColor kColours[kPaletteColumns * kPaletteRows] = {
    0x00000000, 0x00808080, 0x00FFFFFF, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00808000,
    0x00FFFF00, 0x00FF0000, 0x00800080, 0x00FF00FF, 0x00004080, 0x00C0C0FF, 0x0080FFC0, 0x00FFC080};

struct Tools {
  GtkWidget* window = nullptr;
  GtkWidget* tools = nullptr;
  GtkWidget* palette = nullptr;
  GtkWidget* preview = nullptr;
  Byte shape = kLine;
  bool fill = false;
  TColor pen = kColours[0];
  TColor paper = kColours[2];
};

unsigned Hex(TColor c) { return unsigned(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

void Report(const char* what, const Tools& t) {
  std::printf("%s: shape=%s fill=%d pen=%06X paper=%06X\n", what, kToolNames[t.shape], t.fill,
              Hex(t.pen), Hex(t.paper));
  std::fflush(stdout);
}

void SetSource(cairo_t* cr, TColor c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The preview: the paper, and the chosen shape in the pen's colour, drawn by GTK alone.
void DrawPreview(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
  const Tools& t = *static_cast<Tools*>(data);
  SetSource(cr, t.paper);
  cairo_paint(cr);
  SetSource(cr, t.pen);
  cairo_set_line_width(cr, 4);
  const double l = width * 0.2, top = height * 0.2, w = width * 0.6, h = height * 0.6;
  switch (t.shape) {
    case kLine:
      cairo_move_to(cr, l, top);
      cairo_line_to(cr, l + w, top + h);
      break;
    case kBox: cairo_rectangle(cr, l, top, w, h); break;
    default:
      cairo_save(cr);
      cairo_translate(cr, l + w / 2, top + h / 2);
      cairo_scale(cr, w / 2, h / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * G_PI);
      cairo_restore(cr);
      break;
  }
  if (t.fill && t.shape != kLine) {
    cairo_fill(cr);
  } else {
    cairo_stroke(cr);
  }
}

// A tool's pictogram above its caption, over the face the control has just drawn.
void PaintTool(TKivArrayBtn& grid, Byte n, TBtnStatus status) {
  const TRect r = grid.GetBtnRect(n);
  TCanvas& c = grid.Canvas();
  const std::int32_t shift = status == stDown ? 1 : 0;  // a pressed face moves its content
  const std::int32_t x = r.Left + 16 + shift, y = r.Top + 5 + shift;
  c.SetPenWidth(2);
  c.SetPenColor(clBlack);
  c.SetBrushStyle(n == kFill ? bsSolid : bsClear);
  c.SetBrushColor(0x00606060);
  switch (n) {
    case kLine:
      c.MoveTo(x, y);
      c.LineTo(x + 22, y + 14);
      break;
    case kBox:
    case kFill: c.Rectangle(x, y, x + 22, y + 14); break;
    case kOval: c.Ellipse(x, y, x + 22, y + 14); break;
    default:
      c.MoveTo(x, y + 4);
      c.LineTo(x + 22, y + 4);
      c.MoveTo(x + 22, y + 10);
      c.LineTo(x, y + 10);
      break;
  }
  c.SetBrushStyle(bsClear);
  c.SetFontStyle(status == stFlat ? 0 : fsBold);
  const char* caption = kToolNames[n];
  c.TextOut(r.Left + (r.Width() - c.TextWidth(caption)) / 2 + shift, r.Top + 24 + shift, caption);
}

void PaintSwatch(TKivArrayBtn& grid, Byte n) {
  const TRect r = grid.GetBtnRect(n);
  TCanvas& c = grid.Canvas();
  c.SetBrushStyle(bsSolid);
  c.SetBrushColor(kColours[n]);
  c.FillRect({r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4});
}

void BuildTools(Tools& t) {
  t.tools = kiv_gtk_array_btn_new();
  TKivArrayBtn& grid = kiv::gtk::Control(KIV_GTK_ARRAY_BTN(t.tools));
  grid.SetBtnWidth(54);
  grid.SetBtnHeight(40);
  grid.SetBorder(4);
  grid.SetBtnSpacing(4);
  grid.SetColumns(kToolCount);  // the control sizes itself, and the widget asks GTK for that
  grid.SetRows(1);
  for (Byte n = kLine; n <= kOval; ++n) grid.SetBtnGroup(n, 1);
  grid.SetBtnMode(kFill, bmToggle);
  grid.SetBtnGroup(kFill, 2);
  grid.SetBtnMode(kSwap, bmPush);
  grid.SetBtnGroup(kSwap, 3);
  grid.SetAccessibleName("Tools");
  grid.PressBtn(kLine);
  grid.onBtnPaint = [&grid](TObject*, Byte n, TBtnStatus status) { PaintTool(grid, n, status); };
  grid.onBtnName = [](TObject*, Byte n, std::string& name, std::string&) {
    if (n < kToolCount) name = kToolNames[n];
  };
  grid.onBtnChange = [&t](TObject*, Byte n, TBtnStatus status, TMouseButton) {
    if (n <= kOval && status == stDown) {
      t.shape = n;
    } else if (n == kFill) {
      t.fill = status == stDown;
    } else if (n == kSwap && status == stFlat) {
      std::swap(t.pen, t.paper);
    } else {
      return;
    }
    Report(kToolNames[n], t);
    gtk_widget_queue_draw(t.preview);
  };
}

void BuildPalette(Tools& t) {
  t.palette = kiv_gtk_array_btn_new();
  TKivArrayBtn& grid = kiv::gtk::Control(KIV_GTK_ARRAY_BTN(t.palette));
  grid.SetBtnWidth(24);
  grid.SetBtnHeight(24);
  grid.SetBorder(4);
  grid.SetBtnSpacing(2);
  grid.SetColumns(kPaletteColumns);
  grid.SetRows(kPaletteRows);
  grid.SetAccessibleName("Colours");
  grid.onBtnPaint = [&grid](TObject*, Byte n, TBtnStatus) { PaintSwatch(grid, n); };
  grid.onBtnName = [](TObject*, Byte n, std::string& name, std::string&) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", Hex(kColours[n % 16]));
    name = text;
  };
  grid.onBtnChange = [&t](TObject*, Byte n, TBtnStatus status, TMouseButton button) {
    if (status != stDown) return;
    (button == mbRight ? t.paper : t.pen) = kColours[n];
    Report(button == mbRight ? "paper" : "pen", t);
    gtk_widget_queue_draw(t.preview);
  };
}

void PrintOrigin(const char* name, GtkWidget* widget, GtkWidget* window) {
  graphene_point_t p;
  graphene_point_t zero;
  graphene_point_init(&zero, 0, 0);
  if (!gtk_widget_compute_point(widget, window, &zero, &p)) p = zero;
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(window), &sx, &sy);
  std::printf(" %s %d %d %d %d", name, int(p.x + sx), int(p.y + sy), gtk_widget_get_width(widget),
              gtk_widget_get_height(widget));
}

gboolean ReportLayout(GtkWidget* window, GdkFrameClock*, gpointer data) {
  const Tools& t = *static_cast<Tools*>(data);
  if (gtk_widget_get_width(t.preview) == 0) return G_SOURCE_CONTINUE;
  std::printf("layout scale %d", gtk_widget_get_scale_factor(window));
  PrintOrigin("tools", t.tools, window);
  PrintOrigin("palette", t.palette, window);
  PrintOrigin("preview", t.preview, window);
  std::printf("\n");
  std::fflush(stdout);
  return G_SOURCE_REMOVE;
}

void Activate(GtkApplication* app, gpointer data) {
  Tools& t = *static_cast<Tools*>(data);
  t.window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(t.window), "gtk tools");
  gtk_window_set_resizable(GTK_WINDOW(t.window), FALSE);

  BuildTools(t);
  BuildPalette(t);
  t.preview = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(t.preview), 160);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(t.preview), 96);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(t.preview), DrawPreview, &t, nullptr);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_valign(t.palette, GTK_ALIGN_START);
  gtk_box_append(GTK_BOX(row), t.palette);
  gtk_box_append(GTK_BOX(row), t.preview);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_halign(t.tools, GTK_ALIGN_START);
  gtk_box_append(GTK_BOX(column), t.tools);
  gtk_box_append(GTK_BOX(column), row);
  for (auto* side : {&gtk_widget_set_margin_start, &gtk_widget_set_margin_end,
                     &gtk_widget_set_margin_top, &gtk_widget_set_margin_bottom})
    (*side)(column, 8);
  gtk_window_set_child(GTK_WINDOW(t.window), column);
  gtk_widget_add_tick_callback(t.window, ReportLayout, &t, nullptr);
  gtk_window_present(GTK_WINDOW(t.window));
}

}  // namespace

int main(int argc, char** argv) {
  Tools tools;
  GtkApplication* app = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(Activate), &tools);
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
