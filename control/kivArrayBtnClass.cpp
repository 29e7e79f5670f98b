/*
 * Registers TKivArrayBtn with the window-description loader, mapping its published property names
 * to writers that convert a description value and call the control's setter. Byte properties read
 * an integer from 0 to 255 and leave further clamping to the setter. BtnShape accepts only its two
 * identifiers, and event properties look up a handler on the form being loaded. The registration
 * runs in a function-local static initializer, so it happens once.
 */
#include "control/kivArrayBtnClass.h"

#include "control/kivArrayBtn.h"
#include "platform/ui/loader.h"

namespace kiv {

namespace {

TKivArrayBtn& Self(TControl& c) { return static_cast<TKivArrayBtn&>(c); }

// A byte property: the description's value must fit a byte; the write operation clamps further.
template <void (TKivArrayBtn::*Write)(Byte)> PropertyWriter ByteProperty() {
  // Each setter given as Write yields its own captureless lambda; for example, BtnWidth 5 passes
  // the 0 to 255 check here, and SetBtnWidth then raises it to 10.
  return [](TControl& c, TForm&, const PropertyValue& v) {
    (Self(c).*Write)(Byte(v.AsInteger(0, 255)));
  };
}

TBtnShape ShapeOf(const PropertyValue& v) {
  const std::string& name = v.AsIdentifier();
  if (name == "bsFlat") return bsFlat;
  if (name == "bs3D") return bs3D;
  // Any other identifier stops the load with an error that names the description's line.
  throw LoadError(v.line, "'" + name + "' is not a button shape (bsFlat or bs3D)");
}

}  // namespace

void RegisterKivArrayBtn() {
  // C++ runs this initializer once, on the first call; later calls only find the flag already set.
  static const bool registered = [] {
    ControlClass cls;
    cls.create = [](TComponent* owner) { return std::make_unique<TKivArrayBtn>(owner); };
    cls.properties = {
        {"Border", ByteProperty<&TKivArrayBtn::SetBorder>()},
        {"BtnHeight", ByteProperty<&TKivArrayBtn::SetBtnHeight>()},
        {"BtnSpacing", ByteProperty<&TKivArrayBtn::SetBtnSpacing>()},
        {"BtnShape",
         [](TControl& c, TForm&, const PropertyValue& v) { Self(c).SetBtnShape(ShapeOf(v)); }},
        {"BtnWidth", ByteProperty<&TKivArrayBtn::SetBtnWidth>()},
        {"BtnEdge", ByteProperty<&TKivArrayBtn::SetBtnEdge>()},
        {"Columns", ByteProperty<&TKivArrayBtn::SetColumns>()},
        {"onBtnChange",
         [](TControl& c, TForm& f, const PropertyValue& v) {
           Self(c).onBtnChange = FindHandler<TBtnChangeProc>(f, v);
         }},
        {"onBtnPaint",
         [](TControl& c, TForm& f, const PropertyValue& v) {
           Self(c).onBtnPaint = FindHandler<TBtnPaintProc>(f, v);
         }},
        {"onBtnName",
         [](TControl& c, TForm& f, const PropertyValue& v) {
           Self(c).onBtnName = FindHandler<TBtnNameProc>(f, v);
         }},
        {"OnEnter",
         [](TControl& c, TForm& f, const PropertyValue& v) {
           Self(c).OnEnter = FindHandler<TNotifyEvent>(f, v);
         }},
        {"OnLeave",
         [](TControl& c, TForm& f, const PropertyValue& v) {
           Self(c).OnLeave = FindHandler<TNotifyEvent>(f, v);
         }},
        {"Rows", ByteProperty<&TKivArrayBtn::SetRows>()},
        {"TabStop",
         [](TControl& c, TForm&, const PropertyValue& v) { Self(c).SetTabStop(v.AsBoolean()); }},
    };
    RegisterControlClass("TKivArrayBtn", std::move(cls));
    return true;
  }();
  (void)registered;
}

}  // namespace kiv
