#pragma once
// The named constants that window descriptions may store, and the typed reads of stored values.
// Every table of names lives here, so that a name means the same wherever it is stored.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/property_value.h"

namespace kiv {

struct NamedConstant {
  std::string_view name;
  std::int64_t value;
};

// An identifier from `table`, or an integer in [min, max] when `min <= max`; else LoadError.
// `what` names the kind of value in the error ("a colour", "a border style").
std::int64_t ConstantValue(const PropertyValue& v, std::span<const NamedConstant> table,
                           std::string_view what, std::int64_t min = 1, std::int64_t max = 0);
// A set of identifiers from `table`, or'ed together.
std::int64_t SetValue(const PropertyValue& v, std::span<const NamedConstant> table,
                      std::string_view what);

// An RGB value 0x00BBGGRR, a system colour as the integer that names it, or a colour name.
TColor ColorValue(const PropertyValue& v);
Byte CharsetValue(const PropertyValue& v);
TFontStyles FontStylesValue(const PropertyValue& v);
TCursor CursorValue(const PropertyValue& v);
TFormBorderStyle BorderStyleValue(const PropertyValue& v);
TBorderIcons BorderIconsValue(const PropertyValue& v);
TPosition PositionValue(const PropertyValue& v);
// htKeyword or htContext; read only to be checked.
void CheckHelpTypeValue(const PropertyValue& v);
TModalResult ModalResultValue(const PropertyValue& v);

}  // namespace kiv
