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
// Values: integers (optionally negative), identifiers (True, False, clBtnFace, bsSingle, handler
// names), 'quoted strings' ('' is a quote), and [sets, of, identifiers].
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

#include "platform/ui/form.h"

class LoadError : public std::runtime_error {
 public:
  LoadError(int line, const std::string& reason);
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// One stored value.
struct PropertyValue {
  enum Kind { Integer, Identifier, String, Set };
  Kind kind = Integer;
  std::int64_t integer = 0;
  std::string text;               // Identifier and String
  std::vector<std::string> set;   // Set
  int line = 0;

  // Typed reads that throw LoadError naming the line when the kind does not fit.
  std::int64_t AsInteger(std::int64_t min, std::int64_t max) const;
  bool AsBoolean() const;
  const std::string& AsIdentifier() const;
  const std::string& AsString() const;
};

// Writes one property of a control. `form` gives the handler table for events.
using PropertyWriter = std::function<void(TControl& control, TForm& form, const PropertyValue& v)>;

struct ControlClass {
  std::function<std::unique_ptr<TControl>(TComponent* owner)> create;
  std::map<std::string, PropertyWriter, std::less<>> properties;  // besides the base's
};

// Classes by name. The platform registers TPaintBox and TBitBtn; other units register theirs.
void RegisterControlClass(const std::string& name, ControlClass cls);
const ControlClass* FindControlClass(std::string_view name);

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
void LoadForm(TForm& form, std::string_view form_class, std::string_view description,
              const FieldTable& fields);
