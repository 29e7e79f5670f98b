#pragma once
// KivGtkArrayBtn: the array-button control as a GTK 4 widget. The widget holds an embedding host
// with one TKivArrayBtn on it; Control() gives that control, through which every property, event
// and operation works as in a window of our own. GTK sizes the widget from the control's grid,
// draws the control's pixels (only the areas that changed are copied), and hands the widget's
// pointer, keys, focus and scale factor to the control.
//
// What GTK 4.8 lets a single widget tell assistive technologies is its role, its label and its
// description; it has no public way to add children of our own, so the cells are not objects of
// their own there. The widget's label is the control's AccessibleName, its description names the
// focused cell, or else the cell under the pointer, and whether it is down. The role is a group
// unless the widget is made with another ("accessible-role", a construct property of GTK's).
//
// Handlers run inside GTK's signal emissions. An exception from one cannot pass through GTK: the
// widget catches it, keeps its state consistent, and hands it to the widget's error handler
// (ErrorHandler below), which by default logs it as a GLib warning.

#include <gtk/gtk.h>

#include <exception>
#include <functional>

#include "control/kivArrayBtn.h"

G_BEGIN_DECLS

#define KIV_TYPE_GTK_ARRAY_BTN (kiv_gtk_array_btn_get_type())
G_DECLARE_FINAL_TYPE(KivGtkArrayBtn, kiv_gtk_array_btn, KIV, GTK_ARRAY_BTN, GtkWidget)

// A new widget with a new control: a 2 x 2 grid of 40 x 30 buttons, as every new control starts.
GtkWidget* kiv_gtk_array_btn_new(void);

G_END_DECLS

namespace kiv::gtk {

// The control the widget shows; it lives as long as the widget.
TKivArrayBtn& Control(KivGtkArrayBtn* widget);

// Called with every exception that a handler of the control let out during one of GTK's calls.
using ErrorHandler = std::function<void(std::exception_ptr)>;
void SetErrorHandler(KivGtkArrayBtn* widget, ErrorHandler handler);

}  // namespace kiv::gtk
