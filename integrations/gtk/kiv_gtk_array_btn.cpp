#include "integrations/gtk/kiv_gtk_array_btn.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/embed_host.h"

namespace kiv {
namespace {

// A GDK keyval as our key code, with the shift it implies; key 0 for keys the control does not
// act on.
struct KeyMapping {
  guint keyval;
  std::uint16_t key;
  TShiftState shift;
};
constexpr KeyMapping kKeys[] = {
    {GDK_KEY_Tab, kiv::Key::Tab, 0},
    {GDK_KEY_KP_Tab, kiv::Key::Tab, 0},
    {GDK_KEY_ISO_Left_Tab, kiv::Key::Tab, ssShift},
    {GDK_KEY_Return, kiv::Key::Return, 0},
    {GDK_KEY_KP_Enter, kiv::Key::Return, 0},
    {GDK_KEY_ISO_Enter, kiv::Key::Return, 0},
    {GDK_KEY_Escape, kiv::Key::Escape, 0},
    {GDK_KEY_space, kiv::Key::Space, 0},
    {GDK_KEY_KP_Space, kiv::Key::Space, 0},
    {GDK_KEY_Home, kiv::Key::Home, 0},
    {GDK_KEY_KP_Home, kiv::Key::Home, 0},
    {GDK_KEY_End, kiv::Key::End, 0},
    {GDK_KEY_KP_End, kiv::Key::End, 0},
    {GDK_KEY_Left, kiv::Key::Left, 0},
    {GDK_KEY_KP_Left, kiv::Key::Left, 0},
    {GDK_KEY_Up, kiv::Key::Up, 0},
    {GDK_KEY_KP_Up, kiv::Key::Up, 0},
    {GDK_KEY_Right, kiv::Key::Right, 0},
    {GDK_KEY_KP_Right, kiv::Key::Right, 0},
    {GDK_KEY_Down, kiv::Key::Down, 0},
    {GDK_KEY_KP_Down, kiv::Key::Down, 0},
    {GDK_KEY_F4, kiv::Key::F4, 0},
};

TShiftState ShiftOf(GdkModifierType state) {
  TShiftState s = 0;
  if (state & GDK_SHIFT_MASK) s |= ssShift;
  if (state & GDK_CONTROL_MASK) s |= ssCtrl;
  if (state & GDK_ALT_MASK) s |= ssAlt;
  if (state & GDK_BUTTON1_MASK) s |= ssLeft;
  if (state & GDK_BUTTON2_MASK) s |= ssMiddle;
  if (state & GDK_BUTTON3_MASK) s |= ssRight;
  return s;
}

TShiftState ShiftOf(GtkEventController* controller) {
  return ShiftOf(gtk_event_controller_get_current_event_state(controller));
}

// GDK's button numbers: 1 left, 2 middle, 3 right. Others (back, forward) are not ours.
bool ButtonOf(guint gdk_button, TMouseButton& button) {
  switch (gdk_button) {
    case GDK_BUTTON_PRIMARY: button = mbLeft; return true;
    case GDK_BUTTON_MIDDLE: button = mbMiddle; return true;
    case GDK_BUTTON_SECONDARY: button = mbRight; return true;
    default: return false;
  }
}

// GTK gives the pointer in fractions of a logical pixel; the control reads whole ones, rounded
// down as our own windows do.
std::int32_t Logical(double v) { return std::int32_t(std::floor(v)); }

}  // namespace

// What the widget holds besides GTK's instance. The layers are what the widget last drew: the
// first covers the whole area, each later one an area that changed since. GTK compares the nodes
// of one frame with those of the last and redraws only where they differ, so an area that
// changed costs a copy of that area alone. A new layer drops the older ones it covers, and when
// they grow too many they are folded into one.
//
// A layer is shown as a GdkMemoryTexture, made once from a copy of its area, to a GPU renderer.
// GTK 4.8's Cairo renderer instead converts every texture node's whole texture on every frame it
// draws, wherever the frame's changes lie; there a layer is a Cairo node, which it draws clipped
// to the changes and without conversion, made at once from a copy of its area.
struct GtkArrayBtnState {
  // What a Cairo node's surface and image hold: the image and the image's pixels.
  static constexpr cairo_user_data_key_t kImageKey{};
  static constexpr cairo_user_data_key_t kPixelsKey{};

  struct Layer {
    TRect area;                     // device pixels
    GBytes* bytes = nullptr;        // for a texture: 0xFFRRGGBB, bytes B, G, R, A (GDK's order)
    GdkTexture* texture = nullptr;  // made when first shown
    GskRenderNode* node = nullptr;  // for the Cairo renderer
  };

  GtkWidget* widget;
  EmbedHost host;
  TKivArrayBtn* control = nullptr;
  std::vector<Layer> layers;
  std::int32_t layers_scale = 0;
  bool layers_cairo = false;  // the layers are Cairo nodes
  gtk::ErrorHandler on_error;
  std::int32_t asked_width = -1;  // the size last asked of GTK (measure)
  std::int32_t asked_height = -1;
  // What the accessible label and description were last set to.
  std::string label;
  std::string description;

  explicit GtkArrayBtnState(GtkWidget* w) : widget(w) {}
  ~GtkArrayBtnState() { DropLayers(0); }

  static void DestroyImage(void* image) {
    cairo_surface_destroy(static_cast<cairo_surface_t*>(image));
  }

  static void Release(Layer& layer) {
    if (layer.bytes) g_bytes_unref(layer.bytes);
    if (layer.texture) g_object_unref(layer.texture);
    if (layer.node) gsk_render_node_unref(layer.node);
  }

  void DropLayers(std::size_t from) {
    for (std::size_t i = from; i < layers.size(); ++i) Release(layers[i]);
    layers.resize(from);
  }

  Layer LayerOf(const TRect& area) const {
    if (layers_cairo) return {area, nullptr, nullptr, CairoNodeOf(area)};
    const std::size_t w = std::size_t(area.Width()), h = std::size_t(area.Height());
    auto* pixels = static_cast<std::uint32_t*>(g_malloc(w * h * 4));
    host.CopyOpaque(area, pixels, w, PixelOrder::Rgb);
    return {area, g_bytes_new_take(pixels, w * h * 4)};
  }

  // A Cairo node of an area of the host's pixels, recorded from an image of its own. Cairo
  // records the paint as a reference to the image and would copy the image if it went while the
  // recording refers to it; so the recording (the node's surface) holds the image, and the image
  // its pixels, which nothing writes again.
  GskRenderNode* CairoNodeOf(const TRect& area) const {
    const int w = area.Width(), h = area.Height();
    auto* pixels = static_cast<std::uint32_t*>(g_malloc(std::size_t(w) * std::size_t(h) * 4));
    host.CopyOpaque(area, pixels, std::size_t(w), PixelOrder::Rgb);
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, w, h, w * 4);
    cairo_surface_set_user_data(image, &kPixelsKey, pixels, g_free);
    const float s = float(layers_scale);
    graphene_rect_t bounds;
    graphene_rect_init(&bounds, area.Left / s, area.Top / s, w / s, h / s);
    GskRenderNode* node = gsk_cairo_node_new(&bounds);
    cairo_t* cr = gsk_cairo_node_get_draw_context(node);
    cairo_translate(cr, bounds.origin.x, bounds.origin.y);
    cairo_scale(cr, 1.0 / s, 1.0 / s);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_t* recording = gsk_cairo_node_get_surface(node);
    if (!recording || cairo_surface_set_user_data(recording, &kImageKey, image, DestroyImage) !=
                          CAIRO_STATUS_SUCCESS)
      cairo_surface_destroy(image);  // Cairo copies the image for the recording now
    return node;
  }

  void AddLayer(const TRect& area) {
    if (area.Width() <= 0 || area.Height() <= 0) return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < layers.size(); ++i) {
      const TRect& a = layers[i].area;
      const bool covered = a.Left >= area.Left && a.Top >= area.Top && a.Right <= area.Right &&
                           a.Bottom <= area.Bottom;
      if (covered) {
        Release(layers[i]);
      } else {
        layers[kept++] = layers[i];
      }
    }
    layers.resize(kept);
    layers.push_back(LayerOf(area));
  }

  // Brings the layers up to the pixels: the changed areas, or everything when the pixels are new
  // in size or scale or the areas have piled up.
  void UpdateLayers(const std::vector<TRect>& changed, bool cairo) {
    constexpr std::size_t kMaxLayers = 64;
    const TRect whole = host.Pixels().Bounds();
    if (layers.empty() || layers[0].area != whole || layers_scale != host.Scale() ||
        layers_cairo != cairo || layers.size() + changed.size() > kMaxLayers) {
      DropLayers(0);
      layers_scale = host.Scale();
      layers_cairo = cairo;
      if (whole.Width() > 0 && whole.Height() > 0) layers.push_back(LayerOf(whole));
      return;
    }
    for (const TRect& area : changed) AddLayer(area);
  }

  // Where a layer lies in the widget, in logical pixels.
  graphene_rect_t BoundsOf(const Layer& layer) const {
    const float s = float(layers_scale);
    const TRect& a = layer.area;
    graphene_rect_t bounds;
    graphene_rect_init(&bounds, a.Left / s, a.Top / s, a.Width() / s, a.Height() / s);
    return bounds;
  }

  void Show(Layer& layer, GtkSnapshot* snapshot) {
    if (layer.node) {
      gtk_snapshot_append_node(snapshot, layer.node);
      return;
    }
    const graphene_rect_t bounds = BoundsOf(layer);
    const int w = layer.area.Width(), h = layer.area.Height();
    if (!layer.texture)
      layer.texture =
          gdk_memory_texture_new(w, h, GDK_MEMORY_B8G8R8A8_PREMULTIPLIED, layer.bytes, w * 4);
    gtk_snapshot_append_texture(snapshot, layer.texture, &bounds);
  }

  void Fail() {
    const std::exception_ptr e = std::current_exception();
    if (on_error) {
      try {
        on_error(e);
        return;
      } catch (...) {
        // The handler of errors failed too: there is nobody left to tell but the log.
      }
    }
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      g_warning("KivGtkArrayBtn: %s", error.what());
    } catch (...) {
      g_warning("KivGtkArrayBtn: an unknown exception from a handler");
    }
  }

  // Runs a call of the host; a handler's exception stops at the widget's edge.
  template <class F> void Guard(F&& f) {
    try {
      f();
    } catch (...) {
      Fail();
    }
    UpdateAccessible();
  }

  // The size GTK should give the widget: the control's bounds from the host's origin.
  void AskSize() {
    const std::int32_t w = control->Left() + control->Width();
    const std::int32_t h = control->Top() + control->Height();
    if (w == asked_width && h == asked_height) return;
    asked_width = w;
    asked_height = h;
    gtk_widget_queue_resize(widget);
  }

  void UpdateAccessible() {
    const std::int32_t focus = control->AccessibleFocusCell();
    const std::int32_t cell = focus >= 0                   ? focus
                              : control->HotBtn() == NoBtn ? -1
                                                           : control->HotBtn();
    std::string text;
    if (cell >= 0 && cell < control->AccessibleCellCount()) {
      AccessibleCell c;
      try {
        control->DescribeCell(cell, c);
      } catch (...) {
        Fail();
        return;
      }
      text = c.name;
      if (c.states & asPressed) text += ", pressed";
    }
    std::string name = control->AccessibleName();
    if (text == description && name == label) return;
    description = std::move(text);
    label = std::move(name);
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   label.c_str(), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                   description.c_str(), -1);
  }
};

}  // namespace kiv

struct _KivGtkArrayBtn {
  GtkWidget parent_instance;
  kiv::GtkArrayBtnState* state;
};

G_DEFINE_FINAL_TYPE(KivGtkArrayBtn, kiv_gtk_array_btn, GTK_TYPE_WIDGET)

namespace kiv {
namespace {

GtkArrayBtnState& StateOf(gpointer widget) { return *KIV_GTK_ARRAY_BTN(widget)->state; }

void OnEnterOrMotion(GtkEventControllerMotion* motion, double x, double y, gpointer widget) {
  GtkArrayBtnState& s = StateOf(widget);
  const TShiftState shift = ShiftOf(GTK_EVENT_CONTROLLER(motion));
  s.Guard([&] { s.host.PointerMove(Logical(x), Logical(y), shift); });
}

void OnLeave(GtkEventControllerMotion*, gpointer widget) {
  GtkArrayBtnState& s = StateOf(widget);
  s.Guard([&] { s.host.PointerLeave(); });
}

void OnPressed(GtkGestureClick* click, int n_press, double x, double y, gpointer widget) {
  GtkArrayBtnState& s = StateOf(widget);
  TMouseButton button;
  if (!ButtonOf(gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(click)), button)) return;
  gtk_widget_grab_focus(GTK_WIDGET(widget));  // refused unless the control takes the focus
  TShiftState shift = ShiftOf(GTK_EVENT_CONTROLLER(click));
  if (n_press == 2) shift |= ssDouble;
  s.Guard([&] { s.host.PointerPress(button, Logical(x), Logical(y), shift); });
}

void Release(GtkArrayBtnState& s, guint gdk_button, double x, double y, TShiftState shift) {
  TMouseButton button;
  if (!ButtonOf(gdk_button, button)) return;
  s.Guard([&] { s.host.PointerRelease(button, Logical(x), Logical(y), shift); });
}

void OnReleased(GtkGestureClick* click, int, double x, double y, gpointer widget) {
  Release(StateOf(widget), gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(click)), x, y,
          ShiftOf(GTK_EVENT_CONTROLLER(click)));
}

// A release whose press the click gesture no longer counts as its own: the control, which saw
// the press, still hears it.
void OnUnpairedRelease(GtkGestureClick* click, double x, double y, guint button, GdkEventSequence*,
                       gpointer widget) {
  Release(StateOf(widget), button, x, y, ShiftOf(GTK_EVENT_CONTROLLER(click)));
}

gboolean OnKeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state,
                      gpointer widget) {
  GtkArrayBtnState& s = StateOf(widget);
  for (const KeyMapping& k : kKeys) {
    if (k.keyval != keyval) continue;
    bool taken = false;
    const TShiftState shift = ShiftOf(state) | k.shift;
    s.Guard([&] { taken = s.host.KeyPress(k.key, shift); });
    return taken;
  }
  return FALSE;
}

void OnFocusIn(GtkEventControllerFocus*, gpointer widget) {
  GtkArrayBtnState& s = StateOf(widget);
  s.Guard([&] { s.host.SetFocused(true); });
}

void OnFocusOut(GtkEventControllerFocus*, gpointer widget) {
  GtkArrayBtnState& s = StateOf(widget);
  s.Guard([&] { s.host.SetFocused(false); });
}

void OnScaleFactor(GObject* widget, GParamSpec*, gpointer) {
  GtkArrayBtnState& s = StateOf(widget);
  s.Guard([&] {
    s.host.SetSize(s.host.Width(), s.host.Height(), gtk_widget_get_scale_factor(s.widget));
  });
}

}  // namespace
}  // namespace kiv

static void kiv_gtk_array_btn_measure(GtkWidget* widget, GtkOrientation orientation, int,
                                      int* minimum, int* natural, int* minimum_baseline,
                                      int* natural_baseline) {
  kiv::GtkArrayBtnState& s = kiv::StateOf(widget);
  const auto& c = *s.control;
  const int size =
      orientation == GTK_ORIENTATION_HORIZONTAL ? c.Left() + c.Width() : c.Top() + c.Height();
  *minimum = *natural = size;
  *minimum_baseline = *natural_baseline = -1;
}

static void kiv_gtk_array_btn_size_allocate(GtkWidget* widget, int width, int height, int) {
  kiv::GtkArrayBtnState& s = kiv::StateOf(widget);
  const int scale = gtk_widget_get_scale_factor(widget);
  if (width == s.host.Width() && height == s.host.Height() && scale == s.host.Scale()) return;
  s.Guard([&] { s.host.SetSize(width, height, scale); });
}

static void kiv_gtk_array_btn_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  kiv::GtkArrayBtnState& s = kiv::StateOf(widget);
  GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
  const bool cairo = renderer && GSK_IS_CAIRO_RENDERER(renderer);
  if (s.host.NeedsPaint() || s.layers.empty() || s.layers_cairo != cairo) {
    s.Guard([&] { s.UpdateLayers(s.host.Paint(), cairo); });
  }
  for (auto& layer : s.layers) s.Show(layer, snapshot);
}

static gboolean kiv_gtk_array_btn_grab_focus(GtkWidget* widget) {
  if (!kiv::StateOf(widget).control->CanFocus()) return FALSE;
  return GTK_WIDGET_CLASS(kiv_gtk_array_btn_parent_class)->grab_focus(widget);
}

// Tab and the arrows between GTK's widgets: in when the control can take the focus, and on
// when it already has it (Tab among the host's controls has been offered to the host first).
static gboolean kiv_gtk_array_btn_focus(GtkWidget* widget, GtkDirectionType) {
  if (gtk_widget_is_focus(widget)) return FALSE;
  return gtk_widget_grab_focus(widget);
}

static void kiv_gtk_array_btn_finalize(GObject* object) {
  delete KIV_GTK_ARRAY_BTN(object)->state;
  G_OBJECT_CLASS(kiv_gtk_array_btn_parent_class)->finalize(object);
}

static void kiv_gtk_array_btn_class_init(KivGtkArrayBtnClass* klass) {
  GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(klass);
  G_OBJECT_CLASS(klass)->finalize = kiv_gtk_array_btn_finalize;
  widget_class->measure = kiv_gtk_array_btn_measure;
  widget_class->size_allocate = kiv_gtk_array_btn_size_allocate;
  widget_class->snapshot = kiv_gtk_array_btn_snapshot;
  widget_class->grab_focus = kiv_gtk_array_btn_grab_focus;
  widget_class->focus = kiv_gtk_array_btn_focus;
  gtk_widget_class_set_accessible_role(widget_class, GTK_ACCESSIBLE_ROLE_GROUP);
}

static void kiv_gtk_array_btn_init(KivGtkArrayBtn* self) {
  using namespace kiv;
  GtkWidget* widget = GTK_WIDGET(self);
  self->state = new GtkArrayBtnState(widget);
  GtkArrayBtnState& s = *self->state;
  s.control = &s.host.Insert(std::make_unique<TKivArrayBtn>(s.host.Owner()));
  s.host.SetOnNeedsPaint([&s] {
    s.AskSize();
    gtk_widget_queue_draw(s.widget);
  });
  s.host.SetOnCursor([&s](TCursor shape) {
    gtk_widget_set_cursor_from_name(s.widget, shape == crHandPoint ? "pointer" : "default");
  });

  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "enter", G_CALLBACK(OnEnterOrMotion), self);
  g_signal_connect(motion, "motion", G_CALLBACK(OnEnterOrMotion), self);
  g_signal_connect(motion, "leave", G_CALLBACK(OnLeave), self);
  gtk_widget_add_controller(widget, motion);

  GtkGesture* click = gtk_gesture_click_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);  // every button
  g_signal_connect(click, "pressed", G_CALLBACK(OnPressed), self);
  g_signal_connect(click, "released", G_CALLBACK(OnReleased), self);
  g_signal_connect(click, "unpaired-release", G_CALLBACK(OnUnpairedRelease), self);
  gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(click));

  GtkEventController* keys = gtk_event_controller_key_new();
  g_signal_connect(keys, "key-pressed", G_CALLBACK(OnKeyPressed), self);
  gtk_widget_add_controller(widget, keys);

  GtkEventController* focus = gtk_event_controller_focus_new();
  g_signal_connect(focus, "enter", G_CALLBACK(OnFocusIn), self);
  g_signal_connect(focus, "leave", G_CALLBACK(OnFocusOut), self);
  gtk_widget_add_controller(widget, focus);

  g_signal_connect(widget, "notify::scale-factor", G_CALLBACK(OnScaleFactor), nullptr);
  gtk_widget_set_focusable(widget, TRUE);
}

GtkWidget* kiv_gtk_array_btn_new(void) {
  return GTK_WIDGET(g_object_new(KIV_TYPE_GTK_ARRAY_BTN, nullptr));
}

namespace kiv::gtk {

TKivArrayBtn& Control(KivGtkArrayBtn* widget) { return *widget->state->control; }

void SetErrorHandler(KivGtkArrayBtn* widget, ErrorHandler handler) {
  widget->state->on_error = std::move(handler);
}

}  // namespace kiv::gtk
