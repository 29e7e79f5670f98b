// The platform's own classes for window descriptions: TPaintBox and TBitBtn.
#include "platform/ui/bitbtn.h"
#include "platform/ui/loader.h"
#include "platform/ui/paintbox.h"

namespace kiv {

namespace {

// The names that a stored Kind is checked against, each with its value.
constexpr NamedConstant kBitBtnKinds[] = {
    {"bkCustom", 0}, {"bkOK", 1},    {"bkCancel", 2}, {"bkHelp", 3},   {"bkYes", 4},  {"bkNo", 5},
    {"bkClose", 6},  {"bkAbort", 7}, {"bkRetry", 8},  {"bkIgnore", 9}, {"bkAll", 10},
};

// Unchecked casts, which rely on each writer receiving a control made by its own class's create.
TPaintBox& PaintBox(TControl& c) { return static_cast<TPaintBox&>(c); }
TBitBtn& BitBtn(TControl& c) { return static_cast<TBitBtn&>(c); }

// TPaintBox adds only OnPaint to the base writers; the handler is looked up by name in the form's
// table, and an unknown or ill-fitting one throws LoadError on the value's line.
ControlClass PaintBoxClass() {
  ControlClass cls;
  cls.create = [](TComponent* owner) { return std::make_unique<TPaintBox>(owner); };
  cls.properties = {
      {"OnPaint",
       [](TControl& c, TForm& form, const PropertyValue& v) {
         PaintBox(c).OnPaint = FindHandler<TNotifyEvent>(form, v);
       }},
  };
  return cls;
}

// Caption, Default and Cancel go through the typed reads, so a stored value of another kind throws
// LoadError naming its line.
ControlClass BitBtnClass() {
  ControlClass cls;
  cls.create = [](TComponent* owner) { return std::make_unique<TBitBtn>(owner); };
  cls.properties = {
      {"Caption",
       [](TControl& c, TForm&, const PropertyValue& v) { BitBtn(c).SetCaption(v.AsString()); }},
      {"ModalResult",
       [](TControl& c, TForm&, const PropertyValue& v) {
         BitBtn(c).SetModalResult(ModalResultValue(v));
       }},
      {"Default",
       [](TControl& c, TForm&, const PropertyValue& v) { BitBtn(c).SetDefault(v.AsBoolean()); }},
      {"Cancel",
       [](TControl& c, TForm&, const PropertyValue& v) { BitBtn(c).SetCancel(v.AsBoolean()); }},
      // The kind would choose a stock glyph; these buttons show none, so it is only checked.
      {"Kind", [](TControl&, TForm&,
                  const PropertyValue& v) { ConstantValue(v, kBitBtnKinds, "a button kind"); }},
      {"OnClick",
       [](TControl& c, TForm& form, const PropertyValue& v) {
         BitBtn(c).OnClick = FindHandler<TNotifyEvent>(form, v);
       }},
  };
  return cls;
}

}  // namespace

// insert_or_assign replaces any class already registered under these names, so calling it on a
// filled map resets both to the platform's.
void RegisterStandardClasses(ControlClassMap& classes) {
  classes.insert_or_assign("TPaintBox", PaintBoxClass());
  classes.insert_or_assign("TBitBtn", BitBtnClass());
}

}  // namespace kiv
