/*
 * Tables that map the identifiers a description may store to numbers, and the typed reads built on
 * them. Each typed read passes ConstantValue or SetValue its table, the phrase for errors and, for
 * some, an integer range. An integer is accepted only when a range with min <= max is given;
 * otherwise only names are. SetValue or's together the values of named members. ColorValue also
 * checks that the resulting number is an RGB value or a system colour.
 */
#include "platform/ui/description_values.h"

#include <string>

namespace kiv {

namespace {

// Looked up by exact, case-sensitive name, so "clblack" is not a colour.
constexpr NamedConstant kColors[] = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},
    {"clGreen", clGreen},     {"clOlive", clOlive},
    {"clNavy", clNavy},       {"clPurple", clPurple},
    {"clTeal", clTeal},       {"clGray", clGray},
    {"clSilver", clSilver},   {"clRed", clRed},
    {"clLime", clLime},       {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},       {"clWhite", clWhite},
    {"clWindow", clWindow},   {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText}, {"clBtnHighlight", clBtnHighlight},
};

// CharsetValue also accepts any integer from 0 to 255, so a charset without a name can still be
// stored.
constexpr NamedConstant kCharsets[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", 2},
    {"OEM_CHARSET", 255},
};

// Read only as members of a set. Their values are or'ed, so naming one twice adds nothing.
constexpr NamedConstant kFontStyles[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

// CursorValue also accepts any integer from -32768 to 32767.
constexpr NamedConstant kCursors[] = {
    {"crDefault", crDefault}, {"crNone", -1},       {"crArrow", crArrow},
    {"crCross", -3},          {"crIBeam", -4},      {"crSizeNESW", -6},
    {"crSizeNS", -7},         {"crSizeNWSE", -8},   {"crSizeWE", -9},
    {"crUpArrow", -10},       {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13},        {"crHSplit", -14},    {"crVSplit", -15},
    {"crMultiDrag", -16},     {"crSQLWait", -17},   {"crNo", -18},
    {"crAppStart", -19},      {"crHelp", -20},      {"crHandPoint", crHandPoint},
    {"crSizeAll", -22},
};

// Read with the default range (1 to 0), so only these names are accepted; an integer is refused.
constexpr NamedConstant kBorderStyles[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin},
};

constexpr NamedConstant kBorderIcons[] = {
    {"biSystemMenu", biSystemMenu},
    {"biMinimize", biMinimize},
    {"biMaximize", biMaximize},
    {"biHelp", biHelp},
};

constexpr NamedConstant kPositions[] = {
    {"poDesigned", poDesigned},
    {"poDefault", poDefault},
    {"poDefaultPosOnly", poDefaultPosOnly},
    {"poDefaultSizeOnly", poDefaultSizeOnly},
    {"poScreenCenter", poScreenCenter},
    {"poDesktopCenter", poDesktopCenter},
    {"poMainFormCenter", poMainFormCenter},
    {"poOwnerFormCenter", poOwnerFormCenter},
};

// Read only to be checked; the value is discarded.
constexpr NamedConstant kHelpTypes[] = {{"htKeyword", 0}, {"htContext", 1}};

constexpr NamedConstant kModalResults[] = {
    {"mrNone", mrNone},   {"mrOk", mrOk},         {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
    {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes},       {"mrNo", mrNo},
};

// A linear search with exact comparison. It returns nullptr when the name is absent.
const NamedConstant* Find(std::span<const NamedConstant> table, std::string_view name) {
  for (const NamedConstant& c : table)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// An integer is read only when the range is real. With the default range, for example,
// BorderStyleValue given 2 fails with "expected a border style name".
std::int64_t ConstantValue(const PropertyValue& v, std::span<const NamedConstant> table,
                           std::string_view what, std::int64_t min, std::int64_t max) {
  if (v.kind == PropertyValue::Integer && min <= max) return v.AsInteger(min, max);
  if (v.kind != PropertyValue::Identifier)
    throw LoadError(v.line,
                    "expected " + std::string(what) + (min <= max ? " name or number" : " name"));
  if (const NamedConstant* c = Find(table, v.text)) return c->value;
  throw LoadError(v.line, "'" + v.text + "' is not " + std::string(what));
}

// An empty set gives 0. A member that is not in the table is reported at the line of the whole
// set.
std::int64_t SetValue(const PropertyValue& v, std::span<const NamedConstant> table,
                      std::string_view what) {
  if (v.kind != PropertyValue::Set) throw LoadError(v.line, "expected a set in [ ]");
  std::int64_t bits = 0;
  for (const std::string& name : v.set) {
    const NamedConstant* c = Find(table, name);
    if (!c) throw LoadError(v.line, "'" + name + "' is not " + std::string(what));
    bits |= c->value;
  }
  return bits;
}

TColor ColorValue(const PropertyValue& v) {
  // System colours are stored as the negative numbers that their bit patterns make.
  const std::int64_t n = ConstantValue(v, kColors, "a colour", -0x80000000LL, 0xFFFFFFFFLL);
  const auto c = static_cast<TColor>(n);
  const bool rgb = c <= 0x00FFFFFF;
  // A system colour keeps clSystemColor in its upper bits and an index below 32 in its low byte.
  // Names from kColors go through the same test.
  const bool system = (c & 0xFFFFFF00) == clSystemColor && (c & 0xFF) < 32;
  if (!rgb && !system) throw LoadError(v.line, "integer " + std::to_string(n) + " is not a colour");
  return c;
}

Byte CharsetValue(const PropertyValue& v) {
  // The range 0 to 255 makes the narrowing cast exact.
  return Byte(ConstantValue(v, kCharsets, "a character set", 0, 255));
}

TFontStyles FontStylesValue(const PropertyValue& v) {
  return TFontStyles(SetValue(v, kFontStyles, "a font style"));
}

TCursor CursorValue(const PropertyValue& v) {
  return TCursor(ConstantValue(v, kCursors, "a cursor", -32768, 32767));
}

TFormBorderStyle BorderStyleValue(const PropertyValue& v) {
  return TFormBorderStyle(ConstantValue(v, kBorderStyles, "a border style"));
}

TBorderIcons BorderIconsValue(const PropertyValue& v) {
  return TBorderIcons(SetValue(v, kBorderIcons, "a border icon"));
}

TPosition PositionValue(const PropertyValue& v) {
  return TPosition(ConstantValue(v, kPositions, "a position"));
}

// Fails only on a value that is neither htKeyword nor htContext.
void CheckHelpTypeValue(const PropertyValue& v) { ConstantValue(v, kHelpTypes, "a help type"); }

TModalResult ModalResultValue(const PropertyValue& v) {
  // Any 32-bit integer is accepted, as well as the names.
  return TModalResult(
      ConstantValue(v, kModalResults, "a modal result", -2147483648LL, 2147483647LL));
}

}  // namespace kiv
