// Named constants and numbers as stored values: what each read accepts and what it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/description_parser.h"
#include "platform/ui/description_values.h"

using namespace kiv;

namespace {

PropertyValue Stored(const std::string& text) {
  return ParseDescription("object F: T\n P = " + text + "\nend").properties.at(0).value;
}

// Each read returns its converter's result widened to int64, so one table covers colours, cursors,
// charsets, sets and the rest; value is compared only when refusal is empty.
struct Read {
  std::string text;
  std::function<std::int64_t(const PropertyValue&)> read;
  std::int64_t value;  // when `refusal` is empty
  std::string refusal;
};

void PrintTo(const Read& r, std::ostream* os) { *os << r.text; }

class DescriptionValue : public testing::TestWithParam<Read> {};

// A refusal must come as LoadError; a read that returns normally fails the case.
TEST_P(DescriptionValue, ReadsOrRefuses) {
  const Read& r = GetParam();
  if (r.refusal.empty()) {
    EXPECT_EQ(r.read(Stored(r.text)), r.value);
    return;
  }
  try {
    r.read(Stored(r.text));
    FAIL() << "accepted";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Reason(), r.refusal);
  }
}

// Each lambda names one converter; the explicit return type widens results of different types to
// the same int64.
const auto kColor = [](const PropertyValue& v) -> std::int64_t { return ColorValue(v); };
const auto kCursor = [](const PropertyValue& v) -> std::int64_t { return CursorValue(v); };
const auto kCharset = [](const PropertyValue& v) -> std::int64_t { return CharsetValue(v); };
const auto kStyles = [](const PropertyValue& v) -> std::int64_t { return FontStylesValue(v); };
const auto kIcons = [](const PropertyValue& v) -> std::int64_t { return BorderIconsValue(v); };
const auto kResult = [](const PropertyValue& v) -> std::int64_t { return ModalResultValue(v); };
const auto kPosition = [](const PropertyValue& v) -> std::int64_t { return PositionValue(v); };

// $1000000 is 16777216, and $FF000020 lies inside the range a colour read allows, yet both are
// refused as not a colour, while the range message names -2147483648 to 4294967295 for
// 9223372036854775807. Position reads take names only, so 4 and a number past 64 bits give the
// same refusal, whereas charset 186 and modal result 1 are accepted as numbers, and font styles
// need a set even for one member.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionValue,
    testing::Values(
        Read{"clBtnFace", kColor, clBtnFace, ""},
        // A system colour stored as a number is the negative number of its bit pattern.
        Read{"-16777201", kColor, clBtnFace, ""}, Read{"$0000FF00", kColor, clLime, ""},
        Read{"255", kColor, clRed, ""},
        Read{"$1000000", kColor, 0, "integer 16777216 is not a colour"},
        Read{"$FF000020", kColor, 0, "integer 4278190112 is not a colour"},
        Read{"'red'", kColor, 0, "expected a colour name or number"},
        Read{"crHandPoint", kCursor, crHandPoint, ""}, Read{"-21", kCursor, crHandPoint, ""},
        Read{"40000", kCursor, 0, "integer 40000 out of range -32768 to 32767"},
        // Beyond 64 bits the integer is named as written, and never wraps into the range.
        Read{"99999999999999999999", kCursor, 0,
             "integer 99999999999999999999 out of range -32768 to 32767"},
        Read{"-18446744073709551637", kCursor, 0,
             "integer -18446744073709551637 out of range -32768 to 32767"},
        Read{"$1000000000000000FF", kCharset, 0,
             "integer $1000000000000000FF out of range 0 to 255"},
        Read{"9223372036854775807", kColor, 0,
             "integer 9223372036854775807 out of range -2147483648 to 4294967295"},
        Read{"-9223372036854775808", kColor, 0,
             "integer -9223372036854775808 out of range -2147483648 to 4294967295"},
        Read{"18446744073709551617", kPosition, 0, "expected a position name"},
        Read{"DEFAULT_CHARSET", kCharset, DEFAULT_CHARSET, ""},
        Read{"ANSI_CHARSET", kCharset, ANSI_CHARSET, ""}, Read{"186", kCharset, 186, ""},
        Read{"[fsBold, fsItalic]", kStyles, fsBold | fsItalic, ""}, Read{"[]", kStyles, 0, ""},
        Read{"fsBold", kStyles, 0, "expected a set in [ ]"},
        Read{"[biSystemMenu, biMinimize]", kIcons, biSystemMenu | biMinimize, ""},
        Read{"mrCancel", kResult, mrCancel, ""}, Read{"1", kResult, mrOk, ""},
        Read{"poScreenCenter", kPosition, poScreenCenter, ""},
        Read{"4", kPosition, 0, "expected a position name"}));

}  // namespace
