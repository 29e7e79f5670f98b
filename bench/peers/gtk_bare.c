/* The GTK example's tool row as a bare GTK 4 program: the toolkit's own floor for a crossing
 * move. The window is laid out as examples/gtk_tools lays out its own (8 pixels of margin, a row
 * of five 54 x 40 cells 4 pixels apart inside a 4-pixel border, and below it, 8 pixels down, an
 * empty area of the palette's and the preview's size), so that GTK's frame covers the same
 * surface. The row is one widget, as the example's grid is; it keeps each cell as a render node
 * (a face, a one-pixel bevel while the pointer is over it, its caption through Pango, bold while
 * hot). A crossing move makes the nodes of the two cells concerned anew and reuses the others,
 * and GTK redraws where the nodes differ.
 *
 * Once the window is laid out it prints a line "layout scale S tools X Y W H" as the example
 * does, so that bench/gtk_hover points at the row the same way. Nothing of ours is used. */

#include <gtk/gtk.h>
#include <stdio.h>

#define CELLS 5
#define CELL_WIDTH 54
#define CELL_HEIGHT 40
#define SPACING 4
#define BORDER 4

static const char* const captions[CELLS] = {"Line", "Box", "Oval", "Fill", "Swap"};

#define BARE_TYPE_ROW (bare_row_get_type())
G_DECLARE_FINAL_TYPE(BareRow, bare_row, BARE, ROW, GtkWidget)

struct _BareRow {
  GtkWidget parent_instance;
  int hot;                        /* the cell under the pointer, -1 for none */
  PangoLayout* caption[CELLS][2]; /* plain, bold: made once */
  GskRenderNode* cell[CELLS];     /* each cell as last drawn */
};

G_DEFINE_FINAL_TYPE(BareRow, bare_row, GTK_TYPE_WIDGET)

static void rect(GtkSnapshot* snapshot, const GdkRGBA* colour, float x, float y, float w, float h) {
  graphene_rect_t r;
  gtk_snapshot_append_color(snapshot, colour, graphene_rect_init(&r, x, y, w, h));
}

/* Makes the node of cell n anew. Kept out of line: bench/gtk_hover counts its calls to show how
 * many cells a move redrew. */
static void __attribute__((noinline)) draw_cell(BareRow* self, int n) {
  static const GdkRGBA face = {0xF0 / 255.0f, 0xF0 / 255.0f, 0xF0 / 255.0f, 1};
  static const GdkRGBA light = {1, 1, 1, 1};
  static const GdkRGBA dark = {0xA0 / 255.0f, 0xA0 / 255.0f, 0xA0 / 255.0f, 1};
  static const GdkRGBA text = {0, 0, 0, 1};
  const float x = BORDER + n * (CELL_WIDTH + SPACING), y = BORDER;
  const float w = CELL_WIDTH, h = CELL_HEIGHT;
  const int hot = n == self->hot;
  GtkSnapshot* snapshot = gtk_snapshot_new();
  rect(snapshot, &face, x, y, w, h);
  if (hot) {
    rect(snapshot, &light, x, y, w, 1);
    rect(snapshot, &light, x, y, 1, h);
    rect(snapshot, &dark, x, y + h - 1, w, 1);
    rect(snapshot, &dark, x + w - 1, y, 1, h);
  }
  PangoLayout* layout = self->caption[n][hot];
  int text_width = 0, text_height = 0;
  pango_layout_get_pixel_size(layout, &text_width, &text_height);
  graphene_point_t at;
  graphene_point_init(&at, x + (w - text_width) / 2, y + 24);
  gtk_snapshot_save(snapshot);
  gtk_snapshot_translate(snapshot, &at);
  gtk_snapshot_append_layout(snapshot, layout, &text);
  gtk_snapshot_restore(snapshot);
  if (self->cell[n]) gsk_render_node_unref(self->cell[n]);
  self->cell[n] = gtk_snapshot_free_to_node(snapshot);
}

static void bare_row_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  BareRow* self = BARE_ROW(widget);
  for (int n = 0; n < CELLS; ++n) {
    if (!self->cell[n]) draw_cell(self, n);
    gtk_snapshot_append_node(snapshot, self->cell[n]);
  }
}

static void bare_row_measure(GtkWidget* widget, GtkOrientation orientation, int for_size,
                             int* minimum, int* natural, int* minimum_baseline,
                             int* natural_baseline) {
  (void)widget;
  (void)for_size;
  *minimum = *natural = orientation == GTK_ORIENTATION_HORIZONTAL
                            ? 2 * BORDER + CELLS * CELL_WIDTH + (CELLS - 1) * SPACING
                            : 2 * BORDER + CELL_HEIGHT;
  *minimum_baseline = *natural_baseline = -1;
}

static void bare_row_dispose(GObject* object) {
  BareRow* self = BARE_ROW(object);
  for (int n = 0; n < CELLS; ++n) {
    g_clear_object(&self->caption[n][0]);
    g_clear_object(&self->caption[n][1]);
    g_clear_pointer(&self->cell[n], gsk_render_node_unref);
  }
  G_OBJECT_CLASS(bare_row_parent_class)->dispose(object);
}

static void bare_row_class_init(BareRowClass* klass) {
  GTK_WIDGET_CLASS(klass)->snapshot = bare_row_snapshot;
  GTK_WIDGET_CLASS(klass)->measure = bare_row_measure;
  G_OBJECT_CLASS(klass)->dispose = bare_row_dispose;
}

/* A crossing move redraws the cell left and the cell entered, and nothing else. */
static void set_hot(BareRow* self, int hot) {
  if (self->hot == hot) return;
  const int old = self->hot;
  self->hot = hot;
  if (old >= 0) draw_cell(self, old);
  if (hot >= 0) draw_cell(self, hot);
  gtk_widget_queue_draw(GTK_WIDGET(self));
}

static void on_motion(GtkEventControllerMotion* motion, double x, double y, gpointer row) {
  (void)motion;
  const int step = CELL_WIDTH + SPACING;
  const int cx = (int)x - BORDER, cy = (int)y - BORDER;
  const int n = cx >= 0 && cy >= 0 && cy < CELL_HEIGHT && cx % step < CELL_WIDTH ? cx / step : -1;
  set_hot(BARE_ROW(row), n < CELLS ? n : -1);
}

static void on_leave(GtkEventControllerMotion* motion, gpointer row) {
  (void)motion;
  set_hot(BARE_ROW(row), -1);
}

static void bare_row_init(BareRow* self) {
  self->hot = -1;
  for (int n = 0; n < CELLS; ++n)
    for (int bold = 0; bold < 2; ++bold) {
      PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(self), captions[n]);
      PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 8");
      if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
      pango_layout_set_font_description(layout, font);
      pango_font_description_free(font);
      self->caption[n][bold] = layout;
    }
  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "enter", G_CALLBACK(on_motion), self);
  g_signal_connect(motion, "motion", G_CALLBACK(on_motion), self);
  g_signal_connect(motion, "leave", G_CALLBACK(on_leave), self);
  gtk_widget_add_controller(GTK_WIDGET(self), motion);
}

static GtkWidget* tools;

static gboolean report_layout(GtkWidget* window, GdkFrameClock* clock, gpointer data) {
  (void)clock;
  (void)data;
  if (gtk_widget_get_width(tools) == 0) return G_SOURCE_CONTINUE;
  graphene_point_t zero, p;
  graphene_point_init(&zero, 0, 0);
  if (!gtk_widget_compute_point(tools, window, &zero, &p)) p = zero;
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(window), &sx, &sy);
  printf("layout scale %d tools %d %d %d %d\n", gtk_widget_get_scale_factor(window),
         (int)(p.x + sx), (int)(p.y + sy), gtk_widget_get_width(tools),
         gtk_widget_get_height(tools));
  fflush(stdout);
  return G_SOURCE_REMOVE;
}

static void activate(GtkApplication* app, gpointer data) {
  (void)data;
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "gtk bare");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);

  tools = g_object_new(BARE_TYPE_ROW, NULL);
  gtk_widget_set_halign(tools, GTK_ALIGN_START);

  /* Where the example has its palette (214 x 58) and its preview (160 x 96), 8 pixels apart. */
  GtkWidget* rest = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_size_request(rest, 214 + 8 + 160, 96);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_box_append(GTK_BOX(column), tools);
  gtk_box_append(GTK_BOX(column), rest);
  gtk_widget_set_margin_start(column, 8);
  gtk_widget_set_margin_end(column, 8);
  gtk_widget_set_margin_top(column, 8);
  gtk_widget_set_margin_bottom(column, 8);
  gtk_window_set_child(GTK_WINDOW(window), column);
  gtk_widget_add_tick_callback(window, report_layout, NULL, NULL);
  gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
  GtkApplication* app = gtk_application_new(NULL, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
