#include "platform/ui/loader.h"

#include <new>
#include <set>
#include <utility>

#include "platform/ui/description_parser.h"

namespace kiv {

namespace {

ControlClassMap& Classes() {
  // Built on first use, so no unit depends on the order of static initialisation.
  static ControlClassMap classes = [] {
    ControlClassMap standard;
    RegisterStandardClasses(standard);
    return standard;
  }();
  return classes;
}

std::int32_t Int32(const PropertyValue& v) {
  return std::int32_t(v.AsInteger(INT32_MIN, INT32_MAX));
}
std::int32_t Coordinate(const PropertyValue& v) { return std::int32_t(v.AsInteger(-32768, 32767)); }
std::int32_t Extent(const PropertyValue& v) { return std::int32_t(v.AsInteger(0, 32767)); }
std::int32_t FontHeight(const PropertyValue& v) { return std::int32_t(v.AsInteger(-1024, 1024)); }

std::string FontName(const PropertyValue& v) {
  const std::string& name = v.AsString();
  if (name.empty()) throw LoadError(v.line, "a font needs a name");
  return name;
}

// One font attribute, read from the stored value and written into a font.
using FontEdit = std::function<void(TFont&)>;
using FontReader = FontEdit (*)(const PropertyValue&);

const std::map<std::string, FontReader, std::less<>>& FontReaders() {
  static const std::map<std::string, FontReader, std::less<>> readers = {
      {"Font.Charset",
       [](const PropertyValue& v) -> FontEdit {
         return [c = CharsetValue(v)](TFont& f) { f.SetCharset(c); };
       }},
      {"Font.Color",
       [](const PropertyValue& v) -> FontEdit {
         return [c = ColorValue(v)](TFont& f) { f.SetColor(c); };
       }},
      {"Font.Height",
       [](const PropertyValue& v) -> FontEdit {
         return [h = FontHeight(v)](TFont& f) { f.SetHeight(h); };
       }},
      {"Font.Name",
       [](const PropertyValue& v) -> FontEdit {
         return [n = FontName(v)](TFont& f) { f.SetName(n); };
       }},
      {"Font.Style",
       [](const PropertyValue& v) -> FontEdit {
         return [s = FontStylesValue(v)](TFont& f) { f.SetStyle(s); };
       }},
  };
  return readers;
}

// A property of the form, read into the write that applies it. Reading checks the value, so a
// description whose form properties are all read can be applied without failing.
struct FormWrite {
  std::function<void(TForm&)> apply;
  bool shapes_controls = false;  // Color and Font: what following controls take
  bool last = false;             // Visible: after the controls
};
using FormReader = FormWrite (*)(const PropertyValue&);

const std::map<std::string, FormReader, std::less<>>& FormReaders() {
  static const std::map<std::string, FormReader, std::less<>> readers = {
      {"Caption",
       [](const PropertyValue& v) -> FormWrite {
         return {[s = v.AsString()](TForm& f) { f.SetCaption(s); }};
       }},
      {"Left",
       [](const PropertyValue& v) -> FormWrite {
         return {[n = Coordinate(v)](TForm& f) { f.SetLeft(n); }};
       }},
      {"Top",
       [](const PropertyValue& v) -> FormWrite {
         return {[n = Coordinate(v)](TForm& f) { f.SetTop(n); }};
       }},
      // The backing store is allocated at this size, so it is kept to what a screen can show.
      {"ClientWidth",
       [](const PropertyValue& v) -> FormWrite {
         return {[n = std::int32_t(v.AsInteger(0, 4096))](TForm& f) { f.SetClientWidth(n); }};
       }},
      {"ClientHeight",
       [](const PropertyValue& v) -> FormWrite {
         return {[n = std::int32_t(v.AsInteger(0, 4096))](TForm& f) { f.SetClientHeight(n); }};
       }},
      // Every window has the window system's own frame and boxes, and its size is fixed by its
      // description: the border's style and icons are checked and skipped.
      {"BorderStyle",
       [](const PropertyValue& v) -> FormWrite {
         BorderStyleValue(v);
         return {[](TForm&) {}};
       }},
      {"BorderIcons",
       [](const PropertyValue& v) -> FormWrite {
         BorderIconsValue(v);
         return {[](TForm&) {}};
       }},
      {"Position",
       [](const PropertyValue& v) -> FormWrite {
         return {[p = PositionValue(v)](TForm& f) { f.SetPosition(p); }};
       }},
      {"Color",
       [](const PropertyValue& v) -> FormWrite {
         return {[c = ColorValue(v)](TForm& f) { f.SetColor(c); }, true};
       }},
      // The density that the description was made at: layouts stay in logical pixels, which
      // the backend's device scale enlarges as a whole, so these are checked and skipped.
      {"Scaled",
       [](const PropertyValue& v) -> FormWrite {
         v.AsBoolean();
         return {[](TForm&) {}};
       }},
      {"PixelsPerInch",
       [](const PropertyValue& v) -> FormWrite {
         v.AsInteger(1, 1200);
         return {[](TForm&) {}};
       }},
      // The layout's font height and the old order of creation events mean nothing here.
      {"TextHeight",
       [](const PropertyValue& v) -> FormWrite {
         v.AsInteger(0, 1024);
         return {[](TForm&) {}};
       }},
      {"OldCreateOrder",
       [](const PropertyValue& v) -> FormWrite {
         v.AsBoolean();
         return {[](TForm&) {}};
       }},
      {"Visible",
       [](const PropertyValue& v) -> FormWrite {
         return {[b = v.AsBoolean()](TForm& f) { b ? f.Show() : f.Hide(); }, false, true};
       }},
  };
  return readers;
}

std::vector<FormWrite> ReadFormProperties(const ObjectNode& root) {
  std::vector<FormWrite> writes;
  for (const PropertyNode& p : root.properties) {
    if (auto it = FormReaders().find(p.name); it != FormReaders().end()) {
      writes.push_back(it->second(p.value));
    } else if (auto font = FontReaders().find(p.name); font != FontReaders().end()) {
      writes.push_back({[edit = font->second(p.value)](TForm& f) {
                          TFont font_value = f.Font();
                          edit(font_value);
                          f.SetFont(font_value);
                        },
                        true});
    } else {
      throw LoadError(p.line, "the form has no property '" + p.name + "'");
    }
  }
  return writes;
}

// What can be checked without creating anything: classes, names, nesting and fields.
void CheckControls(const TForm& form, const ObjectNode& root, const FieldTable& fields) {
  std::set<std::string, std::less<>> names;
  for (const ObjectNode& child : root.children) {
    if (!FindControlClass(child.class_name))
      throw LoadError(child.line,
                      "unknown class '" + child.class_name + "' of object " + child.name);
    if (!child.children.empty())
      throw LoadError(child.children.front().line,
                      child.class_name + " " + child.name + " cannot hold other controls");
    if (child.name == root.name || !names.insert(child.name).second)
      throw LoadError(child.line, "duplicate name '" + child.name + "'");
    if (form.FindControl(child.name))
      throw LoadError(child.line, "the form already has a control named '" + child.name + "'");
  }
  for (const auto& [name, bind] : fields)
    if (!names.contains(name)) throw LoadError(root.line, "no control for field '" + name + "'");
}

const PropertyWriter* FindWriter(const ControlClass& cls, std::string_view name) {
  if (auto it = cls.properties.find(name); it != cls.properties.end()) return &it->second;
  if (auto it = BaseWriters().find(name); it != BaseWriters().end()) return &it->second;
  return nullptr;
}

// Creates one control on the form and applies its stored properties in stored order.
TControl& BuildControl(TForm& form, const ObjectNode& node, const FieldTable* fields) {
  const ControlClass& cls = *FindControlClass(node.class_name);
  std::unique_ptr<TControl> created = cls.create(&form);
  if (!created) throw LoadError(node.line, "class '" + node.class_name + "' created nothing");
  created->SetName(node.name);
  TControl& control = form.InsertControl(std::move(created));
  control.SetLoading(true);
  for (const PropertyNode& p : node.properties) {
    const PropertyWriter* write = FindWriter(cls, p.name);
    if (!write) throw LoadError(p.line, node.class_name + " has no property '" + p.name + "'");
    try {
      (*write)(control, form, p.value);
    } catch (const LoadError& e) {
      throw LoadError(e.Line(), p.name + ": " + e.Reason());
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      // A write that refuses its value is a fault of the description, not of the program.
      throw LoadError(p.line, p.name + ": " + e.what());
    }
  }
  control.SetLoading(false);
  if (fields) {
    if (auto it = fields->find(node.name); it != fields->end()) it->second(control);
  }
  return control;
}

void Apply(TForm& form, const ObjectNode& root, const std::vector<FormWrite>& writes,
           const FieldTable* fields) {
  form.SetLoading(true);
  for (const FormWrite& w : writes)
    if (!w.last) w.apply(form);
  std::vector<TControl*> controls;
  for (const ObjectNode& child : root.children)
    controls.push_back(&BuildControl(form, child, fields));
  for (TControl* c : controls) c->FollowParent();
  form.SetLoading(false);
  for (const FormWrite& w : writes)
    if (w.last) w.apply(form);
}

}  // namespace

void RegisterControlClass(const std::string& name, ControlClass cls) {
  Classes()[name] = std::move(cls);
}

const ControlClass* FindControlClass(std::string_view name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : &it->second;
}

const std::map<std::string, PropertyWriter, std::less<>>& BaseWriters() {
  static const std::map<std::string, PropertyWriter, std::less<>> writers = [] {
    std::map<std::string, PropertyWriter, std::less<>> w = {
        {"Tag", [](TControl& c, TForm&, const PropertyValue& v) { c.SetTag(Int32(v)); }},
        {"Left", [](TControl& c, TForm&, const PropertyValue& v) { c.SetLeft(Coordinate(v)); }},
        {"Top", [](TControl& c, TForm&, const PropertyValue& v) { c.SetTop(Coordinate(v)); }},
        {"Width", [](TControl& c, TForm&, const PropertyValue& v) { c.SetWidth(Extent(v)); }},
        {"Height", [](TControl& c, TForm&, const PropertyValue& v) { c.SetHeight(Extent(v)); }},
        {"Cursor",
         [](TControl& c, TForm&, const PropertyValue& v) { c.SetCursor(CursorValue(v)); }},
        // Hints and help are read and checked; this platform shows neither.
        {"Hint", [](TControl&, TForm&, const PropertyValue& v) { v.AsString(); }},
        {"HelpType", [](TControl&, TForm&, const PropertyValue& v) { CheckHelpTypeValue(v); }},
        {"HelpKeyword", [](TControl&, TForm&, const PropertyValue& v) { v.AsString(); }},
        {"HelpContext", [](TControl&, TForm&, const PropertyValue& v) { Int32(v); }},
        {"ShowHint", [](TControl&, TForm&, const PropertyValue& v) { v.AsBoolean(); }},
        {"ParentShowHint", [](TControl&, TForm&, const PropertyValue& v) { v.AsBoolean(); }},
        {"Color", [](TControl& c, TForm&, const PropertyValue& v) { c.SetColor(ColorValue(v)); }},
        {"Enabled",
         [](TControl& c, TForm&, const PropertyValue& v) { c.SetEnabled(v.AsBoolean()); }},
        {"ParentColor",
         [](TControl& c, TForm&, const PropertyValue& v) { c.SetParentColor(v.AsBoolean()); }},
        {"ParentFont",
         [](TControl& c, TForm&, const PropertyValue& v) { c.SetParentFont(v.AsBoolean()); }},
        {"TabOrder",
         [](TControl& c, TForm&, const PropertyValue& v) {
           c.SetTabOrder(std::int32_t(v.AsInteger(-1, 32767)));
         }},
        {"Visible",
         [](TControl& c, TForm&, const PropertyValue& v) { c.SetVisible(v.AsBoolean()); }},
    };
    // Each font attribute writes the whole font, which ends following the parent's.
    for (const auto& [name, read] : FontReaders()) {
      w.emplace(name, [read = read](TControl& c, TForm&, const PropertyValue& v) {
        TFont font = c.Font();
        read(v)(font);
        c.SetFont(font);
      });
    }
    return w;
  }();
  return writers;
}

void LoadForm(TForm& form, std::string_view form_class, std::string_view description,
              const FieldTable& fields) {
  const ObjectNode root = ParseDescription(description);
  if (root.class_name != form_class)
    throw LoadError(root.line, "the description is of class '" + root.class_name + "', not '" +
                                   std::string(form_class) + "'");
  const std::vector<FormWrite> writes = ReadFormProperties(root);
  CheckControls(form, root, fields);

  // A rehearsal on a window of its own runs every write once, so any value that a control
  // refuses fails here, before the real form has changed. Only what the controls take from
  // their window is copied to it.
  {
    TForm rehearsal(nullptr);
    rehearsal.SetColor(form.Color());
    rehearsal.SetFont(form.Font());
    rehearsal.Handlers() = form.Handlers();
    for (const FormWrite& w : writes)
      if (w.shapes_controls) w.apply(rehearsal);
    for (const ObjectNode& child : root.children) BuildControl(rehearsal, child, nullptr);
  }

  form.SetName(root.name);
  Apply(form, root, writes, &fields);
}

}  // namespace kiv
