#pragma once
// The loader of window descriptions. A description is text compiled into the program:
//
//   object Form1: TForm1
//     Caption = 'arraybutton examples'
//     ClientWidth = 762
//     Font.Style = []
//     BorderIcons = [biSystemMenu, biMinimize]
//     object mainbtn: TKivArrayBtn
//       Left = 8
//       onBtnChange = mainbtnBtnChange
//     end
//   end
//
// The text, exactly:
//   object   := 'object' Name ':' ClassName { property | object } 'end'
//   property := Name { '.' Name } '=' value        (no blanks around '.'; the value starts on
//                                                   the line of the name)
//   value    := integer | Identifier | string | '[' [ Identifier { ',' Identifier } ] ']'
//   integer  := ['-' | '+'] digits | ['-' | '+'] '$' hexdigits
//   string   := part { part }, part := 'quoted text' | '#' code
//                                                   ('' inside quotes is a quote; #39 is a
//                                                   character code up to 65535, kept as UTF-8)
// Names are letters, digits and '_', not starting with a digit, and are case-sensitive; the words
// 'object' and 'end' are not. Blanks, tabs and line breaks separate tokens; there are no comments.
// Limits: 16 nested objects, names and integers of 255 characters, strings of 4096, sets of 64
// elements and 1 MiB of text. An integer that a property cannot hold, however large, is refused
// with the property's range.
//
// Loading creates each control through its registered class with the form as owner, places it
// on the form, applies its stored properties one by one in the stored order through their write
// operations, binds events to handlers by name through the form's HandlerTable, and when all are
// applied lets Color and Font follow the parent where they were not written. Named controls are
// offered to the form's fields through the FieldTable. A malformed description throws LoadError
// with the line number and the reason; nothing of a failed load is kept on the form.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/description_values.h"
#include "platform/ui/form.h"
#include "platform/ui/property_value.h"

namespace kiv {

// Writes one property of a control. `form` gives the handler table for events. A writer checks
// its value (throwing LoadError, or any std::exception, which becomes one on the property's line)
// and may depend only on its control and the value: each runs twice, first on a rehearsal window
// that is thrown away, so that a refused value fails the load before the real form changes.
using PropertyWriter = std::function<void(TControl& control, TForm& form, const PropertyValue& v)>;

// A class registered for loading. Its own writers are looked up before the writers that every
// TControl has (BaseWriters).
struct ControlClass {
  std::function<std::unique_ptr<TControl>(TComponent* owner)> create;
  std::map<std::string, PropertyWriter, std::less<>> properties;  // besides the base's
};

using ControlClassMap = std::map<std::string, ControlClass, std::less<>>;

// Classes by name. The platform's TPaintBox and TBitBtn are there from the first use of the
// registry; other units register theirs. Registering a name again replaces the class.
void RegisterControlClass(const std::string& name, ControlClass cls);
const ControlClass* FindControlClass(std::string_view name);
// Adds TPaintBox and TBitBtn to a registry; the registry calls it once when it is first used.
void RegisterStandardClasses(ControlClassMap& classes);

// The writers of the properties that every control publishes: Tag, Left, Top, Width, Height,
// Cursor, Hint, HelpType, HelpKeyword, HelpContext, Color, Enabled, Font.Charset, Font.Color,
// Font.Height, Font.Name, Font.Style, ParentColor, ParentFont, ShowHint, ParentShowHint,
// TabOrder, Visible.
const std::map<std::string, PropertyWriter, std::less<>>& BaseWriters();

// Binding a named control to a form's field: called with the created control.
using FieldTable = std::map<std::string, std::function<void(TControl&)>, std::less<>>;

// Looks a handler of event type E up in the form's table, or throws LoadError.
template <class E> E FindHandler(TForm& form, const PropertyValue& v) {
  const std::string& name = v.AsIdentifier();
  auto it = form.Handlers().find(name);
  if (it == form.Handlers().end()) throw LoadError(v.line, "unknown handler '" + name + "'");
  const E* h = std::any_cast<E>(&it->second);
  if (!h) throw LoadError(v.line, "handler '" + name + "' does not fit this event");
  return *h;
}

// Loads a description onto a form: the form's own properties, then its controls.
// `form_class` is the class name that the description must declare for the form (e.g. "TForm1").
// The form's own properties: Caption, Left, Top, ClientWidth, ClientHeight, Position, Color,
// Font.Charset, Font.Color, Font.Height, Font.Name, Font.Style, BorderStyle, BorderIcons, Scaled,
// PixelsPerInch, TextHeight and OldCreateOrder (the last six checked and ignored), Visible
// (applied last, after the controls). Every field of `fields` needs a control of that name.
void LoadForm(TForm& form, std::string_view form_class, std::string_view description,
              const FieldTable& fields);

}  // namespace kiv
